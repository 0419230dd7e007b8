// Rigid bodies, colliders, contacts, raycasts and the physics world's lifetime rules.
#include <cmath>

#include <gtest/gtest.h>

#include "platform/core/Time.hpp"
#include "platform/render/MeshBuilder.hpp"
#include "platform/physics/PhysicsBody.hpp"
#include "PhysicsTestKit.hpp"

namespace skyramp::testing {
namespace {

using PhysicsWorldTest = PhysicsTest;

// The box is 1 unit high, so at rest its centre is at 0.5. Six seconds cover the fall from 5 as
// well as the time a body needs to calm down and fall asleep.
TEST_F(PhysicsWorldTest, DroppedBoxComesToRestOnTheGround) {
  Load([](Scene& s) {
    Ground(s);
    DynamicBox(s, "Box", {0.0f, 5.0f, 0.0f});
  });
  Run(6.0f);
  Object& box = Find("Box");
  auto* rb = box.GetComponent<Rigidbody>();
  EXPECT_NEAR(box.transform().position().y, 0.5f, 0.03f) << "the box rests with its bottom on the ground";
  EXPECT_LT(glm::length(rb->velocity()), 0.01f) << "and does not move any more";
  EXPECT_TRUE(rb->isSleeping()) << "a resting body goes to sleep";
}

TEST_F(PhysicsWorldTest, BoxLandsOnATriangleMeshSlopeAndStaysOnIt) {
  Load([](Scene& s) {
    Object& ramp = s.CreateObject("Ramp");
    // The wedge rises 2 over a length of 10, which gives the slope of 1 / 5 used below. The box
    // starts at z = 0, where the surface is at y = 1, so it drops onto the middle of the slope.
    ramp.AddComponent<MeshCollider>(Finish(MeshBuilder::Wedge({10.0f, 2.0f, 10.0f})));
    DynamicBox(s, "Box", {0.0f, 4.0f, 0.0f}, glm::vec3(0.5f));
  });
  Run(2.0f);
  // The slope's surface is at y = z / 5; the box sits on it, not under it.
  const glm::vec3 p = Find("Box").transform().position();
  // The surface is taken at the box's own z, so the check holds wherever it slid to. Lying flush,
  // a box of half size 0.25 has its centre about 0.25 above the slope, inside the band of 0.1 to
  // 0.6.
  const float surface = p.z / 5.0f;
  EXPECT_GT(p.y, surface + 0.1f);
  EXPECT_LT(p.y, surface + 0.6f);
  EXPECT_LT(std::fabs(p.z), 5.0f) << "still on the wedge";
}

// A body passing through a trigger, or coming to rest inside one.
struct TriggerCase {
  const char* name;
  glm::vec3 velocity;
  int enters;
  // Zero also tells the test to halt the box once it is past the gate's centre.
  int exits;
};

class TriggerTest : public PhysicsTest, public ::testing::WithParamInterface<TriggerCase> {};

TEST_P(TriggerTest, ReportsOneEntryPerPassAndNoneWhileInside) {
  const TriggerCase& c = GetParam();
  Load([&](Scene& s) {
    // The gate spans z = 4 to 6. A box of half size 0.25 touches it from z = 3.75 to 6.25, so at
    // speed 10 it enters after about 0.375 s and leaves after about 0.625 s.
    StaticBox(s, "Gate", {0.0f, 0.0f, 5.0f}, {4.0f, 4.0f, 2.0f}, "Finish", true);
    Object& box = DynamicBox(s, "Box", {0.0f, 0.0f, 0.0f}, glm::vec3(0.5f));
    // With gravity the slow box would fall more than 7 units in the 1.25 s it needs to reach the
    // gate, and pass below it.
    box.GetComponent<Rigidbody>()->SetUseGravity(false);
    box.GetComponent<Rigidbody>()->SetVelocity(c.velocity);
    box.AddComponent<ContactLog>();
  });
  // A slow box ends inside the gate and stays there for seconds.
  Run(5.0f, [&] {
    auto* rb = Find("Box").GetComponent<Rigidbody>();
    // At speed 3 the box passes z = 5 after about 1.7 s and is held still from then on. Left alone
    // it would leave the gate after about 2.1 s and add an exit.
    if (Find("Box").transform().position().z > 5.0f && c.exits == 0) rb->SetVelocity(glm::vec3(0.0f));
  });
  const auto* log = Find("Box").GetComponent<ContactLog>();
  EXPECT_EQ(log->Count("enter", "Finish"), c.enters);
  EXPECT_EQ(log->Count("exit", "Finish"), c.exits);
  EXPECT_EQ(log->Count("collision"), 0) << "a trigger is never a collision";
}

INSTANTIATE_TEST_SUITE_P(Physics, TriggerTest,
                         ::testing::Values(TriggerCase{"PassesThrough", {0, 0, 10}, 1, 1},
                                           TriggerCase{"StaysInside", {0, 0, 3}, 1, 0}),
                         [](const auto& tp) { return std::string(tp.param.name); });

TEST_F(PhysicsWorldTest, TriggerVolumeHearsTheBodyThatEntersIt) {
  Load([](Scene& s) {
    // Here the log sits on the static trigger, not on the moving body, so this covers the other
    // side of the contact. The tag it records is that of the object that came in, "Player".
    StaticBox(s, "Gate", {0.0f, 0.0f, 3.0f}, {4.0f, 4.0f, 2.0f}, "Finish", true).AddComponent<ContactLog>();
    Object& box = DynamicBox(s, "Car", {0.0f, 0.0f, 0.0f}, glm::vec3(0.5f));
    box.SetTag("Player");
    box.GetComponent<Rigidbody>()->SetUseGravity(false);
    box.GetComponent<Rigidbody>()->SetVelocity({0, 0, 10});
  });
  // The box is clear of the gate, which ends at z = 4, after about 0.425 s, so one second covers
  // both entry and exit.
  Run(1.0f);
  const auto* log = Find("Gate").GetComponent<ContactLog>();
  EXPECT_EQ(log->Count("enter", "Player"), 1);
  EXPECT_EQ(log->Count("exit", "Player"), 1);
}

TEST_F(PhysicsWorldTest, CollisionWithTaggedObjectIsReportedOncePerContactStart) {
  Load([](Scene& s) {
    StaticBox(s, "Hurdle", {0.0f, -0.5f, 0.0f}, {10.0f, 1.0f, 10.0f}, "gameover");
    DynamicBox(s, "Box", {0.0f, 2.0f, 0.0f}).AddComponent<ContactLog>();
  });
  Run(3.0f);
  auto& box = Find("Box");
  const auto* log = box.GetComponent<ContactLog>();
  EXPECT_EQ(log->Count("collision", "gameover"), 1) << "resting on it for seconds is one contact";

  // Thrown up, it lands again: a second contact start.
  box.GetComponent<Rigidbody>()->SetVelocity({0.0f, 6.0f, 0.0f});
  // A start speed of 6 lifts the box about 1.8 units and keeps it in the air for about 1.2 s, so
  // the second landing falls well inside this run.
  Run(3.0f);
  EXPECT_EQ(log->Count("collision", "gameover"), 2);
  // Entries are kept in the order they arrive, so the front one is the first landing.
  EXPECT_EQ(log->entries.front().other, "Hurdle");
}

TEST_F(PhysicsWorldTest, ChildCollidersFormOneBodyThatHearsOncePerContact) {
  Load([](Scene& s) {
    StaticBox(s, "Floor", {0.0f, -0.5f, 0.0f}, {20.0f, 1.0f, 20.0f}, "gameover");
    Object& car = s.CreateObject("Car");
    car.transform().localPosition = {0.0f, 2.0f, 0.0f};
    // The parent has the Rigidbody but no collider of its own. Its shape comes from the two
    // children, whose centres are level with it, so it also rests at y = 0.5.
    car.AddComponent<Rigidbody>(10.0f);
    car.AddComponent<ContactLog>();
    for (float x : {-1.0f, 1.0f}) {
      Object& part = car.CreateChild(x < 0 ? "Left" : "Right");
      part.transform().localPosition = {x, 0.0f, 0.0f};
      part.AddComponent<BoxCollider>(glm::vec3(1.0f));
      part.AddComponent<ContactLog>();
    }
  });
  Run(3.0f);
  Object& car = Find("Car");
  EXPECT_NEAR(car.transform().position().y, 0.5f, 0.05f) << "both parts rest on the floor together";
  EXPECT_NEAR(Find("Left").transform().position().y, Find("Right").transform().position().y, 1e-3f);
  // Both parts touch the floor, yet the parent must log the floor once rather than once per part,
  // while each part logs its own contact.
  EXPECT_EQ(car.GetComponent<ContactLog>()->Count("collision", "gameover"), 1) << "the body's object hears once";
  EXPECT_EQ(Find("Left").GetComponent<ContactLog>()->Count("collision", "gameover"), 1);
  EXPECT_EQ(Find("Right").GetComponent<ContactLog>()->Count("collision", "gameover"), 1);
  EXPECT_EQ(world.bodyCount(), 2u) << "the floor and one compound";
}

TEST_F(PhysicsWorldTest, TriggerRidingOnABodyDetectsStaticPieces) {
  Load([](Scene& s) {
    Ground(s);
    // The pickup is solid, not a trigger. It spans y = 1 to 2 and z = 4.5 to 5.5, so the sensor
    // has to find a static piece rather than the other way round.
    StaticBox(s, "Pickup", {0.0f, 1.5f, 5.0f}, glm::vec3(1.0f), "Gift");
    Object& car = DynamicBox(s, "Car", {0.0f, 2.0f, 0.0f});
    car.GetComponent<Rigidbody>()->SetKinematic(true);
    Object& sensor = car.CreateChild("Sensor");
    // The sensor has no Rigidbody and belongs to the car's body. Centred at y = 2 with half size
    // 0.75 it reaches down to 1.25, which overlaps the pickup but leaves the ground at 0 outside.
    sensor.AddComponent<BoxCollider>(glm::vec3(1.5f)).isTrigger = true;
    car.AddComponent<ContactLog>();
  });
  Run(0.1f);
  Object& car = Find("Car");
  // Sixty steps of 0.2 move the car from z = 0 to 12. The sensor overlaps the pickup while the car
  // is between z = 3.75 and 6.25, so the drive covers one entry and one exit.
  for (int i = 0; i < 60; ++i) {
    car.transform().localPosition.z += 0.2f;  // kinematic: moved by code
    engine.Frame(kFrame);
  }
  // The log is on the car, not on the sensor: what a child's trigger detects must reach the object
  // that owns the body.
  const auto* log = car.GetComponent<ContactLog>();
  EXPECT_EQ(log->Count("enter", "Gift"), 1);
  EXPECT_EQ(log->Count("exit", "Gift"), 1);
  EXPECT_EQ(log->Count("enter", "Untagged"), 0) << "the ground is out of the sensor's reach";
}

TEST_F(PhysicsWorldTest, KinematicBodyFollowsItsTransformAndSwitchesBackToFalling) {
  Load([](Scene& s) {
    Ground(s);
    Object& lift = DynamicBox(s, "Lift", {0.0f, 3.0f, 0.0f});
    lift.GetComponent<Rigidbody>()->SetKinematic(true);
  });
  Run(1.0f);
  Object& lift = Find("Lift");
  auto* rb = lift.GetComponent<Rigidbody>();
  EXPECT_FLOAT_EQ(lift.transform().position().y, 3.0f) << "kinematic bodies do not fall";

  lift.transform().localPosition = {2.0f, 3.0f, 0.0f};
  Run(0.1f);
  RaycastHit hit;
  // At its old place the lift covered x = -0.5 to 0.5, so a ray at x = 2 can only hit it if the
  // physics body followed the transform. A body left behind would let the ray through to the
  // ground.
  ASSERT_TRUE(world.Raycast({2.0f, 10.0f, 0.0f}, {0, -1, 0}, 20.0f, hit));
  EXPECT_EQ(hit.object, &lift) << "the body moved with its object";

  rb->SetKinematic(false);
  // The drop from 3 to 0.5 takes about 0.7 s, and the rest of the run lets the body come to rest
  // before the round trip below.
  Run(2.0f);
  EXPECT_NEAR(lift.transform().position().y, 0.5f, 0.05f) << "dynamic again, it falls to the ground";
  rb->SetKinematic(true);
  rb->SetKinematic(false);
  EXPECT_LT(glm::length(rb->velocity()), 1e-4f) << "a kinematic round trip leaves it at rest";
}

TEST_F(PhysicsWorldTest, KinematicBodyPushesDynamicOnes) {
  Load([](Scene& s) {
    Ground(s);
    DynamicBox(s, "Pusher", {0.0f, 0.5f, 0.0f}).GetComponent<Rigidbody>()->SetKinematic(true);
    DynamicBox(s, "Crate", {0.0f, 0.5f, 2.0f});
  });
  Object& pusher = Find("Pusher");
  // The two facing sides start 1 unit apart, so at 0.05 per frame the pusher needs 20 frames to
  // reach the crate and pushes for the remaining ones.
  Run(0.5f, [&] { pusher.transform().localPosition.z += 0.05f; });
  EXPECT_GT(Find("Crate").transform().position().z, 2.2f);
}

TEST_F(PhysicsWorldTest, FrozenRotationKeepsTheBodyUpright) {
  Load([](Scene& s) {
    Ground(s);
    Object& box = DynamicBox(s, "Box", {0.0f, 3.0f, 0.0f});
    auto* rb = box.GetComponent<Rigidbody>();
    rb->SetFreezeRotation(true);
    // The spin is set after the freeze, so an upright box at the end means the freeze also holds
    // against a velocity given directly, not just against contacts.
    rb->SetAngularVelocity({3.0f, 0.0f, 2.0f});
  });
  Run(2.0f);
  const glm::quat q = Find("Box").transform().rotation();
  // w is the cosine of half the rotation angle, so 0.9999 allows a tilt of about 1.6 degrees. The
  // sign is dropped because q and -q are the same rotation.
  EXPECT_GT(std::fabs(q.w), 0.9999f);
}

TEST_F(PhysicsWorldTest, ForcesImpulsesAndVelocityChanges) {
  Load([](Scene& s) {
    for (int i = 0; i < 3; ++i) {
      // The boxes are 5 apart so that they cannot touch, and weigh 2 kg so that modes which divide
      // by mass give other numbers than the one that does not.
      Object& b = DynamicBox(s, "B" + std::to_string(i), {i * 5.0f, 0.0f, 0.0f}, glm::vec3(1.0f), 2.0f);
      b.GetComponent<Rigidbody>()->SetUseGravity(false);
    }
  });
  Find("B0").GetComponent<Rigidbody>()->AddForce({0, 0, 240.0f});  // over one tick: 240 N / 2 kg / 120 Hz
  // An impulse is divided by the mass once: 4 / 2 = 2. The velocity change on the next line
  // ignores the mass, so 3 stays 3.
  Find("B1").GetComponent<Rigidbody>()->AddForce({0, 0, 4.0f}, ForceMode::Impulse);
  Find("B2").GetComponent<Rigidbody>()->AddForce({0, 0, 3.0f}, ForceMode::VelocityChange);
  engine.Frame(kFrame);
  EXPECT_NEAR(Find("B0").GetComponent<Rigidbody>()->velocity().z, 1.0f, 1e-3f);
  EXPECT_NEAR(Find("B1").GetComponent<Rigidbody>()->velocity().z, 2.0f, 1e-3f);
  EXPECT_NEAR(Find("B2").GetComponent<Rigidbody>()->velocity().z, 3.0f, 1e-3f);
}

TEST_F(PhysicsWorldTest, SettingTheTransformTeleportsADynamicBody) {
  Load([](Scene& s) {
    Ground(s);
    DynamicBox(s, "Box", {0.0f, 0.5f, 0.0f});
  });
  Run(1.0f);
  Object& box = Find("Box");
  // For a dynamic body the simulation normally drives the transform, so a write from code has to
  // win over the simulated pose. Otherwise the box would be back at x = 0 after the next frames.
  box.transform().localPosition = {10.0f, 0.5f, 3.0f};
  Run(0.5f);
  EXPECT_NEAR(box.transform().position().x, 10.0f, 1e-3f);
  EXPECT_NEAR(box.transform().position().z, 3.0f, 1e-3f);
}

struct ScaleCase {
  float scale;
  // At scale 1 the box falls 0.5 * 9.81 * 0.25 = about 1.23 units. At scale 0 no game time passes
  // and it has to stay where it is.
  float fallenAfterHalfSecond;  // of game time 0.5 * scale
};

class TimeScaleTest : public PhysicsTest, public ::testing::WithParamInterface<ScaleCase> {};

TEST_P(TimeScaleTest, PhysicsRunsOnScaledGameTime) {
  // There is no ground in this scene, so nothing cuts the fall short.
  Load([](Scene& s) { DynamicBox(s, "Box", {0.0f, 10.0f, 0.0f}); });
  Time::SetTimeScale(GetParam().scale);
  Run(0.5f);
  const float fallen = 10.0f - Find("Box").transform().position().y;
  EXPECT_NEAR(fallen, GetParam().fallenAfterHalfSecond, 0.05f);
}

// Free fall over t seconds of game time: g t^2 / 2.
INSTANTIATE_TEST_SUITE_P(Physics, TimeScaleTest,
                         ::testing::Values(ScaleCase{0.0f, 0.0f}, ScaleCase{0.2f, 0.5f * 9.81f * 0.1f * 0.1f},
                                           ScaleCase{1.0f, 0.5f * 9.81f * 0.5f * 0.5f}));

TEST_F(PhysicsWorldTest, RaycastHitsSolidsAndSkipsTriggersAndIgnoredObjects) {
  Load([](Scene& s) {
    Ground(s);
    // From y = 10 downwards the ray meets the fog at y = 6, the car's top at 2.5 and the ground at
    // 0. That order lets each query below show which pieces were skipped: 10 - 2.5 gives the car's
    // distance of 7.5.
    StaticBox(s, "Fog", {0.0f, 5.0f, 0.0f}, glm::vec3(2.0f), "Finish", true);
    Object& car = DynamicBox(s, "Car", {0.0f, 2.0f, 0.0f});
    car.GetComponent<Rigidbody>()->SetKinematic(true);
  });
  RaycastHit hit;
  ASSERT_TRUE(world.Raycast({0.0f, 10.0f, 0.0f}, {0, -1, 0}, 50.0f, hit));
  EXPECT_EQ(hit.object, &Find("Car")) << "the trigger above it is skipped";
  EXPECT_NEAR(hit.distance, 7.5f, 1e-3f);
  EXPECT_NEAR(hit.normal.y, 1.0f, 1e-4f);
  EXPECT_NE(hit.rigidbody, nullptr);

  RaycastFilter filter;
  filter.ignore = &Find("Car");
  ASSERT_TRUE(world.Raycast({0.0f, 10.0f, 0.0f}, {0, -1, 0}, 50.0f, hit, filter));
  EXPECT_EQ(hit.object, &Find("Ground"));
  // A null rigidbody is how a hit on a static piece is told apart from a hit on a body.
  EXPECT_EQ(hit.rigidbody, nullptr);

  // The car is still ignored, but the fog is now the nearest accepted hit.
  filter.hitTriggers = true;
  ASSERT_TRUE(world.Raycast({0.0f, 10.0f, 0.0f}, {0, -1, 0}, 50.0f, hit, filter));
  EXPECT_EQ(hit.object, &Find("Fog"));
}

TEST_F(PhysicsWorldTest, RaycastRefusesBadRequests) {
  Load([](Scene& s) { Ground(s); });
  RaycastHit hit;
  // Every ordered comparison with NaN is false, so a test such as "length < 0" alone would let it
  // pass. Length and origin are therefore tried separately.
  const float nan = std::nanf("");
  EXPECT_FALSE(world.Raycast({0, 5, 0}, {0, 0, 0}, 10.0f, hit)) << "no direction";
  EXPECT_FALSE(world.Raycast({0, 5, 0}, {0, -1, 0}, -1.0f, hit)) << "negative length";
  EXPECT_FALSE(world.Raycast({0, 5, 0}, {0, -1, 0}, nan, hit));
  EXPECT_FALSE(world.Raycast({nan, 5, 0}, {0, -1, 0}, 10.0f, hit));
  EXPECT_FALSE(world.Raycast({0, 5, 0}, {0, -1, 0}, 2.0f, hit)) << "the ground is out of reach";
  EXPECT_TRUE(world.Raycast({0, 5, 0}, {0, -7, 0}, 10.0f, hit)) << "the direction need not be unit length";
}

TEST_F(PhysicsWorldTest, MovedStaticColliderMovesInThePhysicsWorld) {
  Load([](Scene& s) { StaticBox(s, "Hurdle", {0.0f, 0.0f, 0.0f}, glm::vec3(1.0f)); });
  Find("Hurdle").transform().localPosition = {5.0f, 0.0f, 0.0f};
  engine.Frame(kFrame);
  RaycastHit hit;
  // Both rays are needed: the miss at x = 0 shows the old shape is gone, and the hit at x = 5
  // shows the new one is in place.
  EXPECT_FALSE(world.Raycast({0, 5, 0}, {0, -1, 0}, 10.0f, hit));
  EXPECT_TRUE(world.Raycast({5, 5, 0}, {0, -1, 0}, 10.0f, hit));
}

TEST_F(PhysicsWorldTest, DisabledOrDestroyedComponentsLeaveTheWorld) {
  Load([](Scene& s) {
    Ground(s);
    DynamicBox(s, "Box", {0.0f, 0.5f, 0.0f});
  });
  engine.Frame(kFrame);
  EXPECT_EQ(world.bodyCount(), 2u);
  Object& box = Find("Box");
  box.SetActive(false);
  // No frame runs between the deactivation and this check, while the return after activation is
  // only checked after a frame.
  EXPECT_EQ(world.bodyCount(), 1u) << "deactivation removes the body at once";
  box.SetActive(true);
  engine.Frame(kFrame);
  EXPECT_EQ(world.bodyCount(), 2u) << "and activation brings it back";

  box.GetComponent<Rigidbody>()->SetEnabled(false);
  engine.Frame(kFrame);
  EXPECT_EQ(world.bodyCount(), 2u) << "without its Rigidbody the collider is a static piece";
  RaycastHit hit;
  ASSERT_TRUE(world.Raycast({0, 5, 0}, {0, -1, 0}, 10.0f, hit));
  // The ray hits the same box as before, but it no longer counts as part of a rigid body.
  EXPECT_EQ(hit.rigidbody, nullptr);

  Object::Destroy(&box);
  engine.Frame(kFrame);
  EXPECT_EQ(world.bodyCount(), 1u);
}

TEST_F(PhysicsWorldTest, SceneLoadRemovesEveryBodyOfTheOldScene) {
  Load([](Scene& s) {
    Ground(s);
    // The boxes start at y = 1, 3, 5, 7 and 9, so these unit cubes do not overlap at the start.
    for (int i = 0; i < 5; ++i) DynamicBox(s, "Box" + std::to_string(i), {0.0f, 1.0f + 2.0f * i, 0.0f});
  });
  Run(0.5f);
  // Objects in the persistent scene outlive a scene load, so this body has to stay while the
  // ground and the five boxes go: 7 bodies before, 1 after.
  Object& keeper = engine.persistentScene().CreateObject("Keeper");
  keeper.AddComponent<BoxCollider>(glm::vec3(1.0f));
  engine.Frame(kFrame);
  EXPECT_EQ(world.bodyCount(), 7u);

  engine.scenes().Register("Empty", [](Scene&) {});
  engine.scenes().LoadSceneAsync("Empty");
  // The load is asynchronous and needs frames to finish, so the count is checked only after a
  // short run.
  Run(0.2f);
  EXPECT_EQ(world.bodyCount(), 1u) << "only the persistent piece is left";
  RaycastHit hit;
  EXPECT_TRUE(world.Raycast({0, 5, 0}, {0, -1, 0}, 10.0f, hit));
  EXPECT_EQ(hit.object, &keeper);
}

// A contact callback that tears its own world apart must not break the tick.
struct Wrecker : Component {
  // When set, the callback also replaces the scene that this component itself belongs to.
  bool loadScene = false;
  void OnCollisionEnter(const Contact& k) override {
    // Both sides go inactive while the physics world is still delivering contacts, so other
    // contacts of the same tick may name objects that have just left the world.
    k.other->SetActive(false);
    gameObject().SetActive(false);
    // Index 1 is the scene "After", which the test registers second.
    if (loadScene) Engine::Get().scenes().LoadNow(Engine::Get(), 1);
  }
  bool wantsUpdate() const override { return false; }
};

TEST_F(PhysicsWorldTest, CallbacksMayDeactivateObjectsOrLoadAScene) {
  for (bool load : {false, true}) {
    // The list is rebuilt in each round so that "Crash" is index 0 again and "After" is index 1,
    // the number Wrecker uses.
    engine.scenes().ClearBuildList();
    engine.scenes().Register("Crash", [load](Scene& s) {
      StaticBox(s, "Wall", {0, 0, 0}, glm::vec3(4.0f)).AddComponent<Wrecker>().loadScene = load;
      // The boxes stand side by side at x = -1.5, -0.4, 0.7 and 1.8 with their undersides at 2.1,
      // just above the wall's top at 2. They arrive almost together, so several contacts are
      // likely to be pending when the first callback removes the wall.
      for (int i = 0; i < 4; ++i) DynamicBox(s, "Box" + std::to_string(i), {i * 1.1f - 1.5f, 2.6f, 0.0f});
    });
    engine.scenes().Register("After", [](Scene& s) { Ground(s); });
    engine.scenes().LoadNow(engine, 0);
    Run(1.0f);
    // The first hit takes away the wall and one box, which leaves 4 - 1 = 3 bodies still falling.
    // With the scene load, only the new ground remains.
    EXPECT_EQ(world.bodyCount(), load ? 1u : 3u) << (load ? "the new scene's ground" : "the three boxes it did not hit");
  }
}

TEST_F(PhysicsWorldTest, BrokenMeshColliderCollidesWithNothing) {
  Load([](Scene& s) {
    Mesh bad;
    bad.vertices.resize(3);
    // The first triangle names vertex 7 of a mesh with 3 vertices, and the second uses vertex 0
    // three times, so no usable triangle is left.
    bad.indices = {0, 1, 7, 0, 0, 0};  // out of range, then degenerate
    s.CreateObject("Bad").AddComponent<MeshCollider>(Finish(std::move(bad)));
    s.CreateObject("None").AddComponent<MeshCollider>();
    DynamicBox(s, "Box", {0, 1, 0});
  });
  Run(0.5f);
  // The box is the one body: neither the broken mesh nor the collider without a mesh may add an
  // empty one.
  EXPECT_EQ(world.bodyCount(), 1u);
  // In half a second the box falls about 1.23 units from y = 1, enough to pass 0 if nothing stops
  // it.
  EXPECT_LT(Find("Box").transform().position().y, 0.0f) << "the box falls through where the mesh would be";
}

TEST_F(PhysicsWorldTest, SharedMeshBuildsOneBvhForManyPieces) {
  const MeshPtr road = Finish(MeshBuilder::Box({8.0f, 0.4f, 20.0f}));
  Load([&](Scene& s) {
    for (int i = 0; i < 10; ++i) {
      Object& piece = s.CreateObject("Piece" + std::to_string(i));
      piece.transform().localPosition = {0.0f, -0.2f, i * 20.0f};
      // Odd pieces are twice as wide and reach x = 8 on each side, even ones reach 4. All ten
      // share one mesh, so the scale has to be applied per piece and must not leak into the shared
      // data.
      if (i % 2) piece.transform().localScale = {2.0f, 1.0f, 1.0f};
      piece.AddComponent<MeshCollider>(road);
    }
  });
  engine.Frame(kFrame);
  RaycastHit hit;
  // The ray at x = 7 lies inside the scaled piece at z = 20 but outside the unscaled piece at z =
  // 40, which the second ray tests.
  ASSERT_TRUE(world.Raycast({7.0f, 5.0f, 20.0f}, {0, -1, 0}, 10.0f, hit)) << "scaled piece is 16 m wide";
  EXPECT_EQ(hit.object, &Find("Piece1"));
  EXPECT_FALSE(world.Raycast({7.0f, 5.0f, 40.0f}, {0, -1, 0}, 10.0f, hit)) << "unscaled piece is 8 m wide";
}

TEST_F(PhysicsWorldTest, ComponentsWithoutAPhysicsWorldDoNothing) {
  // Unlike the fixture's engine, which exists beside it, this one gets no PhysicsWorld. The
  // components must then leave the transform alone and have no body.
  Engine bare;
  bare.scenes().Register("T", [](Scene& s) { DynamicBox(s, "Box", {0, 1, 0}); });
  bare.scenes().LoadNow(bare, 0);
  bare.Frame(kFrame);
  Object* box = bare.Find("Box");
  ASSERT_NE(box, nullptr);
  EXPECT_FLOAT_EQ(box->transform().position().y, 1.0f);
  EXPECT_FALSE(box->GetComponent<Rigidbody>()->hasBody());
}

}  // namespace
}  // namespace skyramp::testing
