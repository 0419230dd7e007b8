#pragma once
// A loaded scene: the objects one scene builder made, plus any made later.
#include <memory>
#include <string>
#include <vector>

#include "platform/core/Object.hpp"

namespace skyramp {

class Scene {
 public:
  Scene(std::string name, int buildIndex);
  Scene(const Scene&) = delete;
  Scene& operator=(const Scene&) = delete;
  ~Scene();

  const std::string& name() const { return name_; }
  int buildIndex() const { return buildIndex_; }
  bool isLoaded() const { return loaded_; }

  // New objects in a scene that is still being built get their Awake/OnEnable
  // only when the build ends, so a builder can set fields first.
  Object& CreateObject(std::string name, Object* parent = nullptr);
  const std::vector<Object*>& roots() const { return roots_; }
  const std::vector<std::unique_ptr<Object>>& objects() const { return objects_; }
  std::size_t liveObjectCount() const;

  // Engine internals.
  bool live() const { return live_; }
  void MakeLive();
  void DestroyAll();
  void RemoveDestroyed();
  void SetLoaded(bool v) { loaded_ = v; }
  void AddRoot(Object* o);
  void RemoveRoot(Object* o);
  std::unique_ptr<Object> Release(Object* o);
  void Adopt(std::unique_ptr<Object> o);

 private:
  std::string name_;
  int buildIndex_;
  bool loaded_ = false;
  bool live_ = false;
  std::vector<std::unique_ptr<Object>> objects_;
  std::vector<Object*> roots_;
};

}  // namespace skyramp
