/*
 * Owns a scene's objects and tracks which of them are roots. Objects made while the scene is not
 * yet live wait for MakeLive, which wakes the tree from the roots down. Destroying an object only
 * unlinks it; RemoveDestroyed frees the memory later.
 */
#include "platform/core/Scene.hpp"

#include <algorithm>

#include "platform/core/Engine.hpp"

namespace skyramp {

Scene::Scene(std::string name, int buildIndex) : name_(std::move(name)), buildIndex_(buildIndex) {}

Scene::~Scene() { DestroyAll(); }

Object& Scene::CreateObject(std::string name, Object* parent) {
  // A parent from another scene is ignored and the object becomes a root.
  if (parent && &parent->scene() != this) parent = nullptr;
  auto obj = std::make_unique<Object>(*this, std::move(name));
  Object& ref = *obj;
  objects_.push_back(std::move(obj));
  if (parent) {
    ref.parent_ = parent;
    parent->children_.push_back(&ref);
    // Set directly rather than propagated, as the new object has no components or children to
    // notify.
    ref.activeInHierarchy_ = parent->activeInHierarchy_;
  } else {
    roots_.push_back(&ref);
  }
  // A scene still being built, or a template being copied, holds the hooks back.
  const bool building = !live_ || (Engine::Exists() && Engine::Get().inBuild());
  if (!building) ref.MakeLive();
  return ref;
}

std::size_t Scene::liveObjectCount() const {
  return static_cast<std::size_t>(
      std::count_if(objects_.begin(), objects_.end(), [](const auto& o) { return !o->destroyed(); }));
}

void Scene::MakeLive() {
  // Set before the hooks run, so objects they create are not held back by this flag.
  live_ = true;
  const auto roots = roots_;
  for (Object* r : roots) r->MakeLive();
}

void Scene::DestroyAll() {
  // A copy, because DestroyNow takes each root out of roots_.
  const auto roots = roots_;
  for (Object* r : roots) r->DestroyNow();
  for (auto& o : objects_) o->DestroyNow();
  objects_.clear();
  roots_.clear();
}

void Scene::RemoveDestroyed() {
  std::erase_if(objects_, [](const std::unique_ptr<Object>& o) { return o->destroyed(); });
}

void Scene::AddRoot(Object* o) {
  if (std::find(roots_.begin(), roots_.end(), o) == roots_.end()) roots_.push_back(o);
}

void Scene::RemoveRoot(Object* o) { std::erase(roots_, o); }

std::unique_ptr<Object> Scene::Release(Object* o) {
  auto it = std::find_if(objects_.begin(), objects_.end(), [&](const auto& p) { return p.get() == o; });
  // An object this scene does not own gives nullptr, which Adopt ignores.
  if (it == objects_.end()) return nullptr;
  auto out = std::move(*it);
  objects_.erase(it);
  return out;
}

void Scene::Adopt(std::unique_ptr<Object> o) {
  if (o) objects_.push_back(std::move(o));
}

}  // namespace skyramp
