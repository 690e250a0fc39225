#pragma once

#include <memory>

namespace rr {

// Base of everything a scene holds (scene objects and components). Its life token expires
// when the engine really destroys it, which is what weak handles watch.
class Object {
public:
    Object() : token_(std::make_shared<char>(0)) {}
    virtual ~Object() = default;
    Object(const Object&) = delete;
    Object& operator=(const Object&) = delete;

    std::weak_ptr<char> LifeToken() const { return token_; }

protected:
    void ExpireLifeToken() { token_.reset(); }

private:
    std::shared_ptr<char> token_;
};

// A reference that reads as absent once its target has been destroyed.
template <class T>
class Weak {
public:
    Weak() = default;
    Weak(T* target) : ptr_(target) {  // NOLINT: converting on purpose, like a raw pointer
        if (target) token_ = target->LifeToken();
    }

    T* Get() const { return (ptr_ && !token_.expired()) ? ptr_ : nullptr; }
    T* operator->() const { return Get(); }
    T& operator*() const { return *Get(); }
    explicit operator bool() const { return Get() != nullptr; }
    bool operator==(const T* other) const { return Get() == other; }
    void Reset() { *this = Weak(); }

private:
    T* ptr_ = nullptr;
    std::weak_ptr<char> token_;
};

}  // namespace rr
