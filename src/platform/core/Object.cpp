/*
 * Keeps the object tree, the active state and the component hooks in step. Each object caches
 * whether it is active in the hierarchy; a change of its own flag or of its parent is pushed down
 * by PropagateActive, which runs the hooks on the way. Hooks are held back until MakeLive has
 * marked the object live. Scenes own the objects, so parent and child links are plain pointers.
 */
#include "platform/core/Object.hpp"

#include <algorithm>
#include <array>

#include "platform/core/Engine.hpp"
#include "platform/core/Log.hpp"
#include "platform/core/Scene.hpp"

namespace skyramp {

Object::Object(Scene& scene, std::string name) : scene_(&scene), name_(std::move(name)), transform_(*this) {}

Object::~Object() { token_->alive = false; }

Object& Object::CreateChild(std::string name) { return scene_->CreateObject(std::move(name), this); }

void Object::Attach(std::unique_ptr<Component> c) {
  c->object_ = this;
  Component& ref = *c;
  components_.push_back(std::move(c));
  if (live_ && Engine::Exists()) {
    Engine::Get().Register(ref);
    if (activeInHierarchy_) {
      ComponentAccess::Awake(ref);
      // Awake may have disabled or destroyed the component, so both are checked after it has run.
      if (ref.enabled() && !ref.destroyed()) ComponentAccess::Enable(ref);
    }
  }
}

void Object::SetActive(bool on) {
  if (activeSelf_ == on) return;
  activeSelf_ = on;
  PropagateActive(parent_ ? parent_->activeInHierarchy_ : true);
}

template <typename F>
void Object::ForEachChildSnapshot(F&& visit) {
  // A snapshot, as a hook may create or re-parent children; on the stack for
  // the usual handful, so switching an object on or off allocates nothing.
  constexpr std::size_t kInline = 16;
  const std::size_t n = children_.size();
  if (n <= kInline) {
    std::array<Object*, kInline> kids{};
    std::copy(children_.begin(), children_.end(), kids.begin());
    // Children that an earlier visit moved away or destroyed no longer point here and are skipped.
    for (std::size_t i = 0; i < n; ++i)
      if (kids[i]->parent_ == this) visit(*kids[i]);
  } else {
    const auto kids = children_;
    for (Object* ch : kids)
      if (ch->parent_ == this) visit(*ch);
  }
}

void Object::PropagateActive(bool parentActive) {
  const bool now = parentActive && activeSelf_;
  // An unchanged result ends the walk, since the levels below depend on it: a child whose own flag
  // is off stays off when its parent switches on.
  if (now == activeInHierarchy_) return;
  activeInHierarchy_ = now;
  if (now) {
    // A parent is enabled before its children and disabled after them. The flag is read again for
    // each child, as a hook may have switched this object off meanwhile.
    OnBecameActive();
    ForEachChildSnapshot([this](Object& ch) { ch.PropagateActive(activeInHierarchy_); });
  } else {
    ForEachChildSnapshot([](Object& ch) { ch.PropagateActive(false); });
    OnBecameInactive();
  }
}

void Object::OnBecameActive() {
  if (!live_ || destroyed()) return;
  // Index loop: Awake may add components.
  for (std::size_t i = 0; i < components_.size() && activeInHierarchy_; ++i) {
    Component& c = *components_[i];
    if (c.destroyed()) continue;
    ComponentAccess::Awake(c);
    if (c.enabled() && activeInHierarchy_) ComponentAccess::Enable(c);
  }
}

void Object::OnBecameInactive() {
  if (!live_) return;
  for (std::size_t i = 0; i < components_.size(); ++i) {
    Component& c = *components_[i];
    ComponentAccess::Disable(c);
    c.StopAllSequences();
  }
}

void Object::MakeLive() {
  if (live_) return;
  // Set even when the object is inactive, so that a later activation runs the hooks.
  live_ = true;
  if (Engine::Exists())
    for (auto& c : components_) Engine::Get().Register(*c);
  if (activeInHierarchy_) OnBecameActive();
  const auto kids = children_;
  for (Object* ch : kids) ch->MakeLive();
}

void Object::SetParent(Object* newParent, bool keepWorldPose) {
  if (newParent == parent_ || newParent == this) return;
  // Walking up from the new parent finds a loop before any link changes; a loop would make the
  // walks through the tree endless.
  for (Object* p = newParent; p; p = p->parent_)
    if (p == this) {
      log::Warn("'{}' cannot become a child of its own descendant", name_);
      return;
    }
  if (newParent && &newParent->scene() != scene_) {
    log::Warn("'{}' cannot be parented across scenes", name_);
    return;
  }
  // Read before the links change, as the new parent would alter the result; only position and
  // rotation are put back.
  const glm::vec3 wp = transform_.position();
  const glm::quat wr = transform_.rotation();
  if (parent_) {
    std::erase(parent_->children_, this);
  } else {
    scene_->RemoveRoot(this);
  }
  parent_ = newParent;
  if (parent_) {
    parent_->children_.push_back(this);
  } else {
    scene_->AddRoot(this);
  }
  if (keepWorldPose) transform_.SetPositionAndRotation(wp, wr);
  PropagateActive(parent_ ? parent_->activeInHierarchy_ : true);
}

Object* Object::FindPath(std::string_view path) const {
  if (path.empty()) return nullptr;
  const auto slash = path.find('/');
  const std::string_view head = path.substr(0, slash);
  for (Object* ch : children_) {
    if (ch->name_ != head || ch->destroyed()) continue;
    if (slash == std::string_view::npos) return ch;
    // For "A/B" the head is "A" and the rest "B"; if one child named "A" has no "B", the next
    // child of that name is tried.
    if (Object* f = ch->FindPath(path.substr(slash + 1))) return f;
  }
  return nullptr;
}

Object* Object::FindChild(std::string_view pathOrName) const {
  if (pathOrName.empty()) return nullptr;
  if (pathOrName.find('/') != std::string_view::npos) return FindPath(pathOrName);
  for (Object* ch : children_)
    if (ch->name_ == pathOrName && !ch->destroyed()) return ch;
  // The direct children were all compared first, so a near match wins over a deeper one under an
  // earlier sibling.
  for (Object* ch : children_)
    if (Object* f = ch->FindChild(pathOrName)) return f;
  return nullptr;
}

std::string Object::path() const {
  std::string p = name_;
  for (const Object* o = parent_; o; o = o->parent_) p = o->name_ + "/" + p;
  return p;
}

void Object::Destroy(Object* obj) {
  if (!obj || obj->destroyed() || obj->pendingDestroy_) return;
  obj->pendingDestroy_ = true;
  if (Engine::Exists()) {
    Engine::Get().QueueDestroy(*obj);
  } else {
    obj->DestroyNow();
  }
}

void Object::Destroy(Component* c) {
  if (!c || c->destroyed()) return;
  if (Engine::Exists()) {
    Engine::Get().QueueDestroy(*c);
  } else {
    ComponentAccess::Destroy(*c);
  }
}

void Object::DestroyNow() {
  if (destroyed()) return;
  // A copy, because each child erases itself from children_ as it goes.
  const auto kids = children_;
  for (Object* ch : kids) ch->DestroyNow();
  if (live_)
    for (auto& c : components_) ComponentAccess::Destroy(*c);
  // Handles to this object keep working during the hooks above and read empty from here on; the
  // memory itself remains until the scene drops it.
  token_->alive = false;
  if (parent_) {
    std::erase(parent_->children_, this);
    parent_ = nullptr;
  } else {
    scene_->RemoveRoot(this);
  }
}

void Object::MoveToScene(Scene& target) {
  if (&target == scene_) return;
  if (parent_) {
    log::Warn("only root objects move between scenes ('{}')", name_);
    return;
  }
  Scene& from = *scene_;
  // The whole subtree is listed before ownership moves. Objects keep their addresses, so the links
  // between them hold and only the top one changes root lists.
  std::vector<Object*> subtree;
  std::vector<Object*> stack{this};
  while (!stack.empty()) {
    Object* o = stack.back();
    stack.pop_back();
    subtree.push_back(o);
    for (Object* ch : o->children_) stack.push_back(ch);
  }
  from.RemoveRoot(this);
  for (Object* o : subtree) {
    target.Adopt(from.Release(o));
    o->scene_ = &target;
  }
  target.AddRoot(this);
}

}  // namespace skyramp
