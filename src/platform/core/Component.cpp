/*
 * Carries a component through its lifecycle and ties its timed work to the running engine.
 * ComponentAccess delivers the hooks and keeps the flags that make Awake and Start run once and
 * pair OnEnable with OnDisable. Sequences and delayed calls live in the engine's schedulers, keyed
 * by the component's address, and the shared life token tells outside holders when that address
 * has died.
 */
#include "platform/core/Component.hpp"

#include <exception>

#include "platform/core/Engine.hpp"
#include "platform/core/Log.hpp"
#include "platform/core/Object.hpp"

namespace skyramp {

// Holders of the token can outlive the component, so it is marked dead even when Destroy never
// ran.
Component::~Component() { token_->alive = false; }

Transform& Component::transform() const { return object_->transform(); }
const std::string& Component::tag() const { return object_->tag(); }

bool Component::isActiveAndEnabled() const {
  return enabled_ && object_ && object_->activeInHierarchy() && !destroyed();
}

// The flag is stored even while the object is inactive, but the hook fires at once only on a live,
// active object.
void Component::SetEnabled(bool on) {
  if (enabled_ == on) return;
  enabled_ = on;
  if (!object_ || !object_->live() || !object_->activeInHierarchy() || destroyed()) return;
  if (on) {
    ComponentAccess::Enable(*this);
  } else {
    ComponentAccess::Disable(*this);
  }
}

SequenceHandle Component::StartSequence(Sequence seq) {
  if (!Engine::Exists()) return {};
  if (!object_ || !object_->activeInHierarchy() || destroyed()) {
    log::Warn("sequence not started: '{}' is inactive", object_ ? object_->name() : "?");
    return {};
  }
  return Engine::Get().sequences().Start(this, std::move(seq));
}

void Component::StopSequence(const SequenceHandle& h) {
  if (Engine::Exists()) Engine::Get().sequences().Stop(h);
}

void Component::StopAllSequences() {
  if (Engine::Exists()) Engine::Get().sequences().StopAllOf(this);
}

void Component::Invoke(const std::string& name, float delay, std::function<void()> fn) {
  if (!Engine::Exists()) return;
  auto& e = Engine::Get();
  // A negative rate marks the call as one-shot.
  e.delayed().Add(this, token_, name, e.time().gameClock + static_cast<double>(delay), -1.0f, std::move(fn));
}

void Component::InvokeRepeating(const std::string& name, float delay, float rate, std::function<void()> fn) {
  if (!Engine::Exists()) return;
  auto& e = Engine::Get();
  // A negative rate would turn the call into a one-shot, so it is raised to 0, which repeats about
  // once per Tick.
  e.delayed().Add(this, token_, name, e.time().gameClock + static_cast<double>(delay), rate < 0.0f ? 0.0f : rate,
                  std::move(fn));
}

void Component::CancelInvoke(const std::string& name) {
  if (Engine::Exists()) Engine::Get().delayed().Cancel(this, name);
}

void Component::CancelInvoke() {
  if (Engine::Exists()) Engine::Get().delayed().CancelAll(this);
}

bool Component::IsInvoking(const std::string& name) const {
  return Engine::Exists() && Engine::Get().delayed().IsPending(this, name);
}

namespace {
// Keeps an exception from one hook out of the engine loop, so the remaining components still get
// their turn. The callers set their flags before the hook runs, so a hook that throws is not
// retried.
template <typename F>
void Guard(Component& c, const char* hook, F&& f) {
  try {
    f();
  } catch (const std::exception& e) {
    log::Error("{} of a component on '{}' failed: {}", hook, c.gameObject().name(), e.what());
  } catch (...) {
    log::Error("{} of a component on '{}' failed", hook, c.gameObject().name());
  }
}
}  // namespace

void ComponentAccess::Awake(Component& c) {
  if (c.awoken_) return;
  c.awoken_ = true;
  Guard(c, "Awake", [&] { c.Awake(); });
}

void ComponentAccess::Start(Component& c) {
  if (c.started_) return;
  c.started_ = true;
  Guard(c, "Start", [&] { c.Start(); });
}

void ComponentAccess::Update(Component& c) {
  Guard(c, "Update", [&] { c.Update(); });
}

void ComponentAccess::LateUpdate(Component& c) {
  Guard(c, "LateUpdate", [&] { c.LateUpdate(); });
}

void ComponentAccess::Enable(Component& c) {
  if (c.enabledCalled_) return;
  c.enabledCalled_ = true;
  Guard(c, "OnEnable", [&] { c.OnEnable(); });
}

void ComponentAccess::Disable(Component& c) {
  if (!c.enabledCalled_) return;
  c.enabledCalled_ = false;
  Guard(c, "OnDisable", [&] { c.OnDisable(); });
}

// OnDisable comes before OnDestroy, and OnDestroy is skipped for a component that never awoke.
// Sequences and delayed calls are dropped after both hooks, which also removes any that the hooks
// themselves started. The token dies last, so the hooks still see a component that is not
// destroyed.
void ComponentAccess::Destroy(Component& c) {
  if (c.destroyed()) return;
  Disable(c);
  if (c.awoken_) Guard(c, "OnDestroy", [&] { c.OnDestroy(); });
  c.StopAllSequences();
  c.CancelInvoke();
  if (Engine::Exists()) Engine::Get().Unregister(c);
  c.token_->alive = false;
}

void ComponentAccess::TriggerEnter(Component& c, const Contact& k) {
  Guard(c, "OnTriggerEnter", [&] { c.OnTriggerEnter(k); });
}
void ComponentAccess::TriggerExit(Component& c, const Contact& k) {
  Guard(c, "OnTriggerExit", [&] { c.OnTriggerExit(k); });
}
void ComponentAccess::CollisionEnter(Component& c, const Contact& k) {
  Guard(c, "OnCollisionEnter", [&] { c.OnCollisionEnter(k); });
}

}  // namespace skyramp
