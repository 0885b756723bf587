/*
 * Runs one transfer per address and hands its result to everyone waiting for that address.
 * download adds a waiter and starts a transfer if there is none; start sends the request, and its
 * callback decodes off the main thread and posts to finish, which either starts again or answers
 * the waiters. A transfer in the map has at least one waiter, as cancel removes it along with its
 * last one. The map is touched on the main thread only, so the session callback carries the
 * address and an attempt number instead of a reference to the transfer.
 */
#include "platform/ui/RemoteImageDownloader.h"

#include <algorithm>

#include "platform/foundation/DispatchQueue.h"
#include "platform/foundation/Environment.h"
#include "platform/foundation/RunLoop.h"
#include "platform/net/URL.h"

namespace ui {

namespace {

bool isWebAddress(const std::optional<net::URL>& url) {
    if (!url || url->host().empty()) {
        return false;
    }
    std::string scheme = url->scheme();
    // Schemes are case-insensitive, so "HTTPS" passes too. The unsigned char parameter matters
    // because std::tolower is undefined for negative values other than EOF.
    std::transform(scheme.begin(), scheme.end(), scheme.begin(),
                   [](unsigned char c) { return std::tolower(c); });
    return scheme == "http" || scheme == "https";
}

bool retryableStatus(int status) {
    return status == 408 || status == 429 || status >= 500;
}

}  // namespace

std::string ImageLoadError::message() const {
    switch (kind) {
        case Kind::invalidURL:
            return "The address is not an http or https address.";
        case Kind::transport:
            return transport ? transport->message() : std::string("The connection failed.");
        case Kind::httpStatus:
            return "The server answered with status " + std::to_string(status) + ".";
        case Kind::undecodable:
            return "The reply is not an image.";
        case Kind::cancelled:
            return "The download was cancelled.";
    }
    // Reached only if kind holds a value outside the enumeration.
    return {};
}

void RemoteImageDownloader::Token::cancel() {
    RemoteImageDownloader::shared().cancel(*this);
    // Cleared after the call, which still needs the id; from here isValid is false and cancelling
    // again does nothing.
    id_ = 0;
}

RemoteImageDownloader::RemoteImageDownloader() : session_(net::URLSession::make()) {}

RemoteImageDownloader& RemoteImageDownloader::shared() {
    return foundation::Environment::current().shared<RemoteImageDownloader>(
        +[] { return std::unique_ptr<RemoteImageDownloader>(new RemoteImageDownloader()); });
}

std::size_t RemoteImageDownloader::pendingCount() const {
    std::size_t count = 0;
    for (const auto& [url, transfer] : transfers_) {
        // Counts requests, not transfers: two addresses with 3 and 1 waiters give 4.
        count += transfer.waiters.size();
    }
    return count;
}

RemoteImageDownloader::Token RemoteImageDownloader::download(const std::string& url,
                                                             int retries,
                                                             Completion completion) {
    ZENTROVA_ASSERT_MAIN_THREAD();
    const std::uint64_t id = nextId_++;
    // A bad address is answered before this call returns, and the caller gets an invalid token
    // because there is nothing to cancel.
    if (!isWebAddress(net::URL::parse(url))) {
        ImageDownload failed;
        failed.error = ImageLoadError{ImageLoadError::Kind::invalidURL, 0, std::nullopt};
        if (completion) {
            completion(failed);
        }
        return {};
    }
    auto [it, inserted] = transfers_.try_emplace(url);
    it->second.waiters.push_back({id, std::move(completion)});
    // A shared transfer keeps the larger allowance: with 1 try left, a new request asking for 3
    // raises it to 3, while one asking for 0 leaves it at 1. Negative values count as 0.
    it->second.retriesLeft = std::max(it->second.retriesLeft, std::max(0, retries));
    // Only the request that created the entry starts the transfer; later ones wait for the same
    // result.
    if (inserted) {
        start(url);
    }
    return Token(url, id);
}

void RemoteImageDownloader::start(const std::string& url) {
    auto it = transfers_.find(url);
    if (it == transfers_.end()) {
        return;
    }
    std::optional<net::URL> parsed = net::URL::parse(url);
    // The address was parsed successfully in download before the entry was made, so the optional
    // holds a value here, on retries too.
    net::URLRequest request(*parsed, net::URLRequestCachePolicy::UseProtocolCachePolicy, timeout_);
    request.setValueForHTTPHeaderField("image/*,*/*;q=0.8", "Accept");
    // Image hosts and CDNs move pictures around; nothing secret rides on the request.
    request.setRedirectPolicy(net::URLRequestRedirectPolicy::FollowSecurely);
    // Each start takes a new number. If attempt 7 is cancelled and the address is requested again
    // as attempt 8, a late result of 7 no longer matches and finish drops it.
    const std::uint64_t attempt = nextAttempt_++;
    it->second.attempt = attempt;
    it->second.task = session_->dataTask(std::move(request), [url, attempt](
                                                                 std::optional<foundation::Bytes> data,
                                                                 std::optional<net::HTTPURLResponse> response,
                                                                 std::optional<net::Error> error) {
        // On the session's queue: decode here, hand over on the main thread.
        ImageDownload download;
        bool retryable = false;
        if (error) {
            download.error =
                ImageLoadError{error->code() == net::ErrorCode::cancelled ? ImageLoadError::Kind::cancelled
                                                                          : ImageLoadError::Kind::transport,
                               0, error};
            // A cancelled task must not be retried, or stopping a transfer would start it again.
            retryable = error->code() != net::ErrorCode::cancelled;
        } else if (const int status = response ? response->statusCode() : 0; status < 200 || status > 299) {
            download.error = ImageLoadError{ImageLoadError::Kind::httpStatus, status, std::nullopt};
            retryable = retryableStatus(status);
        } else if (std::optional<gfx::Image> image = data ? gfx::Image::decode(*data) : std::nullopt) {
            download.image = std::move(image);
            // Moved only after decoding has read the data; the bytes travel along so that the
            // cache can store them without encoding the image again.
            download.bytes = std::move(data);
        } else {
            download.error = ImageLoadError{ImageLoadError::Kind::undecodable, status, std::nullopt};
        }
        foundation::RunLoop::main()
            .post([url, attempt, download = std::move(download), retryable]() mutable {
                RemoteImageDownloader::shared().finish(url, attempt, std::move(download), retryable);
            })
            .detach();
    });
    // The task is stored in the transfer before it is resumed, so cancel can reach it from the
    // start.
    it->second.task->resume();
}

void RemoteImageDownloader::finish(const std::string& url,
                                   std::uint64_t attempt,
                                   ImageDownload download,
                                   bool retryable) {
    auto it = transfers_.find(url);
    // A transfer that was cancelled or restarted meanwhile is not this one.
    if (it == transfers_.end() || it->second.attempt != attempt) {
        return;
    }
    // With retriesLeft at 2, an address is tried three times at most. The waiters stay in the
    // entry across retries and hear only the final result.
    if (download.error && retryable && it->second.retriesLeft > 0) {
        --it->second.retriesLeft;
        start(url);
        return;
    }
    // The waiters are taken out and the entry erased before any completion runs, since a
    // completion may call download or cancel and change the map. A new request for the same
    // address then starts a fresh transfer.
    std::vector<Waiter> waiters = std::move(it->second.waiters);
    transfers_.erase(it);
    for (Waiter& waiter : waiters) {
        if (waiter.completion) {
            waiter.completion(download);
        }
    }
}

void RemoteImageDownloader::cancel(const Token& token) {
    auto it = transfers_.find(token.url_);
    if (it == transfers_.end() || token.id_ == 0) {
        return;
    }
    // Ids are not reused, so a token of a request already answered removes nobody, even when a
    // newer transfer for the same address is running.
    std::erase_if(it->second.waiters, [&](const Waiter& waiter) { return waiter.id == token.id_; });
    if (it->second.waiters.empty()) {
        if (it->second.task) {
            it->second.task->cancel();
        }
        transfers_.erase(it);
    }
}

void RemoteImageDownloader::cancelAll() {
    for (auto& [url, transfer] : transfers_) {
        if (transfer.task) {
            transfer.task->cancel();
        }
    }
    transfers_.clear();
}

}  // namespace ui
