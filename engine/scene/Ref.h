#pragma once

#include <memory>
#include <stdexcept>
#include <string>
#include <type_traits>

#include "engine/scene/Object.h"

namespace Engine {

// Thrown when a Ref that is unset, or whose object has been destroyed, is dereferenced.
class MissingReferenceError : public std::logic_error {
public:
    using std::logic_error::logic_error;
};

// A non-owning reference to a world object (the editor-set references of components).
// Reads as null once the object is destroyed; dereferencing a null Ref throws MissingReferenceError,
// which the world logs against the calling component instead of crashing.
template <class T>
class Ref {
public:
    Ref() = default;
    Ref(std::nullptr_t) {}
    Ref(T* object) : _ptr(object) {
        if (object != nullptr) {
            _life = static_cast<const Object*>(object)->LifeToken();
        }
    }
    Ref(T& object) : Ref(&object) {}

    T* Get() const { return _life.expired() ? nullptr : _ptr; }
    explicit operator bool() const { return Get() != nullptr; }
    operator T*() const { return Get(); }

    T* operator->() const { return &Checked(); }
    T& operator*() const { return Checked(); }

    // Hidden friends taking each operand as it comes, so neither the built-in pointer comparison (through
    // operator T*) nor a reversed candidate ties with them under C++20's rewritten comparisons.
    friend bool operator==(const Ref& a, const Ref& b) { return a.Get() == b.Get(); }
    template <class U>
    requires std::is_convertible_v<U*, const T*>
    friend bool operator==(const Ref& a, U* b) { return a.Get() == b; }
    friend bool operator==(const Ref& a, std::nullptr_t) { return a.Get() == nullptr; }

private:
    T& Checked() const {
        T* p = Get();
        if (p == nullptr) {
            throw MissingReferenceError(_ptr == nullptr ? "reference is not set"
                                                        : "referenced object has been destroyed");
        }
        return *p;
    }

    T* _ptr = nullptr;
    std::weak_ptr<const void> _life;
};

}  // namespace Engine
