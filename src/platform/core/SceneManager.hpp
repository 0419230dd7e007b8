#pragma once
// The build list of scenes and asynchronous loads. A requested load replaces
// every loaded scene (the persistent one stays) at the end of the next frame;
// its operation reads done from then on.
#include <deque>
#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace skyramp {

class Scene;
class Engine;

struct AsyncOperation {
  bool isDone = false;
  bool failed = false;  // unknown scene: done at once, nothing loaded
  float progress = 0.0f;
};

class SceneManager {
 public:
  using Builder = std::function<void(Scene&)>;

  // Adds the next scene of the build list; its build index is its position.
  int Register(std::string name, Builder build);
  void ClearBuildList();
  int sceneCount() const { return static_cast<int>(builders_.size()); }
  int IndexOf(std::string_view name) const;  // -1 if unknown
  std::string NameOf(int index) const;       // "" if unknown

  std::shared_ptr<AsyncOperation> LoadSceneAsync(std::string_view name);
  std::shared_ptr<AsyncOperation> LoadSceneAsync(int buildIndex);
  bool loadPending() const { return !pending_.empty(); }

  // Builds a scene immediately (the first scene at start-up, tests).
  void LoadNow(Engine& engine, int buildIndex);

  // The scene loaded last; nullptr before the first load.
  Scene* GetActiveScene() const;

  // Engine internals: runs a due load at the end of a frame.
  void ProcessPending(Engine& engine, std::uint64_t frame);
  void SetEngine(Engine* e) { engine_ = e; }

 private:
  struct Entry {
    std::string name;
    Builder build;
  };
  struct Pending {
    int index;
    std::uint64_t requestedFrame;
    std::shared_ptr<AsyncOperation> op;
  };
  std::shared_ptr<AsyncOperation> Queue(int index);

  std::vector<Entry> builders_;
  std::deque<Pending> pending_;
  Engine* engine_ = nullptr;
};

}  // namespace skyramp
