#pragma once
// The engine: scenes, the frame loop and the systems plugged into it.
//
// Frame order, the same in every runner:
//   input (systems' OnInput: event pumps, UI events)
//   fixed physics ticks at 120 Hz of game time, with their contact callbacks
//   Start (for components not started yet), Update
//   sequences, then delayed calls
//   LateUpdate
//   render (systems' OnRender)
//   deferred destroys and scene switches
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <typeindex>
#include <unordered_map>
#include <vector>

#include "platform/core/DelayedCalls.hpp"
#include "platform/input/Input.hpp"
#include "platform/core/Scene.hpp"
#include "platform/core/SceneManager.hpp"
#include "platform/core/Sequence.hpp"
#include "platform/core/Time.hpp"

namespace skyramp {

class Engine;

// A subsystem plugged into the frame loop (physics, UI events, renderer, audio).
class EngineSystem {
 public:
  virtual ~EngineSystem() = default;
  virtual void OnInput(Engine&) {}
  virtual void OnFixedTick(Engine&, float /*dt*/) {}
  virtual void OnRender(Engine&) {}
  virtual void OnEndFrame(Engine&) {}
  // Called before the objects of a scene are destroyed.
  virtual void OnSceneUnloading(Engine&, Scene&) {}
};

class Engine {
 public:
  Engine();
  Engine(const Engine&) = delete;
  Engine& operator=(const Engine&) = delete;
  ~Engine();

  // The running engine (the last one constructed and not yet destroyed).
  static Engine& Get();
  static bool Exists();

  // One frame of the loop with the given real time step.
  void Frame(float realDelta);

  Time& time() { return time_; }
  Input& input() { return input_; }
  SceneManager& scenes() { return scenes_; }
  SequenceScheduler& sequences() { return sequences_; }
  DelayedCalls& delayed() { return delayed_; }

  // Systems, looked up by type.
  template <typename T, typename... Args>
  T& AddSystem(Args&&... args) {
    auto s = std::make_unique<T>(std::forward<Args>(args)...);
    T& ref = *s;
    systemIndex_[std::type_index(typeid(T))] = s.get();
    systems_.push_back(std::move(s));
    return ref;
  }
  template <typename T>
  T* system() const {
    auto it = systemIndex_.find(std::type_index(typeid(T)));
    return it == systemIndex_.end() ? nullptr : static_cast<T*>(it->second);
  }
  // A system registered under an interface type it implements.
  template <typename Iface>
  void RegisterAs(Iface* s) { systemIndex_[std::type_index(typeid(Iface))] = s; }

  // Lookup over the loaded scenes (persistent scene included), active objects only.
  Object* FindWithTag(std::string_view tag) const;
  std::vector<Object*> FindObjectsWithTag(std::string_view tag) const;
  Object* Find(std::string_view nameOrPath) const;
  template <typename T>
  T* FindObjectOfType(bool includeInactive = false) const {
    T* found = nullptr;
    ForEachObject([&](Object& o) {
      if (found || (!includeInactive && !o.activeInHierarchy())) return;
      if (auto* t = o.GetComponent<T>()) {
        if (includeInactive || t->enabled()) found = t;
      }
    });
    return found;
  }
  template <typename T>
  std::vector<T*> FindObjectsOfType(bool includeInactive = false) const {
    std::vector<T*> out;
    ForEachObject([&](Object& o) {
      if (!includeInactive && !o.activeInHierarchy()) return;
      for (auto& c : o.components())
        if (auto* t = dynamic_cast<T*>(c.get()); t && !c->destroyed() && (includeInactive || c->enabled()))
          out.push_back(t);
    });
    return out;
  }
  void ForEachObject(const std::function<void(Object&)>& fn) const;

  // Keeps an object's whole hierarchy alive across scene loads.
  void DontDestroyOnLoad(Object& obj);
  Scene& persistentScene() { return *persistent_; }

  // Builds a copy of a template under a parent (or as a root of the active scene).
  Object& Instantiate(const struct Prefab& prefab, Object* parent = nullptr);

  // Number of live objects over all scenes (soak tests watch it).
  std::size_t liveObjectCount() const;

  // Engine internals used by Object and Component.
  void Register(Component& c);
  void Unregister(Component& c);
  void QueueDestroy(Object& o);
  void QueueDestroy(Component& c);
  bool inBuild() const { return buildDepth_ > 0; }
  void BeginBuild() { ++buildDepth_; }
  void EndBuild() { --buildDepth_; }

  // Called by SceneManager when a load is due (end of frame).
  void ReplaceScenes(std::unique_ptr<Scene> next);
  Scene* activeScene() const { return active_; }
  const std::vector<std::unique_ptr<Scene>>& loadedScenes() const { return loaded_; }

 private:
  void RunStarts();
  void RunUpdates(bool late);
  void FlushDestroys();
  void CompactLists();

  Time time_;
  Input input_;
  SceneManager scenes_;
  SequenceScheduler sequences_;
  DelayedCalls delayed_;
  std::vector<std::unique_ptr<EngineSystem>> systems_;
  std::unordered_map<std::type_index, void*> systemIndex_;

  std::unique_ptr<Scene> persistent_;
  std::vector<std::unique_ptr<Scene>> loaded_;
  Scene* active_ = nullptr;

  std::vector<Component*> updateList_;
  std::vector<Component*> lateList_;
  std::vector<Component*> startQueue_;
  std::vector<Object*> destroyObjects_;
  std::vector<Component*> destroyComponents_;
  bool listsDirty_ = false;
  int buildDepth_ = 0;
  Engine* previous_ = nullptr;
};

// A template that builds a fresh copy of itself (tracks, effects).
struct Prefab {
  std::string name;
  std::function<void(Object& root)> build;
};

}  // namespace skyramp
