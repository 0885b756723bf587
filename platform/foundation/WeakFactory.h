#pragma once

#include <memory>
#include <utility>

namespace foundation {

template <typename T>
class WeakFactory;

// A pointer to an object that turns null once the object is destroyed (or its factory invalidated
// its pointers). Handed out by the object's WeakFactory; see there for the thread rules.
template <typename T>
class WeakPtr {
public:
    WeakPtr() = default;

    [[nodiscard]] T* get() const { return alive_.expired() ? nullptr : object_; }
    explicit operator bool() const { return get() != nullptr; }
    T* operator->() const { return get(); }
    T& operator*() const { return *get(); }
    void reset() {
        alive_.reset();
        object_ = nullptr;
    }

private:
    friend class WeakFactory<T>;
    WeakPtr(std::weak_ptr<void> alive, T* object) : alive_(std::move(alive)), object_(object) {}

    std::weak_ptr<void> alive_;
    T* object_ = nullptr;
};

// Weak pointers for an object that is not shared-owned (a singleton, a member, a stack object), the
// way Chromium's WeakPtrFactory works: closures that may run after the call returns (run-loop posts,
// dispatch async/after, timers, URL session completions) capture a WeakPtr, or are wrapped by
// bind(), and do nothing once the owner is gone. A shared-owned class uses weak_from_this() instead.
//
// Declare the factory as the owner's LAST member, so it is destroyed first and no closure can reach
// the owner while its other members are being torn down.
//
// Threads: the factory and its owner live on one thread (usually main). A WeakPtr may be copied and
// carried through other threads, but it may only be tested and dereferenced on the owner's thread,
// because only there can the owner not die between the test and the use. So a completion that
// arrives on a background queue hops to the owner's thread first and tests the pointer there.
template <typename T>
class WeakFactory {
public:
    explicit WeakFactory(T* owner) : owner_(owner) {}
    ~WeakFactory() { invalidateWeakPtrs(); }
    WeakFactory(const WeakFactory&) = delete;
    WeakFactory& operator=(const WeakFactory&) = delete;

    [[nodiscard]] WeakPtr<T> getWeakPtr() {
        if (!alive_) {
            alive_ = std::make_shared<char>(0);
        }
        return WeakPtr<T>(alive_, owner_);
    }

    // Turns every pointer handed out so far null; later ones work again. Owner's thread only.
    void invalidateWeakPtrs() { alive_.reset(); }

    // Wraps a closure (which may capture `this`) so that calling it does nothing once the owner is
    // gone. The closure returns nothing; call the wrapper on the owner's thread only.
    template <typename F>
    [[nodiscard]] auto bind(F&& closure) {
        return [weak = getWeakPtr(), closure = std::forward<F>(closure)](auto&&... args) mutable {
            if (weak) {
                closure(std::forward<decltype(args)>(args)...);
            }
        };
    }

private:
    T* const owner_;
    std::shared_ptr<void> alive_;
};

}  // namespace foundation
