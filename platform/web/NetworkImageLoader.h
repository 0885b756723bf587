#pragma once

#include <cstddef>
#include <list>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "platform/web/ImageLoader.h"

namespace net {
class URLSession;
}

namespace web {

// Fetches a page's pictures over HTTP(S) with a URL session and keeps the decoded ones in memory.
//
// Each URL is fetched once however many pages ask for it at the same time; every page waiting for
// it hears the result. A reply that is not a 2xx status or not a picture counts as failed and is
// not kept, so a later page tries again. Kept pictures are dropped oldest first beyond
// kCapacity. The session must complete on the main queue (URLSession::mainQueue()); the default
// one does.
//
// Owned by whoever shares it (web views); main thread only.
class NetworkImageLoader final : public ImageLoader, public std::enable_shared_from_this<NetworkImageLoader> {
public:
    static constexpr std::size_t kCapacity = 64;

    explicit NetworkImageLoader(std::shared_ptr<net::URLSession> session = nullptr);
    ~NetworkImageLoader() override;

    [[nodiscard]] std::optional<gfx::Image> loadImage(const std::string& url, Arrival arrived) override;
    [[nodiscard]] std::size_t cachedCount() const { return cache_.size(); }

private:
    void finished(const std::string& url, std::optional<gfx::Image> image);

    std::shared_ptr<net::URLSession> session_;
    std::map<std::string, gfx::Image> cache_;
    std::list<std::string> order_;
    std::map<std::string, std::vector<Arrival>> waiting_;
};

}  // namespace web
