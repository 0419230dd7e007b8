/*
 * Steps a headless engine with a physics world, one instance per test, through scenes that the
 * test builds in code. A test calls Load with a builder that fills the scene through Ground,
 * DynamicBox and StaticBox, then Run to advance time, then Find to inspect the outcome. Contacts
 * the physics world reports to an object land in its ContactLog, which the test counts afterwards.
 * On-screen control state is static and shared, so the fixture clears it both before and after a
 * test.
 */
#pragma once
// Shared pieces of the physics tests: a headless engine with a physics world,
// scene builders for a flat ground, and a component that records contacts.
#include <functional>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "platform/core/Engine.hpp"
#include "platform/core/Object.hpp"
#include "platform/core/Scene.hpp"
#include "platform/physics/Collider.hpp"
#include "platform/physics/PhysicsWorld.hpp"
#include "platform/physics/Rigidbody.hpp"
#include "platform/vehicle/OnScreenControls.hpp"
#include "support/TestClock.hpp"

namespace skyramp::testing {

// Records every contact callback its object receives.
struct ContactLog : Component {
  struct Entry {
    std::string kind;  // "enter", "exit", "collision"
    std::string tag;
    std::string other;
  };
  std::vector<Entry> entries;

  // An empty tag matches every entry of that kind, so Count("collision") counts collisions with
  // anything.
  int Count(const std::string& kind, const std::string& tag = "") const {
    int n = 0;
    for (const auto& e : entries)
      if (e.kind == kind && (tag.empty() || e.tag == tag)) ++n;
    return n;
  }

 protected:
  void OnTriggerEnter(const Contact& k) override { entries.push_back({"enter", std::string(k.tag), k.other->name()}); }
  void OnTriggerExit(const Contact& k) override { entries.push_back({"exit", std::string(k.tag), k.other->name()}); }
  void OnCollisionEnter(const Contact& k) override {
    entries.push_back({"collision", std::string(k.tag), k.other->name()});
  }
  bool wantsUpdate() const override { return false; }
};

class PhysicsTest : public ::testing::Test {
 protected:
  PhysicsTest() {
    OnScreenControls::ClearAll();
    OnScreenControls::SetControlType(ControlType::SteeringWheel);
  }
  ~PhysicsTest() override { OnScreenControls::ClearAll(); }

  void Load(std::function<void(Scene&)> build) {
    // Clearing first makes "Test" the scene at index 0, which LoadNow then loads. This also lets
    // one test call Load more than once.
    engine.scenes().ClearBuildList();
    engine.scenes().Register("Test", std::move(build));
    engine.scenes().LoadNow(engine, 0);
  }
  void Run(float seconds, const std::function<void()>& eachFrame = {}) {
    // Rounds to the nearest frame: a quotient of 59.99 gives 60 frames, where plain truncation
    // would give 59.
    const int frames = static_cast<int>(seconds / kFrame + 0.5f);
    for (int i = 0; i < frames; ++i) {
      engine.Frame(kFrame);
      // Runs after the frame, so it sees that frame's result, and what it changes is first
      // simulated in the next one.
      if (eachFrame) eachFrame();
    }
  }
  Object& Find(const std::string& name) {
    Object* o = engine.Find(name);
    EXPECT_NE(o, nullptr) << "no object named " << name;
    return *o;
  }

  Engine engine;
  // Must stay declared below engine: members are initialised in declaration order, and this one
  // calls into it.
  PhysicsWorld& world = engine.AddSystem<PhysicsWorld>();
};

// A big static box whose top is at y = top.
inline Object& Ground(Scene& s, float top = 0.0f, float size = 2000.0f) {
  Object& g = s.CreateObject("Ground");
  // The box is 1 thick, so its centre lies half a unit under the surface: top 0 gives y = -0.5.
  g.transform().localPosition = {0.0f, top - 0.5f, 0.0f};
  g.AddComponent<BoxCollider>(glm::vec3(size, 1.0f, size));
  return g;
}

inline Object& DynamicBox(Scene& s, const std::string& name, const glm::vec3& pos, const glm::vec3& size = glm::vec3(1.0f),
                          float mass = 1.0f) {
  Object& o = s.CreateObject(name);
  o.transform().localPosition = pos;
  o.AddComponent<Rigidbody>(mass);
  o.AddComponent<BoxCollider>(size);
  return o;
}

inline Object& StaticBox(Scene& s, const std::string& name, const glm::vec3& pos, const glm::vec3& size,
                         const std::string& tag = "Untagged", bool trigger = false) {
  Object& o = s.CreateObject(name);
  o.SetTag(tag);
  o.transform().localPosition = pos;
  auto& c = o.AddComponent<BoxCollider>(size);
  c.isTrigger = trigger;
  return o;
}

}  // namespace skyramp::testing
