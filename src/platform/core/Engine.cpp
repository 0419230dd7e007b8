/*
 * Drives the frame loop and owns the scenes, systems and schedulers it runs. Components register
 * themselves into per-frame lists of raw pointers; a component first passes through the start
 * queue and gets updates only after its Start. Hooks may change these lists while they are being
 * walked, so removal just nulls a slot and the compaction comes later. Destroys are likewise
 * queued and carried out near the end of the frame, around the scene switch.
 */
#include "platform/core/Engine.hpp"

#include <algorithm>
#include <exception>

#include "platform/core/Log.hpp"

namespace skyramp {

namespace {
Engine* g_engine = nullptr;
}

Engine::Engine() : persistent_(std::make_unique<Scene>("DontDestroyOnLoad", -1)) {
  // Engines can nest: the newest becomes the global one, and its destructor hands the role back.
  previous_ = g_engine;
  g_engine = this;
  Time::SetActive(&time_);
  scenes_.SetEngine(this);
  persistent_->SetLoaded(true);
  persistent_->MakeLive();
}

Engine::~Engine() {
  // Scenes first: their components still reach the engine while they go.
  for (auto& s : loaded_) {
    for (auto& sys : systems_) sys->OnSceneUnloading(*this, *s);
    s->DestroyAll();
  }
  loaded_.clear();
  for (auto& sys : systems_) sys->OnSceneUnloading(*this, *persistent_);
  persistent_->DestroyAll();
  sequences_.Clear();
  delayed_.Clear();
  systems_.clear();
  systemIndex_.clear();
  // Given back only after the scenes are torn down, because component teardown unregisters through
  // the global engine.
  g_engine = previous_;
  Time::SetActive(previous_ ? &previous_->time_ : nullptr);
}

Engine& Engine::Get() {
  if (!g_engine) {
    log::Error("no engine is running");
    std::terminate();
  }
  return *g_engine;
}

bool Engine::Exists() { return g_engine != nullptr; }

void Engine::Frame(float realDelta) {
  // Another engine may have made its own clock the active one since the last frame.
  Time::SetActive(&time_);
  time_.BeginFrame(realDelta);

  for (auto& s : systems_) s->OnInput(*this);

  // Physics runs on game time: a time scale of 0 holds it, 0.2 slows it.
  time_.fixedAccumulator += static_cast<double>(time_.delta);
  int ticks = 0;
  // At 120 ticks per second a 1/60 s step of game time runs about two ticks. A remainder shorter
  // than a tick stays in the accumulator for the next frame.
  while (time_.fixedAccumulator >= static_cast<double>(Time::kFixedDeltaTime) && ticks < Time::kMaxTicksPerFrame) {
    time_.fixedAccumulator -= static_cast<double>(Time::kFixedDeltaTime);
    for (auto& s : systems_) s->OnFixedTick(*this, Time::kFixedDeltaTime);
    ++ticks;
  }
  if (ticks == Time::kMaxTicksPerFrame) time_.fixedAccumulator = 0.0;  // drop the backlog

  RunStarts();
  RunUpdates(false);
  sequences_.Tick(time_.gameClock, time_.realClock, time_.frame);
  delayed_.Tick(time_.gameClock);
  RunUpdates(true);

  for (auto& s : systems_) s->OnRender(*this);

  FlushDestroys();
  scenes_.ProcessPending(*this, time_.frame);
  FlushDestroys();  // duplicates that a new scene's Awake removed never run a frame
  for (auto& s : systems_) s->OnEndFrame(*this);
  CompactLists();
  input_.EndFrame();
}

void Engine::Register(Component& c) {
  if (c.registered_) return;
  c.registered_ = true;
  if (ComponentAccess::WantsUpdate(c)) updateList_.push_back(&c);
  if (ComponentAccess::WantsLateUpdate(c)) lateList_.push_back(&c);
  startQueue_.push_back(&c);
}

// Slots are nulled instead of erased because a hook may call this while RunStarts or RunUpdates is
// walking the same list by index.
void Engine::Unregister(Component& c) {
  if (!c.registered_) return;
  c.registered_ = false;
  for (auto* list : {&updateList_, &lateList_, &startQueue_})
    for (auto& p : *list)
      if (p == &c) p = nullptr;
  listsDirty_ = true;
}

void Engine::RunStarts() {
  // Start every component that is active now; those activated later in the
  // frame start in the next one.
  const std::size_t n = startQueue_.size();
  for (std::size_t i = 0; i < n && i < startQueue_.size(); ++i) {
    Component* c = startQueue_[i];
    if (!c) continue;
    // A component that registers again after its Start lands in the queue once more and is only
    // dropped here.
    if (ComponentAccess::Started(*c)) {
      startQueue_[i] = nullptr;
      listsDirty_ = true;
      continue;
    }
    // An inactive component keeps its slot, so it starts in the first frame that finds it active.
    if (!c->isActiveAndEnabled() || c->gameObject().pendingDestroy()) continue;
    startQueue_[i] = nullptr;
    listsDirty_ = true;
    ComponentAccess::Start(*c);
  }
}

// Components appended by a hook lie beyond the count taken at the start and wait for a later pass.
// The Started check holds back those whose Start has not run yet.
void Engine::RunUpdates(bool late) {
  auto& list = late ? lateList_ : updateList_;
  const std::size_t n = list.size();
  for (std::size_t i = 0; i < n && i < list.size(); ++i) {
    Component* c = list[i];
    if (!c || !ComponentAccess::Started(*c) || !c->isActiveAndEnabled() || c->gameObject().pendingDestroy()) continue;
    if (late) {
      ComponentAccess::LateUpdate(*c);
    } else {
      ComponentAccess::Update(*c);
    }
  }
}

void Engine::CompactLists() {
  if (!listsDirty_) return;
  listsDirty_ = false;
  for (auto* list : {&updateList_, &lateList_, &startQueue_}) std::erase(*list, nullptr);
}

void Engine::QueueDestroy(Object& o) { destroyObjects_.push_back(&o); }
void Engine::QueueDestroy(Component& c) { destroyComponents_.push_back(&c); }

void Engine::FlushDestroys() {
  if (destroyObjects_.empty() && destroyComponents_.empty()) return;
  // Handles are compared by token: an entry may already be gone with its parent.
  std::vector<std::weak_ptr<LifeToken>> comps;
  // Tokens are collected while the queued pointers are still valid. An entry queued twice, or
  // killed along with its parent, then shows a dead token and is skipped below.
  for (Component* c : destroyComponents_) comps.push_back(c->lifeToken());
  std::vector<std::weak_ptr<LifeToken>> objs;
  for (Object* o : destroyObjects_) objs.push_back(o->lifeToken());
  // The queues are emptied before any hook runs, so destroys requested from OnDestroy collect in
  // fresh queues for the next flush.
  auto components = std::move(destroyComponents_);
  auto objects = std::move(destroyObjects_);
  destroyComponents_.clear();
  destroyObjects_.clear();
  for (std::size_t i = 0; i < components.size(); ++i) {
    auto t = comps[i].lock();
    if (t && t->alive) ComponentAccess::Destroy(*components[i]);
  }
  for (std::size_t i = 0; i < objects.size(); ++i) {
    auto t = objs[i].lock();
    if (t && t->alive) objects[i]->DestroyNow();
  }
  // Memory is released only after all the destroy hooks have run. Components go first, then the
  // scene drops its destroyed objects.
  auto sweep = [](Scene& s) {
    for (auto& o : s.objects()) {
      auto& cs = const_cast<std::vector<std::unique_ptr<Component>>&>(o->components());
      std::erase_if(cs, [](const std::unique_ptr<Component>& c) { return c->destroyed(); });
    }
    s.RemoveDestroyed();
  };
  for (auto& s : loaded_) sweep(*s);
  sweep(*persistent_);
  listsDirty_ = true;
}

// Systems hear about each old scene while its objects still exist. The new scene is listed and
// made active before MakeLive, so hooks that run there can already find its objects and
// instantiate into it. A null scene leaves no active one, and Instantiate then falls back to the
// persistent scene.
void Engine::ReplaceScenes(std::unique_ptr<Scene> next) {
  for (auto& s : loaded_) {
    for (auto& sys : systems_) sys->OnSceneUnloading(*this, *s);
    s->SetLoaded(false);
    s->DestroyAll();
  }
  loaded_.clear();
  active_ = nullptr;
  CompactLists();
  if (!next) return;
  Scene& ref = *next;
  loaded_.push_back(std::move(next));
  active_ = &ref;
  ref.SetLoaded(true);
  ref.MakeLive();
}

// Loaded scenes come before the persistent one, which decides the match that the single-result
// lookups return.
void Engine::ForEachObject(const std::function<void(Object&)>& fn) const {
  auto walk = [&](const Scene& s) {
    for (const auto& o : s.objects())
      if (!o->destroyed()) fn(*o);
  };
  for (const auto& s : loaded_) walk(*s);
  walk(*persistent_);
}

Object* Engine::FindWithTag(std::string_view tag) const {
  Object* found = nullptr;
  ForEachObject([&](Object& o) {
    if (!found && o.activeInHierarchy() && o.tag() == tag) found = &o;
  });
  return found;
}

std::vector<Object*> Engine::FindObjectsWithTag(std::string_view tag) const {
  std::vector<Object*> out;
  ForEachObject([&](Object& o) {
    if (o.activeInHierarchy() && o.tag() == tag) out.push_back(&o);
  });
  return out;
}

Object* Engine::Find(std::string_view nameOrPath) const {
  // For "Canvas/Panel/Title" the head "Canvas" must name an active root, and "Panel/Title" is
  // resolved below it. An inactive match is passed over, so a later root of the same name can
  // still supply the result. Without a slash, objects at any depth are compared by name.
  if (nameOrPath.find('/') != std::string_view::npos) {
    const auto slash = nameOrPath.find('/');
    const std::string_view head = nameOrPath.substr(0, slash);
    Object* found = nullptr;
    auto tryScene = [&](const Scene& s) {
      for (Object* r : s.roots())
        if (!found && r->name() == head && r->activeInHierarchy())
          if (Object* f = r->FindPath(nameOrPath.substr(slash + 1)); f && f->activeInHierarchy()) found = f;
    };
    for (const auto& s : loaded_) tryScene(*s);
    tryScene(*persistent_);
    return found;
  }
  Object* found = nullptr;
  ForEachObject([&](Object& o) {
    if (!found && o.activeInHierarchy() && o.name() == nameOrPath) found = &o;
  });
  return found;
}

void Engine::DontDestroyOnLoad(Object& obj) {
  // Whole hierarchies move together, so the climb to the root comes first.
  Object* root = &obj;
  while (root->parent()) root = root->parent();
  root->MoveToScene(*persistent_);
}

// The build depth delays going live until the outermost build ends, so a prefab that instantiates
// others inside its build function is complete before its root is made live. If the build throws a
// standard exception, the error is logged and the partly built root is still returned.
Object& Engine::Instantiate(const Prefab& prefab, Object* parent) {
  Scene* target = parent ? &parent->scene() : active_;
  if (!target) target = persistent_.get();
  BeginBuild();
  Object& root = target->CreateObject(prefab.name, parent);
  try {
    if (prefab.build) prefab.build(root);
  } catch (const std::exception& e) {
    log::Error("building '{}' failed: {}", prefab.name, e.what());
  }
  EndBuild();
  if (target->live() && !inBuild()) root.MakeLive();
  return root;
}

std::size_t Engine::liveObjectCount() const {
  std::size_t n = persistent_->liveObjectCount();
  for (const auto& s : loaded_) n += s->liveObjectCount();
  return n;
}

}  // namespace skyramp
