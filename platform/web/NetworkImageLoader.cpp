/*
 * Answers picture requests from a bounded memory cache or an HTTP fetch. loadImage() returns a
 * cached picture directly; otherwise it queues the callback in waiting_ and starts a fetch if none
 * is running for that URL. The reply goes to finished(), which updates the cache and calls
 * everyone queued. cache_ and order_ hold the same URLs and must change together.
 */
#include "platform/web/NetworkImageLoader.h"

#include <algorithm>

#include "platform/foundation/DispatchQueue.h"
#include "platform/net/URLSession.h"
#include "platform/web/WebView.h"

namespace web {

NetworkImageLoader::NetworkImageLoader(std::shared_ptr<net::URLSession> session)
    : session_(session ? std::move(session) : WebView::defaultSession()) {}

NetworkImageLoader::~NetworkImageLoader() = default;

std::optional<gfx::Image> NetworkImageLoader::loadImage(const std::string& url, Arrival arrived) {
    ZENTROVA_ASSERT_MAIN_THREAD();
    if (auto found = cache_.find(url); found != cache_.end()) {
        // A hit moves the URL to the back, so eviction takes the least recently used picture.
        order_.remove(url);
        order_.push_back(url);
        return found->second;
    }
    std::optional<net::URL> parsed = net::URL::parse(url);
    if (!parsed || !parsed->isHTTPFamily()) {
        return std::nullopt;
    }
    auto [entry, first] = waiting_.try_emplace(url);
    entry->second.push_back(std::move(arrived));
    // A later request for a URL already being fetched just joins the queue.
    if (!first) {
        return std::nullopt;
    }
    std::weak_ptr<NetworkImageLoader> weak = weak_from_this();
    net::URLRequest request(*parsed);
    request.setRedirectPolicy(net::URLRequestRedirectPolicy::FollowSecurely);
    auto task =
        session_->dataTask(std::move(request), [weak, url](std::optional<foundation::Bytes> data,
                                                           std::optional<net::HTTPURLResponse> response,
                                                           std::optional<net::Error>) {
            auto self = weak.lock();
            if (!self) {
                return;
            }
            std::optional<gfx::Image> image;
            if (data && response && response->statusCode() >= 200 && response->statusCode() < 300) {
                image = gfx::Image::decode(*data);
            }
            // Called on failure too: an entry left in waiting_ would make later requests wait for
            // a fetch that is over.
            self->finished(url, std::move(image));
        });
    task->resume();
    return std::nullopt;
}

void NetworkImageLoader::finished(const std::string& url, std::optional<gfx::Image> image) {
    ZENTROVA_ASSERT_MAIN_THREAD();
    if (image) {
        cache_.insert_or_assign(url, *image);
        order_.remove(url);
        order_.push_back(url);
        // The newest URL is at the back, so a 65th picture evicts the one at the front.
        while (cache_.size() > kCapacity && !order_.empty()) {
            cache_.erase(order_.front());
            order_.pop_front();
        }
    }
    auto found = waiting_.find(url);
    if (found == waiting_.end()) {
        return;
    }
    // The queue is taken out before any callback runs, because a callback may call loadImage()
    // again and change waiting_.
    std::vector<Arrival> arrivals = std::move(found->second);
    waiting_.erase(found);
    for (Arrival& arrived : arrivals) {
        if (arrived) {
            arrived(image);
        }
    }
}

}  // namespace web
