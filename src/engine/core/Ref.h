#pragma once

#include <memory>
#include <type_traits>

namespace engine {

/// Base of everything that a `Ref` can point at: objects and components.
/// Its life token expires when the runtime destroys it, before the memory is freed.
class Trackable {
public:
    Trackable() : token_(std::make_shared<char>('\0')) {}
    Trackable(const Trackable&) = delete;
    Trackable& operator=(const Trackable&) = delete;
    virtual ~Trackable() = default;

    std::weak_ptr<const void> LifeToken() const { return token_; }
    /// False once the runtime has destroyed this (or is in the middle of it).
    bool alive() const { return token_ != nullptr; }

protected:
    void ExpireToken() { token_.reset(); }

private:
    std::shared_ptr<const char> token_;
};

/// A non-owning handle that reads as none once its target is destroyed.
template <class T>
class Ref {
public:
    Ref() = default;
    Ref(std::nullptr_t) {}
    Ref(T* target) : target_(target) {
        if (target)
            token_ = static_cast<const Trackable*>(target)->LifeToken();
    }
    template <class U>
    requires std::is_convertible_v<U*, T*> Ref(const Ref<U>& other) : Ref(other.get()) {}

    /// The target, or nullptr once it is destroyed.
    T* get() const { return (target_ && !token_.expired()) ? target_ : nullptr; }
    T* operator->() const { return get(); }
    T& operator*() const { return *get(); }
    explicit operator bool() const { return get() != nullptr; }
    bool operator==(const Ref& other) const { return get() == other.get(); }
    bool operator==(std::nullptr_t) const { return get() == nullptr; }
    bool operator==(const T* other) const { return get() == other; }
    void Reset() {
        target_ = nullptr;
        token_.reset();
    }

private:
    T* target_ = nullptr;
    std::weak_ptr<const void> token_;
};

/// A handle of another type to the same target, none when the target is not a `U`.
template <class U, class T>
Ref<U> RefCast(const Ref<T>& ref) {
    return Ref<U>(dynamic_cast<U*>(ref.get()));
}

}  // namespace engine
