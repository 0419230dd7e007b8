/*
 * Drives scene loading through a TestEngine and checks when a load finishes and what lives on
 * after it. Each test registers scenes as name and builder pairs; the first one is built and
 * active once Scenes() returns. A test then asks for a load, steps frames and reads the shared
 * operation object for its outcome. Objects marked with DontDestroyOnLoad are followed across the
 * switch by Ref, and the engine's object count shows whether reloads leave anything behind.
 */
#include <gtest/gtest.h>

#include "platform/core/Engine.hpp"
#include "support/TestEngine.hpp"

using namespace skyramp;

namespace {

// Gives an object a component without asking for per-frame updates.
struct Marker : Component {
  bool wantsUpdate() const override { return false; }
};

TEST(SceneLoad, ReplacesTheSceneOnALaterFrameAndKeepsSurvivors) {
  test::TestEngine t;
  Object* survivor = nullptr;
  Object* local = nullptr;
  t.Scenes({{"First",
             [&](Scene& s) {
               survivor = &s.CreateObject("Manager");
               local = &s.CreateObject("Local");
             }},
            {"Second", [](Scene& s) { s.CreateObject("Fresh"); }}});
  // survivor was set by the builder of "First", so it can be dereferenced only after Scenes() has
  // run.
  t.engine.DontDestroyOnLoad(*survivor);
  // Taken before the load because the raw pointer dangles once the scene goes; a Ref turns false
  // instead.
  Ref<Object> localRef = local;
  Ref<Object> survivorRef = survivor;
  auto op = t.engine.scenes().LoadSceneAsync("Second");
  EXPECT_FALSE(op->isDone) << "a load never completes inside the call";
  EXPECT_EQ(t.engine.activeScene()->name(), "First");
  t.Frames(1);
  EXPECT_TRUE(op->isDone);
  EXPECT_EQ(t.engine.activeScene()->name(), "Second");
  EXPECT_EQ(t.engine.activeScene()->buildIndex(), 1);
  EXPECT_FALSE(localRef);
  EXPECT_TRUE(survivorRef);
  EXPECT_NE(t.engine.Find("Fresh"), nullptr);
  EXPECT_NE(t.engine.Find("Manager"), nullptr);
}

TEST(SceneLoad, ByBuildIndexAndUnknownNamesFailWithoutHanging) {
  test::TestEngine t;
  t.Scenes({{"A", [](Scene&) {}}, {"B", [](Scene&) {}}});
  auto bad = t.engine.scenes().LoadSceneAsync("Nope");
  EXPECT_TRUE(bad->isDone);
  EXPECT_TRUE(bad->failed);
  // Two scenes are registered, so the valid indices are 0 and 1.
  auto badIndex = t.engine.scenes().LoadSceneAsync(9);
  EXPECT_TRUE(badIndex->failed);
  auto op = t.engine.scenes().LoadSceneAsync(1);
  t.Frames(2);
  EXPECT_TRUE(op->isDone);
  EXPECT_EQ(t.engine.activeScene()->name(), "B");
}

TEST(SceneLoad, SurvivorMovesWithItsWholeHierarchy) {
  test::TestEngine t;
  Object* child = nullptr;
  t.Scenes({{"A",
             [&](Scene& s) {
               auto& canvas = s.CreateObject("Canvas");
               child = &canvas.CreateChild("Loading");
             }},
            {"B", [](Scene&) {}}});
  // Only the child is marked, yet its path must still begin with "Canvas" afterwards, so the
  // parent has to move along with it.
  t.engine.DontDestroyOnLoad(*child);
  Ref<Object> ref = child;
  t.engine.scenes().LoadSceneAsync("B");
  t.Frames(2);
  ASSERT_TRUE(ref);
  EXPECT_EQ(ref->path(), "Canvas/Loading");
}

TEST(SceneLoad, LiveObjectCountReturnsAfterReloads) {
  test::TestEngine t;
  t.Scenes({{"A",
             [](Scene& s) {
               for (int i = 0; i < 10; ++i) s.CreateObject("o").AddComponent<Marker>();
             }}});
  // The baseline already holds the ten objects of "A". If reloads kept the old ones, five rounds
  // would add fifty.
  const auto before = t.engine.liveObjectCount();
  for (int i = 0; i < 5; ++i) {
    t.engine.scenes().LoadSceneAsync(0);
    t.Frames(2);
  }
  EXPECT_EQ(t.engine.liveObjectCount(), before);
}

}  // namespace

namespace {
// Asks for a load from inside a frame, like a button handler would.
struct Loader : skyramp::Component {
  std::shared_ptr<skyramp::AsyncOperation> op;
  void Update() override {
    if (!op) op = skyramp::Engine::Get().scenes().LoadSceneAsync("B");
  }
};

TEST(SceneLoad, ARequestMadeInAFrameCompletesAtTheEndOfTheNextOne) {
  skyramp::test::TestEngine t;
  Loader* loader = nullptr;
  t.Scenes({{"A", [&](skyramp::Scene& s) { loader = &s.CreateObject("L").AddComponent<Loader>(); }},
            {"B", [](skyramp::Scene&) {}}});
  t.Frames(1);
  // Copied out now because the loader belongs to "A" and goes away with it in the next frame. The
  // shared operation outlives it.
  auto op = loader->op;
  ASSERT_TRUE(op);
  EXPECT_FALSE(op->isDone);
  t.Frames(1);
  EXPECT_TRUE(op->isDone);
  EXPECT_EQ(t.engine.activeScene()->name(), "B");
}
}  // namespace
