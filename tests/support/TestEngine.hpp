#pragma once
// A headless engine with one scene built from a lambda, stepped at 1/60 s.
#include <functional>
#include <string>

#include "platform/core/Engine.hpp"
#include "platform/core/Scene.hpp"

namespace skyramp::test {

class TestEngine {
 public:
  TestEngine() = default;

  // Registers scenes in order (build index = position) and loads the first.
  void Scenes(std::initializer_list<std::pair<std::string, std::function<void(Scene&)>>> list) {
    for (const auto& [name, fn] : list) engine.scenes().Register(name, fn);
    engine.scenes().LoadNow(engine, 0);
  }
  void Scene1(std::function<void(Scene&)> fn) { Scenes({{"Test", std::move(fn)}}); }

  void Frames(int n, float dt = 1.0f / 60.0f) {
    for (int i = 0; i < n; ++i) engine.Frame(dt);
  }
  // Steps until the real clock has advanced by `seconds`.
  void RunFor(double seconds, float dt = 1.0f / 60.0f) {
    const double end = engine.time().realClock + seconds - 1e-9;
    while (engine.time().realClock < end) engine.Frame(dt);
  }
  Scene& active() { return *engine.activeScene(); }

  Engine engine;
};

}  // namespace skyramp::test
