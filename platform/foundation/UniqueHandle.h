#pragma once

#include <utility>

namespace foundation {

// Owns one C library handle (CURL*, sqlite3*, EVP_CIPHER_CTX*, cairo_t*, ...) and frees it with
// Deleter when it goes out of scope. Move-only, so a handle has exactly one owner; an empty handle
// (nullptr) is never passed to the deleter.
//
//   using CipherContext = UniqueHandle<EVP_CIPHER_CTX, HandleDeleter<EVP_CIPHER_CTX_free>>;
//   CipherContext context(EVP_CIPHER_CTX_new());
//
// Not thread safe by itself: it is as shareable as the raw handle it holds.
template <typename T, typename Deleter>
class UniqueHandle {
public:
    UniqueHandle() = default;
    explicit UniqueHandle(T* handle) noexcept : handle_(handle) {}
    UniqueHandle(T* handle, Deleter deleter) noexcept : handle_(handle), deleter_(std::move(deleter)) {}

    UniqueHandle(const UniqueHandle&) = delete;
    UniqueHandle& operator=(const UniqueHandle&) = delete;

    UniqueHandle(UniqueHandle&& other) noexcept
        : handle_(std::exchange(other.handle_, nullptr)), deleter_(std::move(other.deleter_)) {}

    UniqueHandle& operator=(UniqueHandle&& other) noexcept {
        if (this != &other) {
            reset(std::exchange(other.handle_, nullptr));
            deleter_ = std::move(other.deleter_);
        }
        return *this;
    }

    ~UniqueHandle() { reset(); }

    [[nodiscard]] T* get() const noexcept { return handle_; }
    explicit operator bool() const noexcept { return handle_ != nullptr; }

    // Frees the current handle (if any) and takes ownership of `handle`.
    void reset(T* handle = nullptr) noexcept {
        T* old = std::exchange(handle_, handle);
        if (old != nullptr) {
            deleter_(old);
        }
    }

    // Gives the handle back to the caller, who must free it.
    [[nodiscard]] T* release() noexcept { return std::exchange(handle_, nullptr); }

    void swap(UniqueHandle& other) noexcept {
        using std::swap;
        swap(handle_, other.handle_);
        swap(deleter_, other.deleter_);
    }

private:
    T* handle_ = nullptr;
    [[no_unique_address]] Deleter deleter_{};
};

// A stateless deleter calling a C library's free function: HandleDeleter<sqlite3_finalize>.
// The function's result, if any, is ignored.
template <auto FreeFunction>
struct HandleDeleter {
    template <typename T>
    void operator()(T* handle) const noexcept {
        FreeFunction(handle);
    }
};

}  // namespace foundation
