/*
 * Runs HTTP transfers on one worker thread per session and reports each task's outcome on the
 * session's queue. A task's resume() passes it to the engine, which prepares a libcurl handle on
 * the calling thread and queues it as a command; the worker adds it to the multi handle, and
 * libcurl's callbacks fill the transfer. A finished transfer either goes on as a redirect's next
 * hop or becomes the task's completion. A mutex guards the command list, the stop flag and the
 * thread object; the active transfers belong to the worker alone.
 */
#include "platform/net/URLSession.h"
#include "platform/foundation/Environment.h"

#include <fcntl.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <map>
#include <string>
#include <thread>
#include <vector>

#include "platform/net/AWSSigV4.h"
#include "platform/net/Curl.h"
#include "platform/net/LinkMonitor.h"
#include "platform/net/RedirectRule.h"

namespace net {

namespace {

// Starts at 1, so the 0 that a command to add a transfer carries as its cancel identifier names no
// task.
std::atomic<std::uint64_t> gNextTaskIdentifier{1};

bool hasLineBreak(std::string_view text) {
    return text.find_first_of("\r\n") != std::string_view::npos;
}

}  // namespace

namespace detail {

// The worker side of a session: one multi handle, one thread, and the transfers in flight.
class SessionEngine {
public:
    SessionEngine(URLSessionConfiguration configuration, std::shared_ptr<foundation::DispatchQueue> queue)
        : configuration_(configuration), queue_(std::move(queue)) {
        curlReady_ = ensureCurlInitialized();
        // Both steps can fail, and a constructor has no way to report it here; start() checks them
        // and fails the task instead.
        if (curlReady_) {
            multi_.reset(curl_multi_init());
        }
    }

    ~SessionEngine() { invalidate(); }

    const URLSessionConfiguration& configuration() const { return configuration_; }
    const std::shared_ptr<foundation::DispatchQueue>& queue() const { return queue_; }

    void setSendObserver(URLSession::SendObserver observer) {
        std::lock_guard lock(mutex_);
        sendObserver_ = std::move(observer);
    }
    // Returns a copy, so the caller runs the observer without holding the mutex and the observer
    // may call back into the session.
    URLSession::SendObserver sendObserver() const {
        std::lock_guard lock(mutex_);
        return sendObserver_;
    }

    // Prepares the transfer on the calling thread and hands it to the worker.
    void start(const std::shared_ptr<URLSessionTask>& task, double timeoutSeconds);
    // Only leaves a request for the worker, because libcurl allows a multi handle to be used by
    // one thread at a time, with curl_multi_wakeup() as the exception. If the task has finished by
    // the time the worker looks, the command finds nothing and has no effect. After a stop there
    // is nothing to ask for: the worker cancels whatever is left.
    void cancel(std::uint64_t taskIdentifier) {
        std::lock_guard lock(mutex_);
        if (stopping_) {
            return;
        }
        commands_.push_back(Command{nullptr, taskIdentifier});
        if (multi_) {
            curl_multi_wakeup(multi_.get());
        }
    }

    // Stops the worker; every unfinished task completes as cancelled. Idempotent.
    void invalidate() {
        std::thread worker;
        {
            std::lock_guard lock(mutex_);
            stopping_ = true;
            // Moving the thread out under the lock lets just one caller join it; a second call
            // finds an empty thread object. The join itself must happen outside the lock, because
            // the worker takes the same mutex on each round and would never reach its exit.
            worker = std::move(worker_);
            if (multi_) {
                curl_multi_wakeup(multi_.get());
            }
        }
        if (worker.joinable()) {
            worker.join();
        }
        // Transfers handed over after the worker had already left.
        std::vector<Command> left;
        {
            std::lock_guard lock(mutex_);
            left.swap(commands_);
        }
        for (auto& command : left) {
            if (command.transfer) {
                finishTransfer(*command.transfer, Error(ErrorCode::cancelled));
            }
        }
    }

private:
    // Everything one task needs while it is on the wire. Its address is given to libcurl as the
    // callbacks' context, so a transfer must stay where it is and outlive its easy handle's use;
    // it is therefore held by shared pointer and not moved. The calling thread fills it in
    // start(), and after the hand-over only the worker touches it.
    struct Transfer {
        std::shared_ptr<URLSessionTask> task;
        // The request of the hop in flight: the task's own, then each redirect's.
        std::optional<URLRequest> request;
        int redirectsFollowed = 0;
        // The task's time-out covers every hop.
        std::chrono::steady_clock::time_point deadline;
        CurlEasy easy;
        CurlSlist headers;
        Bytes body;
        Bytes received;
        HTTPHeaders responseHeaders;
        std::optional<std::string> httpVersion;
        // -1 means the body is collected in memory. A download gets its descriptor in configure()
        // and keeps it across redirects.
        int fileDescriptor = -1;
        std::filesystem::path file;
        bool writeFailed = false;
        // The last count passed to the progress callback; -1 before the first report.
        std::int64_t reportedBytes = -1;
        std::int64_t writtenBytes = 0;
        // libcurl keeps copies of string options, but these stay alive with the transfer anyway.
        std::string url;
        std::string sigv4Parameter;

        ~Transfer() {
            if (fileDescriptor >= 0) {
                ::close(fileDescriptor);
            }
        }
    };
    // A transfer to add, or (transfer empty) the identifier of a task to cancel.
    struct Command {
        std::shared_ptr<Transfer> transfer;
        std::uint64_t cancelIdentifier = 0;
    };

    static size_t onBody(char* data, size_t size, size_t count, void* context);
    static size_t onHeader(char* data, size_t size, size_t count, void* context);
    static int onProgress(void* context, curl_off_t total, curl_off_t now, curl_off_t, curl_off_t);

    // Sets up a fresh easy handle for transfer.request.
    std::optional<Error> configure(Transfer& transfer, double timeoutSeconds);
    // Sends the next hop of a redirect that the rule follows, on the worker thread; an error when it
    // cannot be sent.
    std::optional<Error> followRedirect(const std::shared_ptr<Transfer>& transfer, URLRequest next);
    // Adds the fields libcurl leaves to us and puts the query in canonical order; an error for a
    // request that cannot be signed as it stands.
    static std::optional<Error> prepareSigning(const AWSSigV4Signing& signing,
                                               const URLRequest& request,
                                               HTTPHeaders& fields,
                                               std::string& urlText);
    void run();
    void completeFinished(CURL* easy, CURLcode result);
    // Ends the transfer's task with the reply (no error) or the error, and frees the transfer's file
    // on failure.
    static void finishTransfer(Transfer& transfer, std::optional<Error> error);

    const URLSessionConfiguration configuration_;
    const std::shared_ptr<foundation::DispatchQueue> queue_;
    bool curlReady_ = false;
    CurlMulti multi_;

    mutable std::mutex mutex_;
    std::vector<Command> commands_;
    bool stopping_ = false;
    std::thread worker_;
    URLSession::SendObserver sendObserver_;

    // Worker thread only.
    std::map<CURL*, std::shared_ptr<Transfer>> active_;
};

// Each way out that does not queue the transfer finishes the task, so the completion is called
// even when nothing was sent.
void SessionEngine::start(const std::shared_ptr<URLSessionTask>& task, double timeoutSeconds) {
    auto transfer = std::make_shared<Transfer>();
    transfer->task = task;
    transfer->request = task->originalRequest();
    // A fixed end point rather than a duration, so followRedirect() can work out what remains. The
    // steady clock is not moved by changes to the system time.
    transfer->deadline = std::chrono::steady_clock::now() +
                         std::chrono::milliseconds(std::max(1L, std::lround(timeoutSeconds * 1000.0)));
    if (!curlReady_ || !multi_) {
        finishTransfer(*transfer, Error(ErrorCode::unknown));
        return;
    }
    if (auto error = configure(*transfer, timeoutSeconds)) {
        finishTransfer(*transfer, std::move(error));
        return;
    }
    std::lock_guard lock(mutex_);
    // Checked under the same lock that sets the flag, so no worker can be started once
    // invalidate() has begun.
    if (stopping_) {
        finishTransfer(*transfer, Error(ErrorCode::cancelled));
        return;
    }
    commands_.push_back(Command{std::move(transfer), 0});
    // The thread is created with the first transfer, so a session that sends nothing has none. It
    // captures this, which is why the destructor joins it before the members go away.
    if (!worker_.joinable()) {
        worker_ = std::thread([this] { run(); });
    }
    curl_multi_wakeup(multi_.get());
}

// Works on the caller's copies of the header fields and the URL text, so the request itself stays
// as it was. The checks on the caller's fields come before any field is added. On an error the
// copies may be half changed, and configure() drops them.
std::optional<Error> SessionEngine::prepareSigning(const AWSSigV4Signing& signing,
                                                   const URLRequest& request,
                                                   HTTPHeaders& fields,
                                                   std::string& urlText) {
    static const curl_version_info_data* version = curl_version_info(CURLVERSION_NOW);
    // The signing below was built against 7.88, which signs every field the request carries; earlier
    // versions signed only a few of them.
    if (!version || version->version_num < 0x075800) {
        return Error(ErrorCode::unknown, "This libcurl cannot sign requests for the object store.");
    }
    if (!sigv4::isPlainName(signing.region) || !sigv4::isPlainName(signing.service) ||
        signing.accessKeyId.empty() || hasLineBreak(signing.accessKeyId) ||
        hasLineBreak(signing.secretAccessKey)) {
        return Error(ErrorCode::unknown, "The request's signing parameters are not valid.");
    }
    if (fields.contains("Authorization")) {
        return Error(ErrorCode::unknown, "A signed request may not carry its own Authorization field.");
    }
    for (const auto& field : fields.fields()) {
        if (field.second.empty()) {
            return Error(ErrorCode::unknown, "A signed request may not carry a field with an empty value.");
        }
    }
    if (!fields.contains("x-amz-content-sha256")) {
        const Bytes empty;
        // GET and HEAD are hashed as empty even when the request holds a body, because configure()
        // sends none for them and the hash has to match what goes out.
        const bool bodyless = request.httpMethod() == "GET" || request.httpMethod() == "HEAD";
        // value_or() returns a new buffer, and binding it to a const reference keeps it alive to
        // the end of the block.
        const Bytes& body = bodyless ? empty : request.httpBody().value_or(empty);
        fields.set("x-amz-content-sha256", sigv4::sha256Hex(body));
    }
    if (signing.sessionToken) {
        if (signing.sessionToken->empty() || hasLineBreak(*signing.sessionToken)) {
            return Error(ErrorCode::unknown, "The request's session token is not valid.");
        }
        fields.set("x-amz-security-token", *signing.sessionToken);
    }
    if (const auto& query = request.url().query()) {
        const auto canonical = sigv4::canonicalQuery(*query);
        if (!canonical) {
            return Error(ErrorCode::badURL);
        }
        std::string text = request.url().absoluteString();
        // The URL has a query, so the first "?" is the one that starts it: neither the authority
        // nor the path can hold one. Cutting there drops the fragment as well, which is not sent
        // anyway. An empty canonical query also loses its "?".
        const size_t mark = text.find('?');
        text.resize(mark);
        if (!canonical->empty()) {
            text += "?" + *canonical;
        }
        urlText = std::move(text);
    }
    return std::nullopt;
}

// Runs on the calling thread for the first hop and on the worker for later ones. It only prepares
// the handle; adding it to the multi handle is left to the worker. On an error the transfer must
// not be added, and the caller finishes the task.
std::optional<Error> SessionEngine::configure(Transfer& transfer, double timeoutSeconds) {
    const URLRequest& request = *transfer.request;
    const URL& url = request.url();
    if (!url.isHTTPFamily()) {
        return Error(ErrorCode::unsupportedURL);
    }
    if (url.host().empty()) {
        return Error(ErrorCode::badURL);
    }

    // A new handle for each hop starts from libcurl's defaults, so no option of the previous hop,
    // such as its method or body, can linger. Open connections are kept by the multi handle and
    // can still be reused.
    transfer.easy.reset(curl_easy_init());
    CURL* easy = transfer.easy.get();
    if (!easy) {
        return Error(ErrorCode::unknown);
    }

    const auto& signing = request.awsSigV4();
    HTTPHeaders fields = request.allHTTPHeaderFields();
    std::string urlText = url.absoluteString();
    if (signing) {
        if (auto error = prepareSigning(*signing, request, fields, urlText)) {
            return error;
        }
    }

    // Header fields in the caller's order. A line break inside a field would smuggle in another
    // header (or a second request), so such a request is refused rather than sent.
    bool callerSetExpect = false;
    // This runs after the signing fields were added, so they go through the same checks and into
    // the same list.
    for (const auto& [name, value] : fields.fields()) {
        if (name.empty() || hasLineBreak(name) || hasLineBreak(value) ||
            name.find(':') != std::string::npos) {
            return Error(ErrorCode::unknown, "A header field holds a line break or an invalid name.");
        }
        callerSetExpect = callerSetExpect || equalsIgnoringCase(name, "Expect");
        // curl sends "Name;" as a field with an empty value; "Name:" would remove the field.
        const std::string line = value.empty() ? name + ";" : name + ": " + value;
        // On failure the append returns null and leaves the old list alone, so ownership stays
        // with transfer.headers until the call has worked.
        curl_slist* extended = curl_slist_append(transfer.headers.get(), line.c_str());
        if (!extended) {
            return Error(ErrorCode::unknown);
        }
        (void)transfer.headers.release();
        // Appending to a list that is not empty returns the same head. Without the release above,
        // this reset would free the very list it is about to keep.
        transfer.headers.reset(extended);
    }
    // libcurl 7.88 signs even a field that only removes one of its own ("Expect:"), which then never
    // goes out, so a signed request keeps curl's Expect handling.
    if (!callerSetExpect && !signing) {
        // No "Expect: 100-continue" round trip before a body: servers answer at once.
        curl_slist* extended = curl_slist_append(transfer.headers.get(), "Expect:");
        if (!extended) {
            return Error(ErrorCode::unknown);
        }
        (void)transfer.headers.release();
        transfer.headers.reset(extended);
    }

    transfer.url = std::move(urlText);
    curl_easy_setopt(easy, CURLOPT_URL, transfer.url.c_str());
    curl_easy_setopt(easy, CURLOPT_PROTOCOLS_STR, "http,https");
    // Redirects are followed by followRedirect(), one transfer per hop, never by libcurl.
    curl_easy_setopt(easy, CURLOPT_FOLLOWLOCATION, 0L);
    curl_easy_setopt(easy, CURLOPT_SSL_VERIFYPEER, 1L);
    curl_easy_setopt(easy, CURLOPT_SSL_VERIFYHOST, 2L);
    // Without this libcurl may use signals for time-outs while resolving names, which does not
    // work in a program with several threads.
    curl_easy_setopt(easy, CURLOPT_NOSIGNAL, 1L);
    // For libcurl 0 means no limit, so a tiny time-out must not round down to it: 0.0004 seconds
    // rounds to 0 and becomes 1 ms.
    curl_easy_setopt(easy, CURLOPT_TIMEOUT_MS, std::max(1L, std::lround(timeoutSeconds * 1000.0)));
    curl_easy_setopt(easy, CURLOPT_ACCEPT_ENCODING, "");
    curl_easy_setopt(easy, CURLOPT_HTTPHEADER, transfer.headers.get());
    curl_easy_setopt(easy, CURLOPT_WRITEFUNCTION, &SessionEngine::onBody);
    // Callbacks get the transfer's bare address and hold no ownership; the entry in active_ keeps
    // it alive while libcurl may call them.
    curl_easy_setopt(easy, CURLOPT_WRITEDATA, &transfer);
    curl_easy_setopt(easy, CURLOPT_HEADERFUNCTION, &SessionEngine::onHeader);
    curl_easy_setopt(easy, CURLOPT_HEADERDATA, &transfer);
    curl_easy_setopt(easy, CURLOPT_XFERINFOFUNCTION, &SessionEngine::onProgress);
    curl_easy_setopt(easy, CURLOPT_XFERINFODATA, &transfer);
    curl_easy_setopt(easy, CURLOPT_NOPROGRESS, 0L);
    curl_easy_setopt(easy, CURLOPT_PRIVATE, &transfer);
    if (signing) {
        // With the region "eu-west-1" and the service "s3" this is "aws:amz:eu-west-1:s3". The
        // colon separates the parts, so prepareSigning() admits only plain names for both. libcurl
        // takes the key identifier and the secret from the user name and password options.
        transfer.sigv4Parameter = "aws:amz:" + signing->region + ":" + signing->service;
        curl_easy_setopt(easy, CURLOPT_AWS_SIGV4, transfer.sigv4Parameter.c_str());
        curl_easy_setopt(easy, CURLOPT_USERNAME, signing->accessKeyId.c_str());
        curl_easy_setopt(easy, CURLOPT_PASSWORD, signing->secretAccessKey.c_str());
    }

    const std::string& method = request.httpMethod();
    const bool bodyless = method == "GET" || method == "HEAD";
    if (method == "GET") {
        curl_easy_setopt(easy, CURLOPT_HTTPGET, 1L);
    } else if (method == "HEAD") {
        curl_easy_setopt(easy, CURLOPT_NOBODY, 1L);
    } else if (method == "POST") {
        curl_easy_setopt(easy, CURLOPT_POST, 1L);
    } else {
        // Changes only the word in the request line. If a body is set below, libcurl sends it the
        // way it sends a POST's, under this method name.
        curl_easy_setopt(easy, CURLOPT_CUSTOMREQUEST, method.c_str());
    }
    // POST always names its body (an empty one when none), or curl would read one from stdin.
    if (!bodyless && (request.httpBody() || method == "POST")) {
        // libcurl does not copy the data given as CURLOPT_POSTFIELDS, so the body is kept in the
        // transfer and must not change until the hop has ended.
        transfer.body = request.httpBody().value_or(Bytes{});
        static const char kEmpty[] = "";
        // The explicit size lets the body contain zero bytes; without it libcurl would measure the
        // data as a C string.
        curl_easy_setopt(easy, CURLOPT_POSTFIELDSIZE_LARGE, static_cast<curl_off_t>(transfer.body.size()));
        curl_easy_setopt(
            easy, CURLOPT_POSTFIELDS,
            transfer.body.empty() ? kEmpty : reinterpret_cast<const char*>(transfer.body.data()));
    }

    // The descriptor test makes the file once per task: a redirect's next hop writes into the
    // same, emptied file.
    if (transfer.task->kind_ == URLSessionTask::Kind::Download && transfer.fileDescriptor < 0) {
        std::error_code ignored;
        std::string pattern =
            (std::filesystem::temp_directory_path(ignored) / "zentrova-download-XXXXXX").string();
        // Replaces the X characters in place, so pattern holds the real name afterwards. The flag
        // keeps programs started by this process from inheriting the descriptor.
        const int fd = ::mkostemp(pattern.data(), O_CLOEXEC);
        if (fd < 0) {
            return Error(ErrorCode::cannotWriteToFile);
        }
        transfer.fileDescriptor = fd;
        // Set only once the file exists, because finishTransfer() removes whatever path is stored
        // here when a task fails.
        transfer.file = pattern;
    }
    return std::nullopt;
}

// Must return the number of bytes it was given; a smaller count makes libcurl end the transfer
// with a write error.
size_t SessionEngine::onBody(char* data, size_t size, size_t count, void* context) {
    auto& transfer = *static_cast<Transfer*>(context);
    const size_t length = size * count;
    if (transfer.fileDescriptor < 0) {
        transfer.received.insert(transfer.received.end(), data, data + length);
        return length;
    }
    size_t written = 0;
    while (written < length) {
        // A write may take only part of the data, so the loop goes on from where it stopped. An
        // interruption by a signal is no failure and is tried again.
        const ssize_t n = ::write(transfer.fileDescriptor, data + written, length - written);
        if (n < 0 && errno == EINTR) {
            continue;
        }
        if (n <= 0) {
            transfer.writeFailed = true;
            return 0;
        }
        written += static_cast<size_t>(n);
    }
    transfer.writtenBytes += static_cast<std::int64_t>(length);
    return length;
}

// libcurl calls this once per header line, line end included. The full length is returned even for
// lines that are skipped, since any other count would abort the transfer.
size_t SessionEngine::onHeader(char* data, size_t size, size_t count, void* context) {
    auto& transfer = *static_cast<Transfer*>(context);
    const size_t length = size * count;
    std::string_view line(data, length);
    while (!line.empty() && (line.back() == '\r' || line.back() == '\n')) {
        line.remove_suffix(1);
    }
    if (line.starts_with("HTTP/")) {
        // A new reply head (after a redirect or an interim 1xx): only the last one counts.
        transfer.responseHeaders = HTTPHeaders();
        // "HTTP/1.1 200 OK" leaves "HTTP/1.1". The status is not read here but asked of libcurl at
        // the end.
        transfer.httpVersion = std::string(line.substr(0, line.find(' ')));
        return length;
    }
    // The blank line that closes the head has no colon and is skipped here. "Content-Type:
    // text/html \r\n" is stored as the name "Content-Type" with the value "text/html".
    const size_t colon = line.find(':');
    if (colon == std::string_view::npos || colon == 0) {
        return length;
    }
    std::string_view value = line.substr(colon + 1);
    while (!value.empty() && (value.front() == ' ' || value.front() == '\t')) {
        value.remove_prefix(1);
    }
    while (!value.empty() && (value.back() == ' ' || value.back() == '\t')) {
        value.remove_suffix(1);
    }
    transfer.responseHeaders.append(line.substr(0, colon), value);
    return length;
}

int SessionEngine::onProgress(void* context, curl_off_t total, curl_off_t, curl_off_t, curl_off_t) {
    auto& transfer = *static_cast<Transfer*>(context);
    // libcurl reports 0 for a size it does not know, which becomes -1 for the task.
    const std::int64_t expected = total > 0 ? static_cast<std::int64_t>(total) : -1;
    transfer.task->bytesExpected_.store(expected);
    // Counted as delivered to the caller (after any content decoding), like the final count.
    const std::int64_t received = transfer.fileDescriptor >= 0
                                      ? transfer.writtenBytes
                                      : static_cast<std::int64_t>(transfer.received.size());
    // libcurl also calls this when nothing has moved, so a report goes out only when the count has
    // changed and is above zero.
    if (received != transfer.reportedBytes && received > 0) {
        transfer.reportedBytes = received;
        transfer.task->bytesReceived_.store(received);
        transfer.task->progress(received, expected);
    }
    // Any other value would make libcurl abort the transfer.
    return 0;
}

void SessionEngine::run() {
    for (;;) {
        std::vector<Command> commands;
        bool stop = false;
        {
            std::lock_guard lock(mutex_);
            // Takes the whole list and the stop flag in one locked step. Once stop is seen,
            // start() can queue nothing more, so this batch is the last. The commands then run
            // without the lock, and other threads can queue new ones meanwhile.
            commands.swap(commands_);
            stop = stopping_;
        }
        for (auto& command : commands) {
            if (command.transfer) {
                auto& transfer = command.transfer;
                // Catches a cancel whose own command was handled before the transfer arrived: the
                // task's state still tells that it was cancelled.
                if (stop || transfer->task->state() == URLSessionTaskState::Canceling) {
                    finishTransfer(*transfer, Error(ErrorCode::cancelled));
                    continue;
                }
                if (curl_multi_add_handle(multi_.get(), transfer->easy.get()) != CURLM_OK) {
                    finishTransfer(*transfer, Error(ErrorCode::unknown));
                    continue;
                }
                active_[transfer->easy.get()] = transfer;
                continue;
            }
            // The map is keyed by handle and a redirect changes the handle, so the task is looked
            // up by its identifier. Commands run in order, so a cancel queued after its transfer
            // finds it here even within one batch.
            auto it = std::find_if(active_.begin(), active_.end(), [&](const auto& entry) {
                return entry.second->task->taskIdentifier() == command.cancelIdentifier;
            });
            if (it != active_.end()) {
                // This copy keeps the transfer alive past the erase below. The handle has to leave
                // the multi handle before the transfer can be destroyed.
                auto transfer = it->second;
                curl_multi_remove_handle(multi_.get(), it->first);
                active_.erase(it);
                finishTransfer(*transfer, Error(ErrorCode::cancelled));
            }
        }
        if (stop) {
            break;
        }

        int running = 0;
        curl_multi_perform(multi_.get(), &running);
        int left = 0;
        while (CURLMsg* message = curl_multi_info_read(multi_.get(), &left)) {
            if (message->msg == CURLMSG_DONE) {
                // Handle and result are passed by value because the message itself becomes invalid
                // once completeFinished() removes the handle.
                completeFinished(message->easy_handle, message->data.result);
            }
        }
        // Waits for network activity, a wake-up or one second. A wake-up sent before this call
        // makes it return at once, so a command queued since the swap above does not wait for the
        // time-out.
        curl_multi_poll(multi_.get(), nullptr, 0, 1000, nullptr);
    }

    // Reached only on a stop. Transfers still on the wire are ended as cancelled, so their
    // completions are called too.
    for (auto& [easy, transfer] : active_) {
        curl_multi_remove_handle(multi_.get(), easy);
        finishTransfer(*transfer, Error(ErrorCode::cancelled));
    }
    active_.clear();
}

// Takes the transfer out of the active set first, and followRedirect() puts it back under its new
// handle if there is another hop. A reply that the rule wants delivered falls through to the last
// line.
void SessionEngine::completeFinished(CURL* easy, CURLcode result) {
    auto it = active_.find(easy);
    if (it == active_.end()) {
        return;
    }
    auto transfer = it->second;
    curl_multi_remove_handle(multi_.get(), easy);
    active_.erase(it);

    if (result == CURLE_OK && !transfer->writeFailed) {
        long status = 0;
        char* location = nullptr;
        curl_easy_getinfo(easy, CURLINFO_RESPONSE_CODE, &status);
        // The pointer belongs to the easy handle, so it has to be used before followRedirect()
        // replaces that handle. It stays null when the reply names no target, and the rule then
        // sees an empty location.
        curl_easy_getinfo(easy, CURLINFO_REDIRECT_URL, &location);
        auto decision = RedirectRule::decide(*transfer->request, static_cast<int>(status),
                                             location ? std::string_view(location) : std::string_view(),
                                             transfer->redirectsFollowed, configuration_.maximumRedirects);
        if (decision.action == RedirectRule::Action::Fail) {
            finishTransfer(*transfer, std::move(decision.error));
            return;
        }
        if (decision.action == RedirectRule::Action::Follow) {
            if (auto error = followRedirect(transfer, std::move(*decision.next))) {
                finishTransfer(*transfer, std::move(error));
            }
            return;
        }
    }

    if (result != CURLE_OK) {
        // A loopback address needs no network, so a failed request to one is not put down to being
        // offline, and the link state is not even asked.
        const bool offline = !isLoopbackHost(transfer->task->originalRequest().url().host()) &&
                             !LinkMonitor::shared().currentState().reachable;
        finishTransfer(*transfer, Error::fromCurlCode(result, offline));
        return;
    }
    finishTransfer(*transfer, std::nullopt);
}

std::optional<Error> SessionEngine::followRedirect(const std::shared_ptr<Transfer>& transfer,
                                                   URLRequest next) {
    // The next hop gets only what is left of the task's time: with a time-out of 10 seconds and 4
    // spent on the first hop, it is configured with 6.
    const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(transfer->deadline -
                                                                            std::chrono::steady_clock::now());
    if (left.count() <= 0) {
        return Error(ErrorCode::timedOut);
    }
    // The redirect's own body is no part of the reply the caller gets.
    transfer->received.clear();
    transfer->responseHeaders = HTTPHeaders();
    transfer->httpVersion.reset();
    transfer->reportedBytes = -1;
    transfer->writtenBytes = 0;
    transfer->task->bytesReceived_.store(0);
    transfer->task->bytesExpected_.store(-1);
    // Shortening the file does not move the write position. After a 300-byte redirect body, the
    // next write without the seek would land at offset 300 and leave 300 zero bytes in front of
    // the download.
    if (transfer->fileDescriptor >= 0 && (::ftruncate(transfer->fileDescriptor, 0) != 0 ||
                                          ::lseek(transfer->fileDescriptor, 0, SEEK_SET) != 0)) {
        return Error(ErrorCode::cannotWriteToFile);
    }
    // configure() appends to this list, so fields left in it would be sent to the next host along
    // with the new ones, and undo the rule's filtering.
    transfer->headers.reset();
    transfer->body.clear();
    transfer->sigv4Parameter.clear();
    transfer->request = std::move(next);
    // Counted before the hop is sent; the next decision compares this number with the session's
    // limit.
    ++transfer->redirectsFollowed;
    if (auto error = configure(*transfer, static_cast<double>(left.count()) / 1000.0)) {
        return error;
    }
    if (curl_multi_add_handle(multi_.get(), transfer->easy.get()) != CURLM_OK) {
        return Error(ErrorCode::unknown);
    }
    active_[transfer->easy.get()] = transfer;
    return std::nullopt;
}

// On success this moves the reply out of the transfer, so it may run only once for each. The easy
// handle must still exist, as the status and the URL are read from it.
void SessionEngine::finishTransfer(Transfer& transfer, std::optional<Error> error) {
    auto& task = *transfer.task;
    if (error) {
        if (!transfer.file.empty()) {
            std::error_code ignored;
            std::filesystem::remove(transfer.file, ignored);
        }
        task.finish(std::nullopt, std::nullopt, std::nullopt, std::move(error));
        return;
    }

    long status = 0;
    curl_easy_getinfo(transfer.easy.get(), CURLINFO_RESPONSE_CODE, &status);
    std::optional<URL> url;
    char* effective = nullptr;
    if (curl_easy_getinfo(transfer.easy.get(), CURLINFO_EFFECTIVE_URL, &effective) == CURLE_OK && effective) {
        // The URL of the last hop, so after a redirect the response names the page that really
        // answered. The task's first URL stands in if libcurl gives none or the text does not
        // parse.
        url = URL::parse(effective);
    }
    if (!url) {
        url = task.originalRequest().url();
    }
    HTTPURLResponse response(std::move(url), static_cast<int>(status), std::move(transfer.httpVersion),
                             std::move(transfer.responseHeaders));
    // Sets the final count, since the last progress call may have come before the last bytes.
    task.bytesReceived_.store(task.kind_ == URLSessionTask::Kind::Data
                                  ? static_cast<std::int64_t>(transfer.received.size())
                                  : transfer.writtenBytes);

    if (task.kind_ == URLSessionTask::Kind::Download) {
        ::close(transfer.fileDescriptor);
        // Keeps the transfer's destructor from closing the same number again, which might by then
        // belong to another file. The file is closed before the completion is queued.
        transfer.fileDescriptor = -1;
        // The progress callback may have last run before the final bytes arrived.
        if (transfer.writtenBytes > 0 && transfer.writtenBytes != transfer.reportedBytes) {
            transfer.reportedBytes = transfer.writtenBytes;
            if (task.bytesExpected_.load() < 0) {
                task.bytesExpected_.store(response.expectedContentLength());
            }
            task.progress(transfer.writtenBytes, task.bytesExpected_.load());
        }
        task.finish(std::nullopt, transfer.file, std::move(response), std::nullopt);
        return;
    }
    task.finish(std::move(transfer.received), std::nullopt, std::move(response), std::nullopt);
}

}  // namespace detail

// --- URLSessionTask ---------------------------------------------------------------------------

URLSessionTask::URLSessionTask(Kind kind, std::shared_ptr<detail::SessionEngine> engine, URLRequest request)
    : kind_(kind),
      identifier_(gNextTaskIdentifier.fetch_add(1)),
      request_(std::move(request)),
      engine_(engine),
      queue_(engine->queue()) {}

namespace {
// Counts the started, unfinished tasks of all sessions in the process.
std::atomic<std::size_t> gTransfersInFlight{0};
}  // namespace

URLSessionTask::~URLSessionTask() {
    transferEnded();
}

// Called from finish() and again from the destructor. The exchange lets only the first call after
// resume() lower the count, and a task that was never resumed does not touch it.
void URLSessionTask::transferEnded() {
    if (inFlight_.exchange(false)) {
        --gTransfersInFlight;
    }
}

std::optional<double> URLSessionTask::timeoutIntervalSent() const {
    std::lock_guard lock(mutex_);
    return timeoutSent_;
}

// Only the step from suspended to running does anything, so a second resume() or one after
// cancel() is ignored.
void URLSessionTask::resume() {
    auto expected = URLSessionTaskState::Suspended;
    if (!state_.compare_exchange_strong(expected, URLSessionTaskState::Running)) {
        return;
    }
    ++gTransfersInFlight;
    inFlight_ = true;
    // Refused before anything is sent: other schemes never reach libcurl.
    if (!request_.url().isHTTPFamily()) {
        finish(std::nullopt, std::nullopt, std::nullopt, Error(ErrorCode::unsupportedURL));
        return;
    }
    if (request_.url().host().empty()) {
        finish(std::nullopt, std::nullopt, std::nullopt, Error(ErrorCode::badURL));
        return;
    }
    // The task does not keep the engine alive, so it can outlast its session; starting it then
    // ends as cancelled.
    auto engine = engine_.lock();
    if (!engine) {
        finish(std::nullopt, std::nullopt, std::nullopt, Error(ErrorCode::cancelled));
        return;
    }
    const double timeout = request_.timeoutInterval() > 0 ? request_.timeoutInterval()
                                                          : engine->configuration().timeoutIntervalForRequest;
    {
        std::lock_guard lock(mutex_);
        timeoutSent_ = timeout;
    }
    // Runs on the thread that called resume(), before the transfer is prepared, so it also sees
    // requests that fail later.
    if (auto observer = engine->sendObserver()) {
        observer(request_, timeout);
    }
    // The transfer holds this shared pointer, so the caller may drop its own and the task still
    // lives until it has finished.
    engine->start(shared_from_this(), timeout);
}

void URLSessionTask::cancel() {
    auto current = state_.load();
    for (;;) {
        if (current == URLSessionTaskState::Completed || current == URLSessionTaskState::Canceling) {
            return;
        }
        // A failed exchange loads the present state into current and the loop checks it again.
        // After a success, current still holds the state before the cancel, which decides how the
        // task ends.
        if (state_.compare_exchange_weak(current, URLSessionTaskState::Canceling)) {
            break;
        }
    }
    // A task that was not started has no transfer in the engine, so nobody else would finish it.
    if (current == URLSessionTaskState::Suspended) {
        finish(std::nullopt, std::nullopt, std::nullopt, Error(ErrorCode::cancelled));
        return;
    }
    if (auto engine = engine_.lock()) {
        // The completion comes later, from the worker. If the transfer finishes first, its own
        // result is the one delivered.
        engine->cancel(identifier_);
    } else {
        finish(std::nullopt, std::nullopt, std::nullopt, Error(ErrorCode::cancelled));
    }
}

bool URLSessionTask::markCompleted() {
    // The first caller wins. A cancel and a normal end can arrive from different threads, and this
    // keeps the completion from being called twice.
    if (finished_.exchange(true)) {
        return false;
    }
    state_.store(URLSessionTaskState::Completed);
    return true;
}

// --- DataTask / DownloadTask -------------------------------------------------------------------

DataTask::DataTask(std::shared_ptr<detail::SessionEngine> engine, URLRequest request, Completion completion)
    : URLSessionTask(Kind::Data, std::move(engine), std::move(request)), completion_(std::move(completion)) {}

void DataTask::finish(std::optional<Bytes> data,
                      std::optional<std::filesystem::path>,
                      std::optional<HTTPURLResponse> response,
                      std::optional<Error> error) {
    if (!markCompleted()) {
        return;
    }
    // Runs on the queue, not on the calling thread. The completion is moved out, so whatever it
    // captured is released once it has run.
    queue_->async([completion = std::move(completion_), data = std::move(data),
                   response = std::move(response), error = std::move(error)]() mutable {
        if (completion) {
            completion(std::move(data), std::move(response), std::move(error));
        }
    });
    // Comes after the queueing, so the count drops only when the completion is already on its
    // queue; it may not have run yet.
    transferEnded();
}

DownloadTask::DownloadTask(std::shared_ptr<detail::SessionEngine> engine,
                           URLRequest request,
                           Progress progress,
                           Completion completion)
    : URLSessionTask(Kind::Download, std::move(engine), std::move(request)),
      progress_(std::move(progress)),
      completion_(std::move(completion)) {}

void DownloadTask::progress(std::int64_t received, std::int64_t expected) {
    if (!progress_) {
        return;
    }
    // Copies the callback instead of moving it, because it is needed for each later report.
    queue_->async([progress = progress_, received, expected] { progress(received, expected); });
}

void DownloadTask::finish(std::optional<Bytes>,
                          std::optional<std::filesystem::path> file,
                          std::optional<HTTPURLResponse> response,
                          std::optional<Error> error) {
    if (!markCompleted()) {
        // The task has already reported another outcome, so nobody will receive this file and it
        // is removed here.
        if (file) {
            std::error_code ignored;
            std::filesystem::remove(*file, ignored);
        }
        return;
    }
    queue_->async([completion = std::move(completion_), file = std::move(file),
                   response = std::move(response), error = std::move(error)]() mutable {
        if (completion) {
            completion(file, std::move(response), std::move(error));
        }
        // The file lasts only as long as the completion runs: a caller who wants to keep it must
        // move or copy it before returning.
        if (file) {
            std::error_code ignored;
            std::filesystem::remove(*file, ignored);
        }
    });
    transferEnded();
}

// --- URLSession --------------------------------------------------------------------------------

URLSession& URLSession::shared() {
    return foundation::Environment::current().shared<URLSession>(+[] {
        return std::unique_ptr<URLSession>(
            new URLSession(URLSessionConfiguration::defaultConfiguration(), nullptr));
    });
}

std::size_t URLSession::transfersInFlight() {
    return gTransfersInFlight.load();
}

std::shared_ptr<URLSession> URLSession::make(URLSessionConfiguration configuration,
                                             std::shared_ptr<foundation::DispatchQueue> delegateQueue) {
    return std::shared_ptr<URLSession>(new URLSession(configuration, std::move(delegateQueue)));
}

std::shared_ptr<foundation::DispatchQueue> URLSession::mainQueue() {
    return foundation::Environment::current().mainQueuePointer();
}

URLSession::URLSession(URLSessionConfiguration configuration,
                       std::shared_ptr<foundation::DispatchQueue> delegateQueue) {
    if (!delegateQueue) {
        // Without a queue from the caller, callbacks run one after another on a serial queue of
        // the session's own.
        delegateQueue = foundation::DispatchQueue::makeSerial("net.URLSession.delegate");
    }
    engine_ = std::make_shared<detail::SessionEngine>(configuration, std::move(delegateQueue));
}

URLSession::~URLSession() {
    // Waits for the worker to stop. Unfinished tasks get their cancelled completions queued, and
    // the queue may run those after the session is gone.
    engine_->invalidate();
}

std::shared_ptr<DataTask> URLSession::dataTask(URLRequest request, DataTask::Completion completion) {
    // Only builds the task; nothing is sent until resume() is called on it.
    return std::make_shared<DataTask>(engine_, std::move(request), std::move(completion));
}

std::shared_ptr<DownloadTask> URLSession::downloadTask(URLRequest request,
                                                       DownloadTask::Progress progress,
                                                       DownloadTask::Completion completion) {
    return std::make_shared<DownloadTask>(engine_, std::move(request), std::move(progress),
                                          std::move(completion));
}

const URLSessionConfiguration& URLSession::configuration() const {
    return engine_->configuration();
}

const std::shared_ptr<foundation::DispatchQueue>& URLSession::delegateQueue() const {
    return engine_->queue();
}

void URLSession::setSendObserverForTesting(SendObserver observer) {
    engine_->setSendObserver(std::move(observer));
}

}  // namespace net
