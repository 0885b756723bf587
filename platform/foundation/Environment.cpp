#include "platform/foundation/Environment.h"

#include <algorithm>
#include <atomic>
#include <cstdio>
#include <cstdlib>

#include "platform/foundation/Clock.h"
#include "platform/foundation/DispatchQueue.h"
#include "platform/foundation/NoDestructor.h"
#include "platform/foundation/RunLoop.h"

namespace foundation {

namespace {

std::atomic<Environment*> gInstalled{nullptr};

}  // namespace

Environment::Environment() : Environment(Options{}) {}

Environment::Environment(Options options)
    : options_(std::move(options)),
      clock_(options_.clock ? options_.clock : std::make_shared<SystemClock>()),
      runLoop_(new RunLoop()),
      mainQueue_(detail::makeMainQueue()) {}

Environment::~Environment() {
    quiesce();
    destroyRegistry();
    quiesce();
    {
        std::lock_guard lock(foundationMutex_);
        for (auto it = std::rbegin(foundation_); it != std::rend(foundation_); ++it) {
            // Moved out first: a destructor that asks for its own slot must not find a half-dead object.
            auto dying = std::move(*it);
            dying.reset();
        }
    }
    quiesce();
    // Uninstalled before the loop goes: a thread that still asks for the main loop then meets the
    // previous environment's, never a destroyed one.
    if (installed_) {
        uninstall();
    }
    mainQueue_.reset();
    runLoop_.reset();
}

Environment& Environment::current() {
    if (auto* installed = gInstalled.load(std::memory_order_acquire)) {
        return *installed;
    }
    // The app's own environment: background threads may still use it while the process exits.
    static NoDestructor<Environment> process;
    return *process;
}

void Environment::install() {
    if (installed_) {
        return;
    }
    if (options_.home) {
        if (const char* old = std::getenv("ZENTROVA_HOME")) {
            previousHome_ = old;
        }
        setenv("ZENTROVA_HOME", options_.home->c_str(), 1);
    }
    previous_ = gInstalled.exchange(this, std::memory_order_acq_rel);
    installed_ = true;
}

void Environment::uninstall() {
    if (!installed_) {
        return;
    }
    Environment* expected = this;
    if (!gInstalled.compare_exchange_strong(expected, previous_, std::memory_order_acq_rel)) {
        std::fprintf(stderr, "Environment::uninstall: environments must go in the reverse order they came\n");
        std::abort();
    }
    installed_ = false;
    if (options_.home) {
        if (previousHome_) {
            setenv("ZENTROVA_HOME", previousHome_->c_str(), 1);
        } else {
            unsetenv("ZENTROVA_HOME");
        }
    }
}

std::shared_ptr<Clock> Environment::clock() const {
    std::lock_guard lock(clockMutex_);
    return clock_;
}

void Environment::setClock(std::shared_ptr<Clock> clock) {
    std::lock_guard lock(clockMutex_);
    clock_ = clock ? std::move(clock) : std::make_shared<SystemClock>();
}

DispatchQueue& Environment::globalQueue() {
    std::lock_guard lock(globalMutex_);
    if (!globalQueue_) {
        globalQueue_ = detail::makeConcurrentQueue(
            "com.apple.root.default-qos", std::max<std::size_t>(4, std::thread::hardware_concurrency()));
    }
    return *globalQueue_;
}

void Environment::quiesce() {
    std::unique_ptr<DispatchQueue> pool;
    {
        std::lock_guard lock(globalMutex_);
        pool = std::move(globalQueue_);
    }
    // Finishes what is queued and joins the threads; their last posts land on the loop below.
    pool.reset();
    runLoop_->discardPending();
}

std::shared_ptr<void> Environment::find(const void* key, const std::function<std::shared_ptr<void>()>& make) {
    std::unique_lock lock(registryMutex_);
    for (;;) {
        auto& entry = entries_[key];
        if (entry.object) {
            return entry.object;
        }
        if (!entry.making) {
            break;
        }
        if (entry.maker == std::this_thread::get_id()) {
            std::fprintf(stderr, "Environment: a shared object asked for itself while being made\n");
            std::abort();
        }
        // Another thread is making it; the factory runs without the lock, so this cannot deadlock on
        // a factory that asks for a different shared object.
        made_.wait(lock);
    }
    entries_[key].making = true;
    entries_[key].maker = std::this_thread::get_id();
    lock.unlock();
    std::shared_ptr<void> object = make();
    lock.lock();
    // unordered_map keeps references to its elements valid across insertions.
    auto& entry = entries_[key];
    entry.object = object;
    entry.making = false;
    // Recorded once made: whatever its factory asked for is older and outlives it.
    creationOrder_.push_back(key);
    made_.notify_all();
    return object;
}

void Environment::destroyRegistry() {
    for (;;) {
        std::shared_ptr<void> dying;
        {
            std::lock_guard lock(registryMutex_);
            if (creationOrder_.empty()) {
                entries_.clear();
                return;
            }
            const void* key = creationOrder_.back();
            creationOrder_.pop_back();
            auto it = entries_.find(key);
            if (it != entries_.end()) {
                dying = std::move(it->second.object);
                entries_.erase(it);
            }
        }
        // Without the lock: a destructor may ask for an older shared object, which is still alive.
        dying.reset();
    }
}

std::shared_ptr<void> Environment::findFoundation(Foundation which,
                                                  const std::function<std::shared_ptr<void>()>& make) {
    std::lock_guard lock(foundationMutex_);
    auto& slot = foundation_[static_cast<std::size_t>(which)];
    if (!slot) {
        slot = make();
    }
    return slot;
}

}  // namespace foundation
