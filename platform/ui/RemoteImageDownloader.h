#pragma once

#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "platform/foundation/Bytes.h"
#include "platform/graphics/Image.h"
#include "platform/net/Error.h"
#include "platform/net/URLSession.h"

namespace ui {

// Why an image did not arrive.
struct ImageLoadError {
    enum class Kind {
        invalidURL,   // not an http or https address
        transport,    // the connection failed (see `transport`)
        httpStatus,   // the server answered with a status other than 2xx (see `status`)
        undecodable,  // the reply is not an image
        cancelled,
    };
    Kind kind = Kind::transport;
    int status = 0;
    std::optional<net::Error> transport;

    // A sentence for diagnostics; it names no address.
    [[nodiscard]] std::string message() const;
};

struct ImageDownload {
    std::optional<gfx::Image> image;
    // The bytes as they came, for the disk cache.
    std::optional<foundation::Bytes> bytes;
    std::optional<ImageLoadError> error;
};

// Downloads images by address over the URL session, decoding them off the main thread.
//
// Only http and https addresses are fetched; anything else fails with invalidURL at once, without
// traffic. Requests for an address already on its way share the one transfer. A failed transfer
// (no connection, or a 408, 429 or 5xx answer) is tried again at once while `retries` last; a 404
// or an undecodable reply is not. Completions run on the main thread, in the order the requests
// were made, unless their token was cancelled first; a cancelled request hears nothing, and the
// transfer stops once nobody waits for it. The single instance is created on first use; main
// thread only.
class RemoteImageDownloader {
public:
    using Completion = std::function<void(const ImageDownload& download)>;

    // Identifies one request; cancel() forgets it.
    class Token {
    public:
        Token() = default;
        [[nodiscard]] bool isValid() const { return id_ != 0; }
        void cancel();
        friend bool operator==(const Token&, const Token&) = default;

    private:
        friend class RemoteImageDownloader;
        Token(std::string url, std::uint64_t id) : url_(std::move(url)), id_(id) {}
        std::string url_;
        std::uint64_t id_ = 0;
    };

    static RemoteImageDownloader& shared();

    Token download(const std::string& url, int retries, Completion completion);
    void cancel(const Token& token);
    // Requests still waiting for an answer.
    [[nodiscard]] std::size_t pendingCount() const;
    // How long one transfer may take.
    void setTimeoutInterval(double seconds) { timeout_ = seconds; }

private:
    RemoteImageDownloader();
    struct Waiter {
        std::uint64_t id = 0;
        Completion completion;
    };
    struct Transfer {
        std::shared_ptr<net::DataTask> task;
        std::vector<Waiter> waiters;
        int retriesLeft = 0;
        std::uint64_t attempt = 0;
    };
    void start(const std::string& url);
    void finish(const std::string& url, std::uint64_t attempt, ImageDownload download, bool retryable);
    void cancelAll();

    std::shared_ptr<net::URLSession> session_;
    std::map<std::string, Transfer> transfers_;
    std::uint64_t nextId_ = 1;
    std::uint64_t nextAttempt_ = 1;
    double timeout_ = 30;
};

}  // namespace ui
