/*
 * Receives statistics uploads over HTTP on a local port, checks their path, header and encoded
 * body, and replies as the test has scripted. A request enters handle() on a server thread, which
 * runs checkShape() and then decodeBody() without the lock, since both work only on the request
 * and constant options. It then takes mutex_ to count the request and either keep the refusal or
 * record the batch and choose its answer. The test thread reads copies of the same lists under
 * that mutex. Stalled requests wait on stallRelease_, which releaseStalled() and the destructor
 * notify.
 */
#include "tests/support/statistics/StatisticsServer.h"

#include <openssl/evp.h>
#include <openssl/provider.h>

#include <algorithm>
#include <cctype>
#include <chrono>
#include <cstdint>
#include <memory>

#include <gtest/gtest.h>

#include "platform/foundation/Base64.h"
#include "platform/foundation/NoDestructor.h"

namespace testsupport {

namespace {

constexpr std::size_t kLineLength = 64;

// Single DES lives in OpenSSL's legacy provider; a context of the server's own keeps it away from
// everyone else's.
struct DesContext {
    OSSL_LIB_CTX* context = nullptr;
    EVP_CIPHER* cipher = nullptr;

    // A step that fails leaves cipher null, and desDecrypt() then returns nothing for every input.
    // Loading a provider by name turns off OpenSSL's automatic loading of the default one, so both
    // are loaded explicitly.
    DesContext() {
        context = OSSL_LIB_CTX_new();
        if (context && OSSL_PROVIDER_load(context, "legacy") && OSSL_PROVIDER_load(context, "default")) {
            cipher = EVP_CIPHER_fetch(context, "DES-ECB", nullptr);
        }
    }
};

// The legacy provider's context is the process's, as the client's own DES context is.
const DesContext& desContext() {
    static foundation::NoDestructor<DesContext> shared;
    return *shared;
}

std::optional<std::string> desDecrypt(const std::vector<std::uint8_t>& data, std::string_view key) {
    const auto& des = desContext();
    // DES reads 8 key bytes through a bare pointer, so a shorter key must be turned away before
    // the init call could read past its end.
    if (!des.cipher || key.size() < 8) {
        return std::nullopt;
    }
    std::unique_ptr<EVP_CIPHER_CTX, decltype(&EVP_CIPHER_CTX_free)> context(EVP_CIPHER_CTX_new(),
                                                                            &EVP_CIPHER_CTX_free);
    const auto* keyBytes = reinterpret_cast<const unsigned char*>(key.data());
    if (!context || EVP_DecryptInit_ex2(context.get(), des.cipher, keyBytes, nullptr, nullptr) != 1) {
        return std::nullopt;
    }
    // EVP_DecryptUpdate may write up to one 8-byte block more than its input, hence the extra
    // room. With padding on it holds back the last block: 16 bytes of ciphertext carrying 11 of
    // plaintext give 8 from Update and 3 from Final, and the string is cut to 11.
    std::string plain(data.size() + 8, '\0');
    int written = 0;
    int last = 0;
    auto* out = reinterpret_cast<unsigned char*>(plain.data());
    // Final fails when the length is not a multiple of 8 or the padding does not check out, which
    // is how a wrong key usually shows. Garbage that happens to end in valid padding passes here
    // and is left to the JSON check in decodeBody().
    if (EVP_DecryptUpdate(context.get(), out, &written, data.data(), static_cast<int>(data.size())) != 1 ||
        EVP_DecryptFinal_ex(context.get(), out + written, &last) != 1) {
        return std::nullopt;
    }
    plain.resize(static_cast<std::size_t>(written + last));
    return plain;
}

bool sameName(std::string_view a, std::string_view b) {
    return a.size() == b.size() && std::equal(a.begin(), a.end(), b.begin(), [](char x, char y) {
               return std::tolower(static_cast<unsigned char>(x)) ==
                      std::tolower(static_cast<unsigned char>(y));
           });
}

// Empty parts are kept, and the callers rely on that to notice stray separators: "a/b/" gives "a",
// "b" and "", and an empty text gives one empty part.
std::vector<std::string> split(std::string_view text, char separator) {
    std::vector<std::string> parts;
    std::size_t start = 0;
    for (;;) {
        const auto at = text.find(separator, start);
        parts.emplace_back(
            text.substr(start, at == std::string_view::npos ? std::string_view::npos : at - start));
        if (at == std::string_view::npos) {
            return parts;
        }
        start = at + 1;
    }
}

}  // namespace

StatisticsServer::StatisticsServer() : StatisticsServer(Options{}) {}

StatisticsServer::StatisticsServer(Options options) : options_(std::move(options)) {
    // Both catch-all routes are registered before listening starts, so an early request already
    // finds its handler. GET is routed too, so that a wrong method reaches checkShape() and is
    // kept in rejections().
    http_.server().Post(".*", [this](const httplib::Request& request, httplib::Response& response) {
        handle(request, response);
    });
    http_.server().Get(".*", [this](const httplib::Request& request, httplib::Response& response) {
        handle(request, response);
    });
    if (!http_.listen(0)) {
        ADD_FAILURE() << "the statistics server could not bind a port on 127.0.0.1";
    }
}

// The flag is set under the mutex so that a handler about to wait cannot miss it, and the waiters
// are woken before the server stops, or a stalled request could hold its thread for up to 30
// seconds. Stopping belongs in this body: http_ is declared before mutex_ and the lists, so member
// destruction would take those away first.
StatisticsServer::~StatisticsServer() {
    {
        std::lock_guard lock(mutex_);
        stopping_ = true;
    }
    stallRelease_.notify_all();
    http_.stop();
    http_.wait();
}

std::string StatisticsServer::baseURL() const {
    return http_.baseURL() + options_.basePath;
}

void StatisticsServer::script(std::vector<StatisticsAnswer> answers) {
    std::lock_guard lock(mutex_);
    script_.insert(script_.end(), answers.begin(), answers.end());
}

void StatisticsServer::setDefaultAnswer(StatisticsAnswer answer) {
    std::lock_guard lock(mutex_);
    defaultAnswer_ = answer;
}

void StatisticsServer::releaseStalled() {
    {
        std::lock_guard lock(mutex_);
        ++releaseGeneration_;
    }
    stallRelease_.notify_all();
}

std::vector<StatisticsBatch> StatisticsServer::batches() const {
    std::lock_guard lock(mutex_);
    return batches_;
}

std::size_t StatisticsServer::batchCount() const {
    std::lock_guard lock(mutex_);
    return batches_.size();
}

std::size_t StatisticsServer::waitingCount() const {
    std::lock_guard lock(mutex_);
    return waiting_;
}

std::size_t StatisticsServer::requestCount() const {
    std::lock_guard lock(mutex_);
    return requestCount_;
}

std::vector<std::string> StatisticsServer::rejections() const {
    std::lock_guard lock(mutex_);
    return rejections_;
}

std::vector<nlohmann::json> StatisticsServer::acceptedRecords() const {
    std::lock_guard lock(mutex_);
    std::vector<nlohmann::json> records;
    // Batches are flattened in the order they were recorded: accepted batches of 2 and 3 records
    // give 5 entries. A held batch counts from its arrival, before any reply is sent.
    for (const auto& batch : batches_) {
        if (batch.answer == StatisticsAnswer::Success || batch.answer == StatisticsAnswer::Hold) {
            records.insert(records.end(), batch.records.begin(), batch.records.end());
        }
    }
    return records;
}

std::optional<nlohmann::json> StatisticsServer::decodeBody(std::string_view body,
                                                           std::string_view uploadKey,
                                                           std::string* why) {
    const auto refuse = [why](std::string reason) -> std::optional<nlohmann::json> {
        if (why) {
            *why = std::move(reason);
        }
        return std::nullopt;
    };
    if (body.empty()) {
        return refuse("empty body");
    }
    // Lines of exactly 64 characters joined by CR LF; only the last may be shorter.
    std::string joined;
    // Splitting at LF leaves the CR on each line but the last. A body of 100 Base64 characters is
    // thus 64, CR LF, then 36; a break after the 36 would add an empty last line, which is
    // refused.
    const auto lines = split(body, '\n');
    for (std::size_t i = 0; i < lines.size(); ++i) {
        std::string_view line = lines[i];
        const bool isLast = i + 1 == lines.size();
        if (!isLast) {
            if (line.empty() || line.back() != '\r') {
                return refuse("line " + std::to_string(i + 1) + " does not end in CR LF");
            }
            line.remove_suffix(1);
            if (line.size() != kLineLength) {
                return refuse("line " + std::to_string(i + 1) + " has " + std::to_string(line.size()) +
                              " characters, not 64");
            }
        } else if (line.empty() || line.size() > kLineLength || line.find('\r') != std::string_view::npos) {
            return refuse("the last line has " + std::to_string(line.size()) + " characters");
        }
        joined.append(line);
    }
    if (joined.size() % 4 != 0) {
        return refuse("Base64 without its padding");
    }
    const auto cipherText = foundation::base64Decode(joined);
    if (!cipherText) {
        return refuse("not standard Base64");
    }
    // A key shorter than 8 bytes is passed on as it is and refused by desDecrypt(), so it is
    // reported with the same reason as a wrong key.
    const auto plain =
        desDecrypt(*cipherText, uploadKey.substr(0, std::min<std::size_t>(8, uploadKey.size())));
    if (!plain) {
        return refuse("not DES-ECB under the upload key");
    }
    // With exceptions switched off, a parse error yields a discarded value instead of throwing
    // through the HTTP handler.
    auto json = nlohmann::json::parse(*plain, nullptr, false);
    if (json.is_discarded()) {
        return refuse("the plaintext is not JSON");
    }
    // An empty array passes, as all_of holds for no elements, and becomes a batch without records.
    if (!json.is_array() ||
        !std::all_of(json.begin(), json.end(), [](const auto& v) { return v.is_object(); })) {
        return refuse("the plaintext is not a JSON array of objects");
    }
    return json;
}

// Fills the batch's path, product and seconds while checking, so after a refusal it is only partly
// filled; handle() then drops it.
std::optional<std::string> StatisticsServer::checkShape(const httplib::Request& request,
                                                        StatisticsBatch& batch) const {
    if (request.method != "POST") {
        return "method " + request.method + ", not POST";
    }
    const std::string path = request.target.substr(0, request.target.find('?'));
    batch.path = path;
    // The slash is part of the prefix, so "/e" does not match "/events". "/e/p/k/42" leaves "p",
    // "k" and "42"; a trailing slash would make a fourth, empty segment and be refused.
    const std::string prefix = options_.basePath + "/";
    if (path.compare(0, prefix.size(), prefix) != 0) {
        return "path " + path + " is not below " + options_.basePath;
    }
    const auto segments = split(std::string_view(path).substr(prefix.size()), '/');
    if (segments.size() != 3) {
        return "path " + path + " is not <product>/<key>/<seconds>";
    }
    batch.productNum = segments[0];
    batch.productKey = segments[1];
    if (batch.productNum != options_.productNum) {
        return "product " + batch.productNum;
    }
    if (batch.productKey != options_.productKey) {
        return "product key does not match";
    }
    const std::string& seconds = segments[2];
    // At most 12 digits keeps the value far below the limit of long long, so std::stoll below can
    // neither overflow nor meet a non-digit.
    if (seconds.empty() || seconds.size() > 12 || !std::all_of(seconds.begin(), seconds.end(), [](char c) {
            return std::isdigit(static_cast<unsigned char>(c));
        })) {
        return "time segment " + seconds + " is not whole seconds";
    }
    batch.seconds = std::stoll(seconds);
    bool typed = false;
    for (const auto& [name, value] : request.headers) {
        // The name is compared without regard to case but the value exactly, so "application/json;
        // charset=utf-8" is refused. If the header is repeated, the last one seen decides.
        if (sameName(name, "content-Type")) {
            typed = value == "application/json";
        }
    }
    if (!typed) {
        return "no content-Type: application/json";
    }
    return std::nullopt;
}

void StatisticsServer::handle(const httplib::Request& request, httplib::Response& response) {
    StatisticsBatch batch;
    batch.body = request.body;
    std::optional<std::string> refusal = checkShape(request, batch);
    if (!refusal) {
        std::string why;
        if (auto records = decodeBody(request.body, options_.uploadKey, &why)) {
            batch.records = std::move(*records);
        } else {
            refusal = why;
        }
    }

    // A unique_lock is needed because the refusal path unlocks early and the wait below gives up
    // the mutex while it sleeps, letting other requests and the test go on.
    std::unique_lock lock(mutex_);
    ++requestCount_;
    if (refusal) {
        rejections_.push_back(*refusal);
        lock.unlock();
        response.status = 400;
        response.set_content(*refusal, "text/plain");
        return;
    }
    StatisticsAnswer answer = defaultAnswer_;
    // Only well-formed requests use up the script: with Fail and Drop queued, a refused request
    // between two good ones leaves Drop for the second, and a third good one gets the default.
    if (!script_.empty()) {
        answer = script_.front();
        script_.pop_front();
    }
    batch.answer = answer;
    batches_.push_back(std::move(batch));

    switch (answer) {
        case StatisticsAnswer::Success:
            response.set_content(R"({"sc":"SUCCESS"})", "application/json");
            return;
        case StatisticsAnswer::Fail:
            response.set_content(R"({"sc":"FAIL"})", "application/json");
            return;
        case StatisticsAnswer::ServerError:
            response.status = 500;
            response.set_content("Internal Server Error", "text/plain");
            return;
        case StatisticsAnswer::NotJson:
            response.set_content("<html>maintenance</html>", "text/html");
            return;
        case StatisticsAnswer::Drop: {
            // The head promises a body that never comes: the client sees the connection go.
            response.set_content_provider(64, "application/json",
                                          [](std::size_t, std::size_t, httplib::DataSink&) { return false; });
            return;
        }
        case StatisticsAnswer::Stall:
        case StatisticsAnswer::Hold: {
            // Each waiter remembers the generation it arrived in. One that arrives at 4 leaves
            // when releaseStalled() makes it 5, while a later one captures 5 and waits for 6. The
            // batch is recorded and waiting_ raised under one hold of the lock, so a test that
            // sees the batch also sees it waiting.
            const std::uint64_t generation = releaseGeneration_;
            ++waiting_;
            stallRelease_.wait_for(lock, std::chrono::seconds(30),
                                   [&] { return stopping_ || releaseGeneration_ != generation; });
            --waiting_;
            // A Hold that runs out its 30 seconds still answers Success; only shutdown turns it
            // into 503.
            if (answer == StatisticsAnswer::Hold && !stopping_) {
                response.set_content(R"({"sc":"SUCCESS"})", "application/json");
            } else {
                response.status = 503;
            }
            return;
        }
    }
}

}  // namespace testsupport
