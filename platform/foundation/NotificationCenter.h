#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <utility>

#include <nlohmann/json.hpp>

namespace foundation {

// The application life-cycle notifications. They are plain names, so a library can observe them
// before the application object exists (the statistics library registers for them at start-up).
inline constexpr std::string_view UIApplicationDidFinishLaunchingNotification =
    "UIApplicationDidFinishLaunchingNotification";
inline constexpr std::string_view UIApplicationDidBecomeActiveNotification =
    "UIApplicationDidBecomeActiveNotification";
inline constexpr std::string_view UIApplicationWillResignActiveNotification =
    "UIApplicationWillResignActiveNotification";
inline constexpr std::string_view UIApplicationDidEnterBackgroundNotification =
    "UIApplicationDidEnterBackgroundNotification";
inline constexpr std::string_view UIApplicationWillEnterForegroundNotification =
    "UIApplicationWillEnterForegroundNotification";
inline constexpr std::string_view UIApplicationWillTerminateNotification =
    "UIApplicationWillTerminateNotification";

// One posted notification. `object` is the sender's identity only: it is compared, never
// dereferenced by the center. `userInfo` is null when the poster gave none.
struct Notification {
    std::string name;
    const void* object = nullptr;
    nlohmann::json userInfo;
};

using NotificationHandler = std::function<void(const Notification&)>;

namespace detail {
class ObserverRegistry;
}

// Keeps one observer registered. Destroying the token (or calling reset()) removes the observer;
// afterwards its handler is not called again by any later or still-running post on this thread.
// A token may outlive its center: removal then does nothing. Move-only.
class [[nodiscard]] ObserverToken {
public:
    ObserverToken() = default;
    ~ObserverToken();
    ObserverToken(ObserverToken&& other) noexcept;
    ObserverToken& operator=(ObserverToken&& other) noexcept;
    ObserverToken(const ObserverToken&) = delete;
    ObserverToken& operator=(const ObserverToken&) = delete;

    // Removes the observer now. Safe to call more than once.
    void reset();
    [[nodiscard]] bool isRegistered() const;

private:
    friend class NotificationCenter;
    ObserverToken(std::weak_ptr<detail::ObserverRegistry> registry, std::uint64_t id)
        : registry_(std::move(registry)), id_(id) {}

    std::weak_ptr<detail::ObserverRegistry> registry_;
    std::uint64_t id_ = 0;
};

// Delivers named notifications to the observers registered for them.
//
// Delivery is synchronous: post() calls every matching handler on the posting thread, in the order
// the observers were added, before it returns. Handlers may post, add and remove observers while
// they run: an observer added during a post first hears the next post; one removed during a post
// is not called by it any more. Registration and posting are thread-safe. A handler removed from
// one thread while another thread is already inside that very handler is not waited for; observers
// that must not outlive their owner should be added and removed on the thread that posts to them
// (the main thread, for the application notifications).
//
// Matching: an observer added with an empty name hears every notification (for diagnostics and
// tests); an observer added with an object hears only notifications posted with that same object,
// one added without an object hears them from every sender.
class NotificationCenter {
public:
    // The process-wide center that the app and its libraries share. Never destroyed.
    static NotificationCenter& defaultCenter();

    NotificationCenter();
    ~NotificationCenter();
    NotificationCenter(const NotificationCenter&) = delete;
    NotificationCenter& operator=(const NotificationCenter&) = delete;

    [[nodiscard]] ObserverToken addObserver(std::string_view name,
                                            NotificationHandler handler,
                                            const void* object = nullptr);

    void post(std::string_view name, const void* object = nullptr, nlohmann::json userInfo = {});
    void post(const Notification& notification);

private:
    std::shared_ptr<detail::ObserverRegistry> registry_;
};

}  // namespace foundation
