#pragma once
// Behaviour attached to an object. Lifecycle, in the order the engine calls it:
//   Awake      once, the first time the object is active in the hierarchy
//   OnEnable   each time the component becomes active and enabled
//   Start      once, before its first Update
//   Update / LateUpdate every frame while active and enabled
//   OnDisable  each time it stops being active and enabled
//   OnDestroy  once, when the object or component is destroyed
// Physics contacts arrive through OnTriggerEnter / OnCollisionEnter, during the
// fixed ticks at the start of the frame.
#include <functional>
#include <memory>
#include <string>
#include <string_view>

#include "platform/core/Ref.hpp"
#include "platform/core/Sequence.hpp"

namespace skyramp {

class Object;
class Transform;

// What a physics contact reports about the other party.
struct Contact {
  Object* other = nullptr;   // valid during the callback only
  std::string_view tag;      // the other object's tag
  bool otherIsTrigger = false;
};

class Component {
 public:
  Component() = default;
  Component(const Component&) = delete;
  Component& operator=(const Component&) = delete;
  virtual ~Component();

  Object& gameObject() const { return *object_; }
  Transform& transform() const;
  const std::string& tag() const;

  bool enabled() const { return enabled_; }
  void SetEnabled(bool on);
  // Enabled and its object active in the hierarchy.
  bool isActiveAndEnabled() const;

  // Timed sequences, stopped when the object is deactivated or destroyed.
  SequenceHandle StartSequence(Sequence seq);
  void StopSequence(const SequenceHandle& h);
  void StopAllSequences();

  // Delayed calls by name on game (scaled) time.
  void Invoke(const std::string& name, float delay, std::function<void()> fn);
  void InvokeRepeating(const std::string& name, float delay, float rate, std::function<void()> fn);
  void CancelInvoke(const std::string& name);
  void CancelInvoke();
  bool IsInvoking(const std::string& name) const;

  const std::shared_ptr<LifeToken>& lifeToken() const { return token_; }
  bool destroyed() const { return !token_->alive; }

 protected:
  virtual void Awake() {}
  virtual void OnEnable() {}
  virtual void Start() {}
  virtual void Update() {}
  virtual void LateUpdate() {}
  virtual void OnDisable() {}
  virtual void OnDestroy() {}
  virtual void OnTriggerEnter(const Contact&) {}
  virtual void OnTriggerExit(const Contact&) {}
  virtual void OnCollisionEnter(const Contact&) {}

  // Whether the engine should call Update / LateUpdate at all; lets plain data
  // components stay out of the per-frame lists.
  virtual bool wantsUpdate() const { return true; }
  virtual bool wantsLateUpdate() const { return false; }

 private:
  friend class Object;
  friend class Engine;
  friend class ComponentAccess;

  Object* object_ = nullptr;
  std::shared_ptr<LifeToken> token_ = std::make_shared<LifeToken>();
  bool enabled_ = true;
  bool awoken_ = false;
  bool started_ = false;
  bool enabledCalled_ = false;  // OnEnable delivered without a matching OnDisable
  bool registered_ = false;     // in the engine's frame lists
};

// Engine-internal access to the protected hooks (used by Object, Engine, physics).
class ComponentAccess {
 public:
  static void Awake(Component& c);
  static void Start(Component& c);
  static void Update(Component& c);
  static void LateUpdate(Component& c);
  static void Enable(Component& c);
  static void Disable(Component& c);
  static void Destroy(Component& c);
  static void TriggerEnter(Component& c, const Contact& k);
  static void TriggerExit(Component& c, const Contact& k);
  static void CollisionEnter(Component& c, const Contact& k);
  static bool WantsUpdate(const Component& c) { return c.wantsUpdate(); }
  static bool WantsLateUpdate(const Component& c) { return c.wantsLateUpdate(); }
  static bool Started(const Component& c) { return c.started_; }
};

}  // namespace skyramp
