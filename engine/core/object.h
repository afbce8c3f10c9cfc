#pragma once
// Lifetime of engine objects. Game objects and components are owned by the scene hierarchy
// and deleted at the end of the pass in which they were destroyed; code that keeps a pointer
// across frames holds a Ref, which reads as null once its target is gone.
#include <memory>

namespace engine::core {

class Object {
  public:
    Object() : alive_(std::make_shared<char>(0)) {}
    virtual ~Object() = default;
    Object(const Object&) = delete;
    Object& operator=(const Object&) = delete;

    std::weak_ptr<char> LifetimeToken() const { return alive_; }

  private:
    std::shared_ptr<char> alive_;
};

template <class T>
class Ref {
  public:
    Ref() = default;
    Ref(T* target) : target_(target) {  // NOLINT: implicit by design, like a pointer
        if (target) token_ = target->LifetimeToken();
    }
    T* get() const { return token_.expired() ? nullptr : target_; }
    T* operator->() const { return get(); }
    T& operator*() const { return *get(); }
    explicit operator bool() const { return get() != nullptr; }
    bool operator==(const Ref& o) const { return get() == o.get(); }
    bool operator==(const T* o) const { return get() == o; }

  private:
    T* target_ = nullptr;
    std::weak_ptr<char> token_;
};

}  // namespace engine::core
