#pragma once

#include <new>
#include <utility>

namespace foundation {

// Holds a T that is built on first use and never destroyed, for the one object that must outlive
// every other static: the process environment, which background threads may still reach while the
// process exits. Nothing else in the code base is immortal; writing it here makes that visible.
template <typename T>
class NoDestructor {
public:
    template <typename... Args>
    explicit NoDestructor(Args&&... args) {
        new (storage_) T(std::forward<Args>(args)...);
    }
    ~NoDestructor() = default;
    NoDestructor(const NoDestructor&) = delete;
    NoDestructor& operator=(const NoDestructor&) = delete;

    T& operator*() { return *get(); }
    T* operator->() { return get(); }
    T* get() { return std::launder(reinterpret_cast<T*>(storage_)); }

private:
    alignas(T) unsigned char storage_[sizeof(T)];
};

}  // namespace foundation
