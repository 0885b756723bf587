#pragma once

#include <condition_variable>
#include <cstddef>
#include <filesystem>
#include <functional>
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <thread>
#include <unordered_map>
#include <vector>

namespace foundation {

class Clock;
class DispatchQueue;
class RunLoop;

// Everything the process keeps as "one shared instance": the clock, the main run loop and its
// queues, the foundation objects (notification centre, user defaults, keychain, bundles, device
// facts) and a registry where every other library keeps its shared managers.
//
// Each `shared()`, `standard()`, `main()` or `current()` accessor is one line that asks
// Environment::current(). The app runs on the process environment, made on first use and kept for
// the life of the process; a test makes one environment per case and installs it, so every manager
// starts fresh and is destroyed at the end of the case.
//
// Teardown runs in reverse dependency order: the global pool's threads are joined and the run loop's
// pending work is dropped (closures that captured a manager must not run once it is gone), then the
// registry's entries are destroyed newest first, then the foundation objects, then the loop and
// the clock. An entry's destructor may still ask for other shared objects; they are alive.
//
// current(), shared() and the accessors may be called from any thread; install() and uninstall()
// on the thread that owns the environment.
class Environment {
public:
    struct Options {
        // Null means the system clock.
        std::shared_ptr<Clock> clock;
        // Points $ZENTROVA_HOME at this folder while the environment is installed.
        std::optional<std::filesystem::path> home;
    };

    Environment();
    explicit Environment(Options options);
    ~Environment();
    Environment(const Environment&) = delete;
    Environment& operator=(const Environment&) = delete;

    // The installed environment, or the process environment when none is installed.
    [[nodiscard]] static Environment& current();

    // Makes this the current environment until uninstall() or destruction, which bring back the
    // one that was current before.
    void install();
    void uninstall();

    [[nodiscard]] std::shared_ptr<Clock> clock() const;
    // Null goes back to the system clock.
    void setClock(std::shared_ptr<Clock> clock);

    [[nodiscard]] RunLoop& runLoop() { return *runLoop_; }
    [[nodiscard]] DispatchQueue& mainQueue() { return *mainQueue_; }
    // For holders that keep the queue by shared_ptr (a URL session's delegate queue).
    [[nodiscard]] std::shared_ptr<DispatchQueue> mainQueuePointer() { return mainQueue_; }
    [[nodiscard]] DispatchQueue& globalQueue();

    // The environment's one T, made by `make` on first use. `make` is written where T's constructor
    // is reachable (the type's own shared()) and may itself ask for other shared objects:
    //
    //   return Environment::current().shared<Helper>(+[] { return std::unique_ptr<Helper>(new Helper()); });
    template <typename T>
    [[nodiscard]] T& shared(std::unique_ptr<T> (*make)()) {
        return *static_cast<T*>(find(&slotTag<T>, [make] { return std::shared_ptr<void>(make()); }).get());
    }

    // The same for managers held by shared_ptr (those that hand out weak_from_this()).
    template <typename T>
    [[nodiscard]] std::shared_ptr<T> sharedPointer(std::shared_ptr<T> (*make)()) {
        return std::static_pointer_cast<T>(
            find(&slotTag<T>, [make] { return std::shared_ptr<void>(make()); }));
    }

    // The foundation objects, in the order they are built after the loop and destroyed before it.
    enum class Foundation : std::size_t {
        notificationCenter,
        userDefaults,
        keychain,
        bundles,
        deviceInfo,
        count
    };
    template <typename T>
    [[nodiscard]] T& foundationObject(Foundation which, std::shared_ptr<T> (*make)()) {
        return *static_cast<T*>(
            findFoundation(which, [make] { return std::shared_ptr<void>(make()); }).get());
    }

private:
    template <typename T>
    static inline const char slotTag = 0;

    struct Entry {
        std::shared_ptr<void> object;
        bool making = false;
        std::thread::id maker;
    };

    std::shared_ptr<void> find(const void* key, const std::function<std::shared_ptr<void>()>& make);
    std::shared_ptr<void> findFoundation(Foundation which,
                                         const std::function<std::shared_ptr<void>()>& make);
    void destroyRegistry();
    void quiesce();

    Options options_;
    Environment* previous_ = nullptr;
    bool installed_ = false;
    std::optional<std::string> previousHome_;

    mutable std::mutex clockMutex_;
    std::shared_ptr<Clock> clock_;
    std::unique_ptr<RunLoop> runLoop_;
    std::shared_ptr<DispatchQueue> mainQueue_;
    std::mutex globalMutex_;
    std::unique_ptr<DispatchQueue> globalQueue_;

    std::recursive_mutex foundationMutex_;
    std::shared_ptr<void> foundation_[static_cast<std::size_t>(Foundation::count)];

    std::mutex registryMutex_;
    std::condition_variable made_;
    std::unordered_map<const void*, Entry> entries_;
    std::vector<const void*> creationOrder_;
};

}  // namespace foundation
