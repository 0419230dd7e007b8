/*
 * Turns load requests into scene replacements. A request only queues an index, the current frame
 * number and a shared operation that the caller can poll. ProcessPending later takes at most one
 * request per call, in order, and hands it to LoadNow, which runs the builder between BeginBuild
 * and EndBuild and gives the scene to the engine.
 */
#include "platform/core/SceneManager.hpp"

#include "platform/core/Engine.hpp"
#include "platform/core/Log.hpp"
#include "platform/core/Scene.hpp"

namespace skyramp {

int SceneManager::Register(std::string name, Builder build) {
  builders_.push_back(Entry{std::move(name), std::move(build)});
  return static_cast<int>(builders_.size()) - 1;
}

void SceneManager::ClearBuildList() { builders_.clear(); }

int SceneManager::IndexOf(std::string_view name) const {
  // With duplicate names the one registered first wins.
  for (std::size_t i = 0; i < builders_.size(); ++i)
    if (builders_[i].name == name) return static_cast<int>(i);
  return -1;
}

std::string SceneManager::NameOf(int index) const {
  if (index < 0 || index >= sceneCount()) return {};
  return builders_[static_cast<std::size_t>(index)].name;
}

std::shared_ptr<AsyncOperation> SceneManager::LoadSceneAsync(std::string_view name) {
  const int index = IndexOf(name);
  if (index < 0) log::Error("scene '{}' is not in the build list", name);
  // An unknown name passes -1 on, and Queue answers with an operation that is already done and
  // failed.
  return Queue(index);
}

std::shared_ptr<AsyncOperation> SceneManager::LoadSceneAsync(int buildIndex) {
  if (buildIndex < 0 || buildIndex >= sceneCount()) log::Error("no scene at build index {}", buildIndex);
  return Queue(buildIndex);
}

std::shared_ptr<AsyncOperation> SceneManager::Queue(int index) {
  auto op = std::make_shared<AsyncOperation>();
  if (index < 0 || index >= sceneCount()) {
    op->isDone = true;
    op->failed = true;
    op->progress = 1.0f;
    return op;
  }
  const std::uint64_t frame = engine_ ? engine_->time().frame : 0;
  pending_.push_back(Pending{index, frame, op});
  return op;
}

void SceneManager::LoadNow(Engine& engine, int buildIndex) {
  if (buildIndex < 0 || buildIndex >= sceneCount()) {
    log::Error("no scene at build index {}", buildIndex);
    return;
  }
  const Entry& e = builders_[static_cast<std::size_t>(buildIndex)];
  auto scene = std::make_unique<Scene>(e.name, buildIndex);
  engine.BeginBuild();
  try {
    if (e.build) e.build(*scene);
  } catch (const std::exception& ex) {
    // The build is still closed, and whatever was made before the error goes on to replace the
    // loaded scenes.
    log::Error("building scene '{}' failed: {}", e.name, ex.what());
  }
  engine.EndBuild();
  engine.ReplaceScenes(std::move(scene));
}

Scene* SceneManager::GetActiveScene() const { return engine_ ? engine_->activeScene() : nullptr; }

void SceneManager::ProcessPending(Engine& engine, std::uint64_t frame) {
  if (pending_.empty()) return;
  Pending& p = pending_.front();
  // A load takes at least one whole frame after the one that asked for it.
  if (frame <= p.requestedFrame) {
    // A load asked for in frame 10 stays queued when processed in frame 10 and runs in frame 11.
    p.op->progress = 0.9f;
    return;
  }
  // Taken off the queue first, so a load requested during the build simply joins the queue.
  Pending done = std::move(p);
  pending_.pop_front();
  LoadNow(engine, done.index);
  done.op->progress = 1.0f;
  done.op->isDone = true;
}

}  // namespace skyramp
