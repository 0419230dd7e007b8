#pragma once
// A scene object: name, tag, active flag, parent and children, a transform and
// components. Objects are owned by their scene; destroy is deferred to the end
// of the frame, and handles (Ref) read empty afterwards.
#include <memory>
#include <string>
#include <type_traits>
#include <vector>

#include "platform/core/Component.hpp"
#include "platform/core/Ref.hpp"
#include "platform/core/Transform.hpp"

namespace skyramp {

class Scene;

class Object {
 public:
  Object(Scene& scene, std::string name);
  Object(const Object&) = delete;
  Object& operator=(const Object&) = delete;
  ~Object();

  const std::string& name() const { return name_; }
  void SetName(std::string n) { name_ = std::move(n); }
  const std::string& tag() const { return tag_; }
  void SetTag(std::string t) { tag_ = std::move(t); }
  bool CompareTag(std::string_view t) const { return tag_ == t; }

  bool activeSelf() const { return activeSelf_; }
  bool activeInHierarchy() const { return activeInHierarchy_; }
  void SetActive(bool on);

  Transform& transform() { return transform_; }
  const Transform& transform() const { return transform_; }

  Object* parent() const { return parent_; }
  const std::vector<Object*>& children() const { return children_; }
  Object* child(std::size_t i) const { return i < children_.size() ? children_[i] : nullptr; }
  // Creates a child object in the same scene.
  Object& CreateChild(std::string name);
  // Re-parents within the same scene (nullptr makes it a root).
  void SetParent(Object* newParent, bool keepWorldPose = false);
  // Finds a descendant by name (depth-first), or by a path "A/B/C" relative to
  // this object in which every segment is a direct child.
  Object* FindChild(std::string_view pathOrName) const;
  Object* FindPath(std::string_view path) const;
  // Object path from the scene root, "Canvas/MainMenu/Start".
  std::string path() const;

  Scene& scene() const { return *scene_; }

  template <typename T, typename... Args>
  T& AddComponent(Args&&... args) {
    static_assert(std::is_base_of_v<Component, T>);
    auto c = std::make_unique<T>(std::forward<Args>(args)...);
    T& ref = *c;
    Attach(std::move(c));
    return ref;
  }
  template <typename T>
  T* GetComponent() const {
    for (auto& c : components_)
      if (auto* t = dynamic_cast<T*>(c.get()); t && !c->destroyed()) return t;
    return nullptr;
  }
  template <typename T>
  T* GetComponentInChildren(bool includeInactive = false) const {
    if (auto* t = GetComponent<T>()) return t;
    for (Object* ch : children_) {
      if (!includeInactive && !ch->activeSelf()) continue;
      if (auto* t = ch->GetComponentInChildren<T>(includeInactive)) return t;
    }
    return nullptr;
  }
  template <typename T>
  void GetComponentsInChildren(std::vector<T*>& out, bool includeInactive = false) const {
    for (auto& c : components_)
      if (auto* t = dynamic_cast<T*>(c.get()); t && !c->destroyed()) out.push_back(t);
    for (Object* ch : children_)
      if (includeInactive || ch->activeSelf()) ch->GetComponentsInChildren<T>(out, includeInactive);
  }
  template <typename T>
  T* GetComponentInParent() const {
    for (const Object* o = this; o; o = o->parent_)
      if (auto* t = o->GetComponent<T>()) return t;
    return nullptr;
  }
  const std::vector<std::unique_ptr<Component>>& components() const { return components_; }

  // Deferred to the end of the frame; children go with it.
  static void Destroy(Object* obj);
  static void Destroy(Component* c);
  bool destroyed() const { return !token_->alive; }
  bool pendingDestroy() const { return pendingDestroy_; }

  const std::shared_ptr<LifeToken>& lifeToken() const { return token_; }

  // Engine internals.
  bool live() const { return live_; }
  void MakeLive();               // delivers Awake/OnEnable held back during a build
  void DestroyNow();             // OnDisable/OnDestroy, then the token dies
  void MoveToScene(Scene& target);

 private:
  void Attach(std::unique_ptr<Component> c);
  void PropagateActive(bool parentActive);
  template <typename F>
  void ForEachChildSnapshot(F&& visit);
  void OnBecameActive();
  void OnBecameInactive();

  Scene* scene_;
  std::string name_;
  std::string tag_ = "Untagged";
  bool activeSelf_ = true;
  bool activeInHierarchy_ = true;
  bool live_ = false;
  bool pendingDestroy_ = false;
  Transform transform_;
  Object* parent_ = nullptr;
  std::vector<Object*> children_;
  std::vector<std::unique_ptr<Component>> components_;
  std::shared_ptr<LifeToken> token_ = std::make_shared<LifeToken>();

  friend class Scene;
};

}  // namespace skyramp
