#pragma once

#include <cstddef>
#include <memory>
#include <type_traits>

#include "platform/device/Assert.h"
#include "platform/object/Object.h"

namespace Engine {

/// A handle to a node or component that reads as null once the object is destroyed.
/// Resolve it on every use; never keep the raw pointer across frames.
template <class T>
class Ref {
public:
    Ref() = default;
    Ref(std::nullptr_t) {}
    Ref(T* object) : ptr_(object), life_(object ? object->Life() : nullptr) {}
    Ref(T& object) : Ref(&object) {}

    template <class U, class = std::enable_if_t<std::is_convertible_v<U*, T*>>>
    Ref(const Ref<U>& other) : ptr_(other.RawPointer()), life_(other.Token()) {}

    /// The object, or null when it was never set or has been destroyed.
    T* Get() const { return (life_ && life_->alive) ? ptr_ : nullptr; }
    T* operator->() const {
        T* object = Get();
        JELLY_ASSERT(object, "dereferencing a destroyed or empty Ref");
        return object;
    }
    T& operator*() const { return *operator->(); }
    explicit operator bool() const { return Get() != nullptr; }

    /// True when something was assigned, alive or not (a configuration check, not a liveness test).
    bool IsAssigned() const { return ptr_ != nullptr; }
    void Reset() {
        ptr_ = nullptr;
        life_.reset();
    }

    friend bool operator==(const Ref& a, std::nullptr_t) { return a.Get() == nullptr; }
    friend bool operator==(const Ref& a, const Ref& b) { return a.Get() == b.Get(); }
    friend bool operator==(const Ref& a, const T* b) { return a.Get() == b; }

    // For conversions between handle types; not for game code.
    T* RawPointer() const { return ptr_; }
    const std::shared_ptr<LifeToken>& Token() const { return life_; }

private:
    T* ptr_ = nullptr;
    std::shared_ptr<LifeToken> life_;
};

/// A handle of a derived type when the object is one, else an empty handle.
template <class To, class From>
Ref<To> RefCast(const Ref<From>& from) {
    return Ref<To>(dynamic_cast<To*>(from.Get()));
}

}  // namespace Engine
