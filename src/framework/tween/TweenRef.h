// Intrusive reference-counted pointer to a tween case.
//
// Cases are shared between the engine (which holds one reference while a case is registered) and the
// game (which keeps cases after they finished and asks ExistsAndActive/KillActive later). A finished case
// therefore never dangles: it is deleted when the last reference goes. The count lives in the case, so
// taking and dropping references costs no allocation and the engine's per-frame pass touches none.
// Main thread only: the count is not atomic.
#pragma once

#include <cstddef>
#include <type_traits>
#include <utility>

namespace Tallowick {

class TweenRefCounted {
protected:
    TweenRefCounted() = default;
    virtual ~TweenRefCounted() = default;

private:
    template <class>
    friend class TweenRef;
    int refCount_ = 0;
};

template <class T>
class TweenRef {
public:
    TweenRef() = default;
    TweenRef(std::nullptr_t) {}  // NOLINT: null reads like a null pointer
    // Explicit, so that a bare pointer never turns into a temporary owner by accident.
    explicit TweenRef(T* p) : ptr_(p) { Acquire(); }
    TweenRef(const TweenRef& o) : ptr_(o.ptr_) { Acquire(); }
    TweenRef(TweenRef&& o) noexcept : ptr_(std::exchange(o.ptr_, nullptr)) {}
    template <class U, class = std::enable_if_t<std::is_convertible_v<U*, T*>>>
    TweenRef(const TweenRef<U>& o) : ptr_(o.Get()) {  // NOLINT: derived to base like raw pointers
        Acquire();
    }
    template <class U, class = std::enable_if_t<std::is_convertible_v<U*, T*>>>
    TweenRef(TweenRef<U>&& o) noexcept : ptr_(o.Detach()) {}  // NOLINT
    ~TweenRef() { Release(); }

    TweenRef& operator=(TweenRef o) noexcept {
        std::swap(ptr_, o.ptr_);
        return *this;
    }
    TweenRef& operator=(std::nullptr_t) {
        Reset();
        return *this;
    }

    T* Get() const { return ptr_; }
    T* operator->() const { return ptr_; }
    T& operator*() const { return *ptr_; }
    explicit operator bool() const { return ptr_ != nullptr; }
    void Reset() {
        Release();
        ptr_ = nullptr;
    }
    // Gives up ownership without touching the count; Adopt takes such a pointer back.
    T* Detach() { return std::exchange(ptr_, nullptr); }
    static TweenRef Adopt(T* p) {
        TweenRef r;
        r.ptr_ = p;
        return r;
    }

    template <class U>
    bool operator==(const TweenRef<U>& o) const {
        return ptr_ == o.Get();
    }
    bool operator==(std::nullptr_t) const { return ptr_ == nullptr; }
    bool operator==(const T* p) const { return ptr_ == p; }

private:
    void Acquire() {
        if (ptr_) ++static_cast<TweenRefCounted*>(ptr_)->refCount_;
    }
    void Release() {
        if (ptr_ && --static_cast<TweenRefCounted*>(ptr_)->refCount_ == 0) delete ptr_;
    }
    T* ptr_ = nullptr;
};

// The way to make a case: it is owned from the first moment, so chained setters cannot free it.
template <class T, class... Args>
TweenRef<T> MakeTween(Args&&... args) {
    return TweenRef<T>(new T(std::forward<Args>(args)...));
}

}  // namespace Tallowick
