#pragma once

#include <condition_variable>
#include <cstddef>
#include <deque>
#include <mutex>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include <httplib.h>
#include <nlohmann/json.hpp>

#include "tools/loopback/LoopbackServer.h"

namespace testsupport {

// How the service answers one batch.
enum class StatisticsAnswer {
    Success,      // 200 {"sc":"SUCCESS"}
    Fail,         // 200 {"sc":"FAIL"}
    ServerError,  // 500 with a plain-text body
    NotJson,      // 200 with a body that is not JSON
    Stall,        // no answer until releaseStalled() or the server goes: the client times out
    Hold,         // like Stall, but once released answers Success: an upload kept in flight
    Drop,         // the connection closes in the middle of the reply: a transport error
};

// One request the service took for a batch, decoded.
struct StatisticsBatch {
    // The request path as sent.
    std::string path;
    std::string productNum;
    std::string productKey;
    // The whole seconds since 1970 of the last path segment.
    long long seconds = 0;
    // The raw body as it came (wrapped Base64).
    std::string body;
    // The decoded JSON array of records.
    nlohmann::json records;
    // How the service answered it.
    StatisticsAnswer answer = StatisticsAnswer::Success;
};

// A local stand-in of the statistics service on 127.0.0.1 and a free port, started by the test.
//
// It reads every request the way the service does: POST to <base path>/<product>/<key>/<seconds>
// with "content-Type: application/json", a body of padded standard Base64 in lines of exactly 64
// characters joined by CR LF (the last line 1 to 64 characters, no line break after it), which
// decodes to DES-ECB ciphertext under the first 8 bytes of the upload key, whose PKCS#7-padded
// plaintext is a JSON array of objects. The cipher is OpenSSL's own, independent of the app's code.
//
// A request that breaks any of these rules is answered 400 and its reason kept in rejections(); a
// well-formed one is recorded as a batch and answered by the script: the next scripted answer, or
// the default answer (Success) once the script is used up.
//
// Thread-safe: the server's worker threads record, the test thread reads.
class StatisticsServer {
public:
    struct Options {
        std::string uploadKey = "HQ4DN7RW";
        std::string basePath = "/e";
        std::string productNum = "zentrova-ios";
        std::string productKey = "0123456789abcdef0123456789abcdef";
    };

    StatisticsServer();
    explicit StatisticsServer(Options options);
    ~StatisticsServer();
    StatisticsServer(const StatisticsServer&) = delete;
    StatisticsServer& operator=(const StatisticsServer&) = delete;

    [[nodiscard]] int port() const { return http_.port(); }
    // "http://127.0.0.1:<port><base path>": the library's statistics URL setting.
    [[nodiscard]] std::string baseURL() const;
    [[nodiscard]] const Options& options() const { return options_; }

    // Answers for the next batches, in order (appended to what is left of the script).
    void script(std::vector<StatisticsAnswer> answers);
    void setDefaultAnswer(StatisticsAnswer answer);
    // Lets every stalled request return (503 for Stall, Success for Hold); later ones wait again.
    void releaseStalled();
    // Requests waiting in Stall or Hold now.
    [[nodiscard]] std::size_t waitingCount() const;

    [[nodiscard]] std::vector<StatisticsBatch> batches() const;
    [[nodiscard]] std::size_t batchCount() const;
    // Every request that arrived, well-formed or not.
    [[nodiscard]] std::size_t requestCount() const;
    [[nodiscard]] std::vector<std::string> rejections() const;
    // Every record of every batch answered (or, held, to be answered) Success, in arrival order.
    [[nodiscard]] std::vector<nlohmann::json> acceptedRecords() const;

    // The service's reading of a body on its own; none with the reason in `why` when it is refused.
    [[nodiscard]] static std::optional<nlohmann::json> decodeBody(std::string_view body,
                                                                  std::string_view uploadKey,
                                                                  std::string* why = nullptr);

private:
    void handle(const httplib::Request& request, httplib::Response& response);
    // The reason a request's line or headers are refused; none when they are fine.
    std::optional<std::string> checkShape(const httplib::Request& request, StatisticsBatch& batch) const;

    const Options options_;
    loopback::LoopbackServer http_;

    mutable std::mutex mutex_;
    std::condition_variable stallRelease_;
    std::uint64_t releaseGeneration_ = 0;
    bool stopping_ = false;
    std::deque<StatisticsAnswer> script_;
    StatisticsAnswer defaultAnswer_ = StatisticsAnswer::Success;
    std::vector<StatisticsBatch> batches_;
    std::vector<std::string> rejections_;
    std::size_t requestCount_ = 0;
    std::size_t waiting_ = 0;
};

}  // namespace testsupport
