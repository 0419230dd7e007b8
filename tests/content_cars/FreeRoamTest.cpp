// The free-roam island, as the game loads it: gifts to find, a car waiting
// at the spawn, ground without holes wherever a car can come down, and a
// gift that pays when a car drives into it.
#include <cmath>
#include <string>

#include <gtest/gtest.h>

#include "content/cars/CarCatalogue.hpp"
#include "content/scenes/FreeRoamIsland.hpp"
#include "gameplay/LevelTestKit.hpp"
#include "platform/physics/Collider.hpp"
#include "platform/physics/Rigidbody.hpp"

namespace skyramp::testing {
namespace {

// Distance on the ground plane; height is left out, so objects match their planned spots whatever
// the terrain does.
float Distance2D(const glm::vec3& a, const glm::vec3& b) { return glm::distance(glm::vec2(a.x, a.z), glm::vec2(b.x, b.z)); }

TEST(FreeRoam, GiftsAreSolidTaggedBoxesSpreadOverTheIsland) {
  LevelWorld w(3);
  // Gifts are loose bodies, so they get three seconds to fall and settle before their positions
  // are compared.
  w.Run(3.0);
  const FreeRoamLayout& L = FreeRoamIsland();
  const std::vector<Object*> gifts = w.engine.FindObjectsWithTag("Gift");
  ASSERT_GE(L.gifts.size(), 12u);
  // Equal counts matter for the matching below: spots lie over 20 m apart and a gift must be
  // within 0.3 m of its spot, so no gift can serve two spots and none is left over.
  ASSERT_EQ(gifts.size(), L.gifts.size());
  int quadrants[4] = {0, 0, 0, 0};
  for (const glm::vec3& spot : L.gifts) {
    Object* g = nullptr;
    // Finds the gift nearest to this spot; the order of the tag search need not follow the layout.
    for (Object* o : gifts)
      if (!g || Distance2D(o->transform().position(), spot) < Distance2D(g->transform().position(), spot)) g = o;
    ASSERT_NE(g, nullptr);
    const glm::vec3 p = g->transform().position();
    EXPECT_LT(glm::distance(p, spot), 0.3f) << "the gift at " << spot.x << "," << spot.z << " rests where it was put";
    const auto* box = g->GetComponent<BoxCollider>();
    ASSERT_NE(box, nullptr);
    EXPECT_FALSE(box->isTrigger) << "the car collides with a gift (a solid contact)";
    const auto* rb = g->GetComponent<Rigidbody>();
    ASSERT_NE(rb, nullptr);
    EXPECT_FALSE(rb->isKinematic()) << "a car knocks it aside";
    // Bit 0 is set for positive x and bit 1 for positive z, so a spot at x = -50, z = 80 lands in
    // quadrant 2.
    ++quadrants[(spot.x > 0.0f ? 1 : 0) + (spot.z > 0.0f ? 2 : 0)];
    // The spot itself is skipped by address, not by value, so two layout entries with the same
    // coordinates would still be caught.
    for (const glm::vec3& other : L.gifts)
      if (&other != &spot) {
        EXPECT_GT(Distance2D(spot, other), 20.0f) << "gifts are spread out";
      }
  }
  for (int q : quadrants) EXPECT_GE(q, 2) << "gifts in every quarter of the island";
}

class FreeRoamCar : public ::testing::TestWithParam<int> {};

TEST_P(FreeRoamCar, WaitsAtTheSpawnAndSettlesOnItsWheels) {
  LevelWorld w(3, 0, GetParam());
  w.Run(2.5);
  Object& car = w.car();
  // Object names count from 1 while car indices count from 0: parameter 6 expects "Car7".
  EXPECT_EQ(car.name(), "Car" + std::to_string(GetParam() + 1));
  const FreeRoamLayout& L = FreeRoamIsland();
  EXPECT_LT(Distance2D(car.transform().position(), L.spawn), 0.3f);
  EXPECT_NEAR(car.transform().position().y, IslandGroundHeight(L.spawn.x, L.spawn.z) + kCarOriginHeight, 0.05f);
  EXPECT_EQ(w.vc().wheelsOnGround(), 4);
  EXPECT_GT(car.transform().up().y, 0.995f);
}

INSTANTIATE_TEST_SUITE_P(SomeCars, FreeRoamCar, ::testing::Values(0, 6, 8, 9));

// Straight down from high above, anywhere inside the sea walls, there is
// something solid, and never below the sea floor.
TEST(FreeRoam, TheWorldHasNoHoles) {
  LevelWorld w(3);
  // Fetched after the level is built, since it is that level's physics the rays must go through.
  PhysicsWorld* physics = PhysicsWorld::Current();
  ASSERT_NE(physics, nullptr);
  const FreeRoamLayout& L = FreeRoamIsland();
  int misses = 0;
  // Samples start 3 m inside the edge. The 9.7 m step drifts by 0.3 m per sample against a 10 m
  // grid, so the rays do not keep hitting the same place on regular tiles.
  for (float x = -L.worldHalfSize + 3.0f; x < L.worldHalfSize; x += 9.7f)
    for (float z = -L.worldHalfSize + 3.0f; z < L.worldHalfSize; z += 9.7f) {
      RaycastHit hit;
      RaycastFilter filter;
      // Without this the ray over the spawn would stop at the car's roof and say nothing about the
      // ground below it.
      filter.ignore = &w.car();
      // The ray runs from y = 80 down to y = -120. A hit more than 0.15 m below the sea floor
      // counts as a hole as well, and hit is read only when the ray struck something.
      if (!physics->Raycast({x, 80.0f, z}, {0.0f, -1.0f, 0.0f}, 200.0f, hit, filter) || hit.point.y < L.seaFloor - 0.15f) {
        ++misses;
        ADD_FAILURE() << "a hole at " << x << ", " << z;
        // Gives up after the sixth hole, so a missing stretch of ground does not flood the log.
        if (misses > 5) return;
      }
    }
}

// Only x and z are given; the test finds the height with a ray. The name becomes part of the
// test's name, so it must stay free of spaces.
struct Drop {
  const char* where;
  float x, z;
};

class FreeRoamDrop : public ::testing::TestWithParam<Drop> {};

// A car dropped from 2 m lands on its wheels there and stays on top.
TEST_P(FreeRoamDrop, ACarLandsOnTheGround) {
  LevelWorld w(3, 0, 0);
  w.Run(1.0);
  Object& car = w.car();
  RaycastHit hit;
  RaycastFilter filter;
  filter.ignore = &car;
  ASSERT_TRUE(PhysicsWorld::Current()->Raycast({GetParam().x, 80.0f, GetParam().z}, {0, -1, 0}, 200.0f, hit, filter));
  auto* rb = car.GetComponent<Rigidbody>();
  rb->Teleport({GetParam().x, hit.point.y + kCarOriginHeight + 2.0f, GetParam().z}, glm::quat(1, 0, 0, 0));
  // Both velocities are cleared so that each drop starts from rest. Falling 2 m then takes about
  // 0.64 s, which leaves most of the 2.5 s below for settling.
  rb->SetVelocity(glm::vec3(0.0f));
  rb->SetAngularVelocity(glm::vec3(0.0f));
  w.Run(2.5);
  // Slopes let it roll on: measure against the ground where it stands now.
  const glm::vec3 p = car.transform().position();
  RaycastHit under;
  // The ray starts 40 m above the car, not at it: if the car fell through, this finds the surface
  // over its head, and the height check below fails.
  ASSERT_TRUE(PhysicsWorld::Current()->Raycast({p.x, p.y + 40.0f, p.z}, {0, -1, 0}, 200.0f, under, filter));
  // Looser than on flat ground because some spots are slopes or bumps: one wheel may hang, and
  // 0.85 allows a tilt of about 32 degrees.
  EXPECT_GE(w.vc().wheelsOnGround(), 3);
  EXPECT_GT(car.transform().up().y, 0.85f);
  EXPECT_GT(p.y, under.point.y + 0.4f) << "on top, not through";
  EXPECT_LT(p.y, under.point.y + kCarOriginHeight + 0.4f);
}

INSTANTIATE_TEST_SUITE_P(
    Spots, FreeRoamDrop,
    ::testing::Values(Drop{"Plaza", 5.0f, -10.0f}, Drop{"ParkRoad", 0.0f, 150.0f}, Drop{"SkyDeck", -150.0f, 110.0f},
                      Drop{"HalfPipe", 155.0f, 70.0f}, Drop{"Whoops", 70.0f, 200.0f}, Drop{"Hilltop", -170.0f, -150.0f},
                      Drop{"EastHill", 170.0f, -130.0f}, Drop{"Meadow", -90.0f, -60.0f}, Drop{"Beach", 0.0f, -375.0f},
                      Drop{"Shallows", 300.0f, -420.0f}, Drop{"OpenSea", 520.0f, 520.0f}),
    [](const ::testing::TestParamInfo<Drop>& p) { return std::string(p.param.where); });

TEST(FreeRoam, DrivingIntoAGiftPaysIt) {
  LevelWorld w(3, 0, 0);
  w.Run(1.0);
  const glm::vec3 spot = FreeRoamIsland().gifts.front();
  Object* gift = nullptr;
  for (Object* o : w.engine.FindObjectsWithTag("Gift"))
    if (!gift || Distance2D(o->transform().position(), spot) < Distance2D(gift->transform().position(), spot)) gift = o;
  ASSERT_NE(gift, nullptr);
  // The gift may be destroyed during the drive, which would leave the raw pointer dangling; the
  // Ref tests as false instead.
  Ref<Object> target = gift;
  auto* rb = w.car().GetComponent<Rigidbody>();
  // The car starts 12 m short of the gift and unrotated, so it faces +z, straight at it. The
  // ground height is taken under the car's own starting point, not under the gift.
  rb->Teleport({spot.x, IslandGroundHeight(spot.x, spot.z - 12.0f) + kCarOriginHeight, spot.z - 12.0f}, glm::quat(1, 0, 0, 0));
  // Coins is static and may not start at zero, so the payout is measured as a difference.
  const int32_t coins = DataCentre::Coins;
  OnScreenControls::Press(OnScreenControl::Gas);
  // Stops on the first frame the balance changes, or after 360 frames if the car misses the gift.
  for (int i = 0; i < 6 * 60 && DataCentre::Coins == coins; ++i) w.Frames(1);
  OnScreenControls::Release(OnScreenControl::Gas);
  EXPECT_EQ(DataCentre::Coins, coins + playercontroller::kGiftCoins);
  w.Run(1.0);
  EXPECT_TRUE(!target || !target->activeSelf()) << "a gift pays once and goes";
}

}  // namespace
}  // namespace skyramp::testing
