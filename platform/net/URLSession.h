#pragma once

#include <atomic>
#include <cstdint>
#include <filesystem>
#include <functional>
#include <memory>
#include <mutex>
#include <optional>

#include "platform/foundation/Bytes.h"
#include "platform/foundation/DispatchQueue.h"
#include "platform/net/Error.h"
#include "platform/net/HTTPURLResponse.h"
#include "platform/net/URLRequest.h"

namespace net {

namespace detail {
class SessionEngine;
}

// Settings that every task of a session shares.
struct URLSessionConfiguration {
    // Used for a request whose own timeout interval is zero or less.
    double timeoutIntervalForRequest = URLRequest::kDefaultTimeoutInterval;
    // Redirects a FollowSecurely request follows before its task fails with tooManyRedirects.
    long maximumRedirects = 5;

    [[nodiscard]] static URLSessionConfiguration defaultConfiguration() { return {}; }
};

enum class URLSessionTaskState { Running, Suspended, Canceling, Completed };

// One transfer of a session. Made suspended by URLSession; resume() sends it, cancel() stops it.
//
// Every task ends exactly once, with its completion on the session's delegate queue: with the reply,
// with a transport Error, or with ErrorCode::cancelled. A task cancelled before it was resumed ends
// the same way without touching the network. The task object may be dropped at any time; a running
// transfer keeps what it needs. All members are thread-safe.
class URLSessionTask : public std::enable_shared_from_this<URLSessionTask> {
public:
    virtual ~URLSessionTask();
    URLSessionTask(const URLSessionTask&) = delete;
    URLSessionTask& operator=(const URLSessionTask&) = delete;

    // Sends the request. Only the first call on a suspended task does anything.
    void resume();
    // Stops the transfer; the completion then reports ErrorCode::cancelled. Does nothing once the
    // task has completed.
    void cancel();

    [[nodiscard]] URLSessionTaskState state() const { return state_.load(); }
    [[nodiscard]] std::uint64_t taskIdentifier() const { return identifier_; }
    [[nodiscard]] const URLRequest& originalRequest() const { return request_; }
    // The time-out handed to the transfer, in seconds: the request's own, or the session's default
    // when the request has none. Set by resume(); none before.
    [[nodiscard]] std::optional<double> timeoutIntervalSent() const;
    [[nodiscard]] std::int64_t countOfBytesReceived() const { return bytesReceived_.load(); }
    // -1 until the reply announced its length (or when it never does).
    [[nodiscard]] std::int64_t countOfBytesExpectedToReceive() const { return bytesExpected_.load(); }

protected:
    enum class Kind { Data, Download };
    URLSessionTask(Kind kind, std::shared_ptr<detail::SessionEngine> engine, URLRequest request);

private:
    friend class detail::SessionEngine;
    friend class URLSession;

    // Called by the engine on its worker thread, once.
    virtual void finish(std::optional<Bytes> data,
                        std::optional<std::filesystem::path> file,
                        std::optional<HTTPURLResponse> response,
                        std::optional<Error> error) = 0;
    virtual void progress(std::int64_t received, std::int64_t expected) {}

    const Kind kind_;
    const std::uint64_t identifier_;
    const URLRequest request_;
    std::weak_ptr<detail::SessionEngine> engine_;
    std::atomic<URLSessionTaskState> state_{URLSessionTaskState::Suspended};
    std::atomic<std::int64_t> bytesReceived_{0};
    std::atomic<std::int64_t> bytesExpected_{-1};
    std::atomic<bool> finished_{false};
    // Set while the task counts in URLSession::transfersInFlight().
    std::atomic<bool> inFlight_{false};
    mutable std::mutex mutex_;
    std::optional<double> timeoutSent_;

protected:
    // Marks the task completed; true only for the first call, which then delivers the outcome.
    bool markCompleted();
    // Called once the outcome is on the delegate queue: the transfer no longer counts as in flight.
    void transferEnded();

    // Where completions and progress run.
    const std::shared_ptr<foundation::DispatchQueue> queue_;
};

// A task that collects the reply body in memory.
class DataTask final : public URLSessionTask {
public:
    // data: the body (possibly empty) when a reply arrived; response: the reply head; error: the
    // transport error. A reply with any HTTP status comes with data and response and no error; a
    // transport failure with only the error.
    using Completion = std::function<
        void(std::optional<Bytes> data, std::optional<HTTPURLResponse> response, std::optional<Error> error)>;

    DataTask(std::shared_ptr<detail::SessionEngine> engine, URLRequest request, Completion completion);

private:
    void finish(std::optional<Bytes> data,
                std::optional<std::filesystem::path> file,
                std::optional<HTTPURLResponse> response,
                std::optional<Error> error) override;

    Completion completion_;
};

// A task that writes the reply body to a temporary file and reports progress as bytes arrive.
class DownloadTask final : public URLSessionTask {
public:
    // location: the temporary file holding the body when a reply arrived (whatever its status). The
    // file is removed as soon as the completion returns, so move or copy it there.
    using Completion = std::function<void(std::optional<std::filesystem::path> location,
                                          std::optional<HTTPURLResponse> response,
                                          std::optional<Error> error)>;
    // received so far, and the announced total or -1 when the reply gave none. Runs on the delegate
    // queue, before the completion, each time more bytes arrived.
    using Progress = std::function<void(std::int64_t received, std::int64_t expected)>;

    DownloadTask(std::shared_ptr<detail::SessionEngine> engine,
                 URLRequest request,
                 Progress progress,
                 Completion completion);

private:
    void finish(std::optional<Bytes> data,
                std::optional<std::filesystem::path> file,
                std::optional<HTTPURLResponse> response,
                std::optional<Error> error) override;
    void progress(std::int64_t received, std::int64_t expected) override;

    Progress progress_;
    Completion completion_;
};

// An HTTP(S) client session over libcurl.
//
// Design: each session owns one curl multi handle and one worker thread that drives it with
// curl_multi_poll(); resume() and cancel() hand commands to that thread and wake it with
// curl_multi_wakeup(), so no call ever blocks on the network. The worker never runs caller code:
// completions and progress are posted to the session's delegate queue, a serial queue of the
// session's own unless one was given (pass mainQueue() to complete on the main thread). Connections
// are reused between the tasks of a session.
//
// Transfers: only http and https. A redirect is followed only when the request's redirect policy
// asks for it, under RedirectRule (never from https to http, at most the configuration's limit of
// hops, the request's own header fields kept only within one origin), each hop as a transfer of
// its own: libcurl's following would re-send every header field to any host. TLS peers and host
// names are always verified; each task's time-out covers the whole exchange, every hop included.
// Responses are decoded from gzip/deflate transparently. Nothing is logged, so
// no URL or header (which may carry secrets) ever reaches a log.
//
// A request whose URL is not http or https, or has no host, fails with unsupportedURL or badURL
// without any traffic. Destroying a session cancels its unfinished tasks (their completions still
// run). All members are thread-safe.
class URLSession {
public:
    // The process-wide session, with the default configuration and its own serial delegate queue.
    // Never destroyed.
    static URLSession& shared();
    [[nodiscard]] static std::shared_ptr<URLSession> make(
        URLSessionConfiguration configuration = URLSessionConfiguration::defaultConfiguration(),
        std::shared_ptr<foundation::DispatchQueue> delegateQueue = nullptr);
    // The main queue as a delegate queue (not owned: it lives for the whole process).
    [[nodiscard]] static std::shared_ptr<foundation::DispatchQueue> mainQueue();

    ~URLSession();
    URLSession(const URLSession&) = delete;
    URLSession& operator=(const URLSession&) = delete;

    // A suspended task; call resume() to send it.
    [[nodiscard]] std::shared_ptr<DataTask> dataTask(URLRequest request, DataTask::Completion completion);
    [[nodiscard]] std::shared_ptr<DownloadTask> downloadTask(URLRequest request,
                                                             DownloadTask::Progress progress,
                                                             DownloadTask::Completion completion);

    // Tasks of every session resumed and not yet handed to their delegate queue. Tests wait for it
    // to reach zero (together with the queues) to know the app has gone idle.
    [[nodiscard]] static std::size_t transfersInFlight();

    [[nodiscard]] const URLSessionConfiguration& configuration() const;
    [[nodiscard]] const std::shared_ptr<foundation::DispatchQueue>& delegateQueue() const;

    // Called on the resuming thread each time a task of this session is resumed, with the request as
    // it goes out and the time-out in seconds given to the transfer. For tests that check what left
    // the app (nullptr removes it).
    using SendObserver = std::function<void(const URLRequest& request, double timeoutSeconds)>;
    void setSendObserverForTesting(SendObserver observer);

private:
    URLSession(URLSessionConfiguration configuration,
               std::shared_ptr<foundation::DispatchQueue> delegateQueue);

    std::shared_ptr<detail::SessionEngine> engine_;
};

}  // namespace net
