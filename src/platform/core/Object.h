// Base of everything that lives in a scene, and handles that notice when their target is gone.
#pragma once

#include <cassert>
#include <cstddef>
#include <memory>

namespace Platform {

struct LifeToken {
    bool alive = true;
};

class Object {
public:
    Object() : life_(std::make_shared<LifeToken>()) {}
    virtual ~Object() { life_->alive = false; }
    Object(const Object&) = delete;
    Object& operator=(const Object&) = delete;

    const std::shared_ptr<LifeToken>& Life() const { return life_; }

private:
    std::shared_ptr<LifeToken> life_;
};

// A reference that reports when its object has been destroyed instead of dangling.
template <class T>
class Handle {
public:
    Handle() = default;
    Handle(std::nullptr_t) {}                                  // NOLINT
    Handle(T* p) : life_(p ? p->Life() : nullptr), ptr_(p) {}  // NOLINT: handles stand in for pointers

    T* Get() const { return life_ && life_->alive ? ptr_ : nullptr; }
    T* operator->() const {
        assert(Get() && "handle to a destroyed object");
        return ptr_;
    }
    T& operator*() const { return *operator->(); }
    explicit operator bool() const { return Get() != nullptr; }
    // True when it once pointed at an object that no longer exists.
    bool IsDestroyed() const { return ptr_ != nullptr && !(life_ && life_->alive); }
    void Reset() {
        life_.reset();
        ptr_ = nullptr;
    }
    bool operator==(const Handle& o) const { return Get() == o.Get(); }
    bool operator==(const T* p) const { return Get() == p; }

private:
    std::shared_ptr<LifeToken> life_;
    T* ptr_ = nullptr;
};

}  // namespace Platform
