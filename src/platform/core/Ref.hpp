#pragma once
// Weak handles to objects and components. A handle reads empty once its target
// is destroyed, but keeps the class the target had, because the menu manager
// compares classes of screens whose scene is gone.
#include <memory>
#include <typeindex>
#include <typeinfo>

namespace skyramp {

// Shared by a target and every handle to it; the target resets it on destroy.
struct LifeToken {
  bool alive = true;
};

template <typename T>
class Ref {
 public:
  Ref() = default;
  Ref(std::nullptr_t) {}  // NOLINT(google-explicit-constructor)
  // Implicit from a live pointer, like assigning a scene reference.
  Ref(T* target)  // NOLINT(google-explicit-constructor)
  {
    if (target) {
      ptr_ = target;
      token_ = target->lifeToken();
      type_ = std::type_index(typeid(*target));
    }
  }
  template <typename U>
    requires std::is_convertible_v<U*, T*>
  Ref(const Ref<U>& other)  // NOLINT(google-explicit-constructor)
      : ptr_(other.rawUnchecked()), token_(other.token()), type_(other.type()) {}

  // An empty handle that still names a class: a sample screen from a scene
  // that is not loaded, for lists compared by class.
  template <typename U>
    requires std::is_convertible_v<U*, T*>
  static Ref Sample() {
    Ref r;
    r.type_ = std::type_index(typeid(U));
    return r;
  }

  T* get() const { return alive() ? ptr_ : nullptr; }
  T* operator->() const { return get(); }
  T& operator*() const { return *get(); }
  explicit operator bool() const { return alive(); }
  bool alive() const {
    auto t = token_.lock();
    return t && t->alive;
  }
  // The dynamic class of the target when the handle was made; stays after destroy.
  std::type_index type() const { return type_; }
  bool hasType() const { return type_ != std::type_index(typeid(void)); }
  void reset() { *this = Ref(); }

  bool operator==(const Ref& o) const { return get() == o.get(); }
  bool operator==(const T* p) const { return get() == p; }

  // For conversions between handle types only.
  T* rawUnchecked() const { return ptr_; }
  std::weak_ptr<LifeToken> token() const { return token_; }

 private:
  T* ptr_ = nullptr;
  std::weak_ptr<LifeToken> token_;
  std::type_index type_ = std::type_index(typeid(void));
};

}  // namespace skyramp
