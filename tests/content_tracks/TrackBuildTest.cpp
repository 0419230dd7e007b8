// The built tracks as a level scene meets them: the tagged objects the
// gameplay code looks for, solid road under the route, moving hurdles that
// move, and the level scene's template list.
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "content/tracks/LevelTracks.hpp"
#include "content/tracks/TrackBuilder.hpp"
#include "content/tracks/TrackCurriculum.hpp"
#include "content/tracks/TrackPlanner.hpp"
#include "gameplay/HurdleMover.hpp"
#include "gameplay/TrackRoute.hpp"
#include "platform/core/Object.hpp"
#include "platform/physics/Collider.hpp"
#include "platform/physics/PhysicsWorld.hpp"
#include "platform/physics/Rigidbody.hpp"
#include "support/TestEngine.hpp"

namespace skyramp::track {
namespace {

void Walk(Object& o, const std::function<void(Object&)>& fn) {
  fn(o);
  for (Object* c : o.children()) Walk(*c, fn);
}

std::vector<Object*> Tagged(Object& root, const std::string& tag) {
  std::vector<Object*> out;
  Walk(root, [&](Object& o) {
    if (o.CompareTag(tag)) out.push_back(&o);
  });
  return out;
}

struct Built {
  test::TestEngine t;
  Object* root = nullptr;
  TrackPlan plan;
};

void Build(Built& b, int environment, int level) {
  b.plan = PlanTrack(environment, level);
  b.t.engine.AddSystem<PhysicsWorld>();
  b.t.Scene1([&](Scene& s) {
    b.root = &s.CreateObject("Track");
    BuildTrack(b.plan, *b.root);
  });
  b.t.Frames(2);
}

// A sample across the curriculum: the first level, each feature's first
// level, late levels and both environments' ends.
std::vector<std::pair<int, int>> Sample() {
  std::vector<std::pair<int, int>> out{{1, 0}, {1, 55}, {1, 108}, {1, 109}, {2, 0}, {2, 14}, {2, 29}};
  for (int f = static_cast<int>(Feature::Hill); f < kFeatureCount; ++f) out.push_back({1, TeachingLevel(static_cast<Feature>(f))});
  return out;
}

TEST(TrackBuild, EachTrackHasOneSpawnOneFinishItsEffectACatchAndCheckpoints) {
  for (const auto& [env, level] : Sample()) {
    SCOPED_TRACE(testing::Message() << "env " << env << " level " << level);
    Built b;
    Build(b, env, level);
    ASSERT_NE(b.root, nullptr);
    EXPECT_EQ(Tagged(*b.root, "SpawnPoint").size(), 1u);
    const auto finish = Tagged(*b.root, "Finish");
    ASSERT_EQ(finish.size(), 1u);
    auto* volume = finish[0]->GetComponent<BoxCollider>();
    ASSERT_NE(volume, nullptr);
    EXPECT_TRUE(volume->isTrigger);
    EXPECT_EQ(Tagged(*b.root, "FinishParticals").size(), 1u);
    EXPECT_GE(Tagged(*b.root, "checkpoint").size(), 2u);

    // Something solid tagged "gameover" lies under the whole route.
    bool caught = false;
    for (Object* o : Tagged(*b.root, "gameover")) {
      auto* box = o->GetComponent<BoxCollider>();
      if (!box || box->isTrigger || o->GetComponent<Rigidbody>()) continue;
      const glm::vec3 c = o->transform().position();
      bool under = c.y + box->size.y * 0.5f < b.plan.lowestRoad;
      for (const RoutePoint& r : b.plan.route)
        under = under && std::abs(r.position.x - c.x) < box->size.x * 0.5f && std::abs(r.position.z - c.z) < box->size.z * 0.5f;
      caught = caught || under;
    }
    EXPECT_TRUE(caught) << "no solid catch surface under the route";

    auto* route = b.root->GetComponent<TrackRoute>();
    ASSERT_NE(route, nullptr);
    EXPECT_EQ(route->route.size(), b.plan.route.size());
  }
}

TEST(TrackBuild, TheRoadIsSolidUnderTheRoute) {
  // Cast down from above every route point that is not over a gap: the first
  // thing hit is road a few centimetres under the point, not the catch.
  for (const auto& [env, level] : Sample()) {
    SCOPED_TRACE(testing::Message() << "env " << env << " level " << level);
    Built b;
    Build(b, env, level);
    PhysicsWorld* world = PhysicsWorld::Current();
    ASSERT_NE(world, nullptr);
    int onRoad = 0, total = 0;
    for (const RoutePoint& r : b.plan.route) {
      ++total;
      RaycastHit hit;
      if (world->Raycast(r.position + glm::vec3(0.0f, 0.3f, 0.0f), glm::vec3(0.0f, -1.0f, 0.0f), 1.0f, hit) &&
          hit.object && !hit.object->CompareTag("gameover"))
        ++onRoad;
    }
    // Jump gaps and loop tops are off the road (a loop's top is road above).
    EXPECT_GT(onRoad, total * 8 / 10) << onRoad << " of " << total;
  }
}

TEST(TrackBuild, SpinnersSpinAndSlidersSlide) {
  int levelWithBoth = -1;
  for (int i = 0; i < kLevelsEnvironment2 && levelWithBoth < 0; ++i) {
    const TrackPlan p = PlanTrack(2, i);
    bool spin = false, slide = false;
    for (const Hurdle& h : p.hurdles) (h.kind == Hurdle::Kind::Spinner ? spin : slide) = true;
    if (spin && slide) levelWithBoth = i;
  }
  ASSERT_GE(levelWithBoth, 0) << "no level of environment 2 has both kinds of hurdle";
  Built b;
  Build(b, 2, levelWithBoth);
  std::vector<std::pair<Object*, glm::quat>> spinners;
  std::vector<std::pair<Object*, glm::vec3>> sliders;
  Walk(*b.root, [&](Object& o) {
    if (o.name() == "Spinner") spinners.push_back({&o, o.transform().rotation()});
    if (o.name() == "Slider") sliders.push_back({&o, o.transform().position()});
  });
  ASSERT_FALSE(spinners.empty());
  ASSERT_FALSE(sliders.empty());
  b.t.Frames(20);
  for (auto& [o, q] : spinners) {
    EXPECT_TRUE(o->CompareTag("gameover"));
    EXPECT_NE(o->GetComponent<HurdleMover>(), nullptr);
    EXPECT_LT(std::abs(glm::dot(o->transform().rotation(), q)), 0.9999f) << "a spinner did not turn";
  }
  for (auto& [o, p] : sliders) {
    EXPECT_TRUE(o->CompareTag("gameover"));
    EXPECT_GT(glm::distance(o->transform().position(), p), 0.05f) << "a slider did not move";
  }
}

TEST(TrackBuild, TheLevelScenesGetOneTemplatePerLevel) {
  EXPECT_EQ(LevelTrackTemplates(1).size(), 110u);
  EXPECT_EQ(LevelTrackTemplates(2).size(), 30u);
  EXPECT_TRUE(LevelTrackTemplates(3).empty());
  EXPECT_NE(LevelTrackTemplates(1)[0].name, LevelTrackTemplates(2)[0].name);
}

}  // namespace
}  // namespace skyramp::track
