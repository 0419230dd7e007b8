// The catalogue: ten different cars, handling that follows the garage's
// bars, and bodies and suspension that fit together.
#include <algorithm>
#include <cctype>
#include <cmath>
#include <set>
#include <string>

#include <gtest/gtest.h>

#include "content/cars/CarCatalogue.hpp"
#include "content/cars/CarModelBuilder.hpp"
#include "content/screens/GarageScreen.hpp"
#include "state/DataCentre.hpp"

namespace skyramp::testing {
namespace {

namespace init = data_centre_initial;
// The out-of-range test below names 10 as its first index past the end, so that list has to change
// along with this count.
constexpr int kCars = kCatalogueCarCount;

std::string Upper(std::string_view s) {
  std::string out(s);
  // The lambda takes unsigned char because std::toupper is undefined for negative values other
  // than EOF, and a plain char may be signed.
  std::transform(out.begin(), out.end(), out.begin(), [](unsigned char c) { return static_cast<char>(std::toupper(c)); });
  return out;
}

// Side view of a body: its top height in slices along the car, plus its
// length, width and height. Two silhouettes are alike when these are.
std::vector<float> Silhouette(int car) {
  // Twelve slices over 5.2 m make each one about 0.43 m long, centred on the car's origin.
  constexpr int kSlices = 12;
  constexpr float kSpan = 5.2f;
  // A slice that no vertex falls in keeps -1, so two cars that are both empty there add nothing to
  // their difference.
  std::vector<float> top(kSlices, -1.0f);
  // The corners start inside out, so the first vertex replaces both of them.
  glm::vec3 lo(1e9f), hi(-1e9f);
  for (const MeshPtr& part : CarMeshesFor(car).body) {
    // A car may leave body parts out; these are null entries and add nothing to the outline.
    if (!part) continue;
    for (const Vertex& v : part->vertices) {
      lo = glm::min(lo, v.position);
      hi = glm::max(hi, v.position);
      // Maps z from -2.6..2.6 to 0..12: z = 0 gives slice 6, and z = 2.6 gives 12, which the check
      // below drops. Such a vertex still counts in lo and hi, so a long nose shows up in the
      // length.
      const int slice = static_cast<int>((v.position.z / kSpan + 0.5f) * kSlices);
      if (slice >= 0 && slice < kSlices) top[static_cast<std::size_t>(slice)] = std::max(top[static_cast<std::size_t>(slice)], v.position.y);
    }
  }
  const glm::vec3 size = hi - lo;
  // The result is 15 numbers, 12 heights and 3 sizes, in the same order for each car so that two
  // can be compared entry by entry.
  top.insert(top.end(), {size.x, size.y, size.z});
  return top;
}

TEST(CarCatalogue, TenCarsWithTheirOwnBodyPaintAndWheels) {
  // Equal body styles collapse in the set, so its size reaches kCars only when no two cars share
  // one.
  std::set<CarBody> bodies;
  for (int a = 0; a < kCars; ++a) {
    bodies.insert(CarCatalogue(a).body);
    // Starting at a + 1 visits each pair once and never compares a car with itself.
    for (int b = a + 1; b < kCars; ++b) {
      const CarDesign& x = CarCatalogue(a);
      const CarDesign& y = CarCatalogue(b);
      // The two colour distances are added, so cars may share a body colour if their accents
      // differ enough: identical bodies with accents 0.3 apart still pass.
      EXPECT_GT(glm::distance(x.paint.body, y.paint.body) + glm::distance(x.paint.accent, y.paint.accent), 0.25f)
          << "cars " << a << " and " << b << " need paint of their own";
      // Sharing one or two of these wheel properties is allowed; the check fails only when all
      // three match exactly.
      EXPECT_FALSE(x.wheels.radius == y.wheels.radius && x.wheels.rim == y.wheels.rim &&
                   x.wheels.rimColor == y.wheels.rimColor)
          << "cars " << a << " and " << b << " share their wheels";
    }
  }
  EXPECT_EQ(bodies.size(), static_cast<std::size_t>(kCars)) << "every car has a body style of its own";
}

TEST(CarCatalogue, NoTwoSilhouettesAlike) {
  std::vector<std::vector<float>> shapes;
  for (int i = 0; i < kCars; ++i) shapes.push_back(Silhouette(i));
  for (int a = 0; a < kCars; ++a)
    for (int b = a + 1; b < kCars; ++b) {
      // Sums the absolute differences over all 15 entries, so many small differences count as much
      // as one large one: 0.1 m in each of the 12 slices gives 1.2 and passes.
      float diff = 0.0f;
      for (std::size_t k = 0; k < shapes[0].size(); ++k) diff += std::fabs(shapes[a][k] - shapes[b][k]);
      EXPECT_GT(diff, 1.0f) << "cars " << a << " and " << b << " look alike from the side";
    }
}

TEST(CarCatalogue, NamesAreTheOnesTheGarageShows) {
  const std::vector<std::string>& shown = CarNames();
  // The shown list may be longer than the catalogue, but not shorter, since the loop indexes it by
  // car. Only the catalogue name is upper-cased, so the shown names must be in capitals already.
  ASSERT_GE(shown.size(), static_cast<std::size_t>(kCars));
  for (int i = 0; i < kCars; ++i) EXPECT_EQ(Upper(CarCatalogue(i).name), shown[static_cast<std::size_t>(i)]) << "car " << i;
}

TEST(CarCatalogue, AnIndexOutsideTheTableGivesTheFirstCar) {
  // The lowest int is written as a subtraction because 2147483648 does not fit in an int: its
  // negation would have a wider type, and the braced list could no longer be deduced as a list of
  // int.
  for (int bad : {-1, 10, 1000, -2147483647 - 1}) {
    EXPECT_FALSE(IsCatalogueCar(bad));
    // Comparing addresses asks for more than equal contents: a bad index must lead to the very
    // object that index 0 returns.
    EXPECT_EQ(&CarCatalogue(bad), &CarCatalogue(0)) << bad;
    EXPECT_EQ(&CarMeshesFor(bad), &CarMeshesFor(0)) << bad;
    EXPECT_EQ(CarTuning(bad).mass, CarTuning(0).mass) << bad;
  }
}

TEST(CarCatalogue, TheStockCarDrivesAsTheCarTheLevelsWereTunedWith) {
  // A default-constructed VehicleTuning is the reference here, so changing its defaults means
  // changing car 0 as well.
  const VehicleTuning stock;
  const VehicleTuning t = CarTuning(0);
  EXPECT_FLOAT_EQ(t.mass, stock.mass);
  EXPECT_FLOAT_EQ(t.frictionSlip, stock.frictionSlip);
  EXPECT_FLOAT_EQ(t.suspensionStiffness, stock.suspensionStiffness);
  EXPECT_FLOAT_EQ(t.suspensionTravel, stock.suspensionTravel);
  EXPECT_FLOAT_EQ(t.steerSpeed, stock.steerSpeed);
  EXPECT_FLOAT_EQ(t.maxSteerAngle, stock.maxSteerAngle);
  // Positions get a small absolute slack, while the plain values above must agree to within a few
  // float steps.
  EXPECT_NEAR(t.centerOfMass.y, stock.centerOfMass.y, 1e-4f);
  // The loop below indexes both wheel lists with one counter, so a different count has to end the
  // test here.
  ASSERT_EQ(t.wheels.size(), stock.wheels.size());
  for (std::size_t i = 0; i < t.wheels.size(); ++i) {
    EXPECT_NEAR(glm::distance(t.wheels[i].position, stock.wheels[i].position), 0.0f, 2e-3f) << "wheel " << i;
    EXPECT_EQ(t.wheels[i].steers, stock.wheels[i].steers);
  }
}

// Every pair of cars: the better handling bar grips harder and steers
// quicker; the better brake bar brakes harder; equal bars, equal values.
TEST(CarHandling, FollowsTheGaragesBars) {
  // Runs over ordered pairs, so the "less than" branches are enough: a pair skipped one way round
  // is checked when a and b swap. With a == b the equal branch also checks that two calls for one
  // car give the same grip.
  for (int a = 0; a < kCars; ++a)
    for (int b = 0; b < kCars; ++b) {
      const VehicleTuning ta = CarTuning(a), tb = CarTuning(b);
      const auto i = static_cast<std::size_t>(a), j = static_cast<std::size_t>(b);
      if (init::Car_HAND[i] < init::Car_HAND[j]) {
        EXPECT_LT(ta.frictionSlip, tb.frictionSlip) << a << " vs " << b;
        EXPECT_LT(ta.steerSpeed, tb.steerSpeed) << a << " vs " << b;
        EXPECT_LT(ta.highSpeedSteerAngle, tb.highSpeedSteerAngle) << a << " vs " << b;
      } else if (init::Car_HAND[i] == init::Car_HAND[j]) {
        EXPECT_FLOAT_EQ(ta.frictionSlip, tb.frictionSlip) << a << " vs " << b;
      }
      if (init::Car_BRAKES[i] < init::Car_BRAKES[j]) {
        EXPECT_LT(ta.brakeDecel, tb.brakeDecel) << a << " vs " << b;
      }
    }
}

TEST(CarHandling, EachCarHasItsOwnWeightAndSuspension) {
  // Two cars may share a weight or a spring rate, as long as at least one of the three values
  // differs.
  std::set<std::tuple<float, float, float>> setups;
  for (int i = 0; i < kCars; ++i) {
    const VehicleTuning t = CarTuning(i);
    setups.insert({t.mass, t.suspensionStiffness, t.suspensionTravel});
  }
  EXPECT_EQ(setups.size(), static_cast<std::size_t>(kCars));
  // The monster truck is the heaviest and softest, the buggy the lightest.
  int heaviest = 0, lightest = 0, softest = 0;
  // Car 0 is the starting candidate for all three, and the strict comparisons keep the lower index
  // on a tie.
  for (int i = 1; i < kCars; ++i) {
    if (CarTuning(i).mass > CarTuning(heaviest).mass) heaviest = i;
    if (CarTuning(i).mass < CarTuning(lightest).mass) lightest = i;
    if (CarTuning(i).suspensionStiffness < CarTuning(softest).suspensionStiffness) softest = i;
  }
  EXPECT_EQ(CarCatalogue(heaviest).body, CarBody::MonsterTruck);
  EXPECT_EQ(CarCatalogue(softest).body, CarBody::MonsterTruck);
  EXPECT_EQ(CarCatalogue(lightest).body, CarBody::Buggy);
}

// Bodies, wheels and springs fit: the wheels touch the ground at rest, the
// springs carry a loop's load, the body clears the road with them fully
// compressed, and the drawn wheels are the wheels that drive.
TEST(CarGeometry, BodyWheelsAndSpringsFitTogether) {
  constexpr float kLoopLoad = 7.0f * 9.81f;  // m/s² at the bottom of a loop
  for (int i = 0; i < kCars; ++i) {
    SCOPED_TRACE("car " + std::to_string(i));
    const VehicleTuning t = CarTuning(i);
    const CarMeshes& m = CarMeshesFor(i);
    ASSERT_EQ(t.wheels.size(), 4u);
    // Height of the tyre's lowest point relative to the car's origin: down from the mount by the
    // spring length left after sagging, then by the radius. For instance, mount 0.1, rest length
    // 0.4, sag 0.1 and radius 0.35 give 0.1 - 0.3 - 0.35 = -0.55.
    const float restGround = t.wheels[0].position.y - (t.suspensionRestLength - CarRestSag(i)) - t.wheelRadius;
    EXPECT_NEAR(restGround, -kCarOriginHeight, 1e-4f) << "wheels stand on the ground at rest";
    // Stiffness times travel is compared directly with an acceleration, so stiffness counts per
    // unit of mass. The load is 68.67 m/s², or about 17.2 per wheel; a stiffness of 60 would need
    // at least 0.29 m of travel.
    EXPECT_GE(4.0f * t.suspensionStiffness * t.suspensionTravel, kLoopLoad) << "springs carry a loop";
    // The force cap is a real force, hence the division by mass. Each wheel must manage 1.5 times
    // its quarter share, about 25.8 m/s², so the cap does not cut in before the springs have done
    // their work.
    EXPECT_GE(t.maxSuspensionForce / t.mass, kLoopLoad / 4.0f * 1.5f);

    // The same sum with the spring shortened by its full travel: the highest the road can come
    // towards the body.
    const float fullyCompressedGround = t.wheels[0].position.y - (t.suspensionRestLength - t.suspensionTravel) - t.wheelRadius;
    // Besides the loop, hulls[0] is read further down, so an empty list must stop here.
    ASSERT_FALSE(m.hulls.empty());
    for (const CarHull& h : m.hulls) {
      EXPECT_GT(h.centre.y - h.size.y * 0.5f, fullyCompressedGround + 0.02f) << "the body clears the road";
      EXPECT_GT(h.size.x * h.size.y * h.size.z, 0.1f);
    }
    EXPECT_LT(t.centerOfMass.y, m.hulls[0].centre.y) << "the weight sits low";
    // The tyre is dereferenced on the next line, so a missing mesh ends the test instead of
    // crashing it.
    ASSERT_TRUE(m.tyre && m.rimLeft && m.rimRight);
    EXPECT_NEAR((m.tyre->boundsMax.y - m.tyre->boundsMin.y) * 0.5f, t.wheelRadius, 0.02f) << "drawn tyre = wheel";
    EXPECT_FALSE(m.exhausts.empty()) << "somewhere for the nitro flames";
    EXPECT_TRUE(m.body[static_cast<std::size_t>(CarPart::Paint)]) << "a painted body";
    EXPECT_TRUE(m.body[static_cast<std::size_t>(CarPart::Headlight)]);
  }
}

// Every body mesh is well formed: whole triangles, indices in range, unit
// normals, finite positions.
TEST(CarGeometry, MeshesAreWellFormed) {
  for (int i = 0; i < kCars; ++i) {
    const CarMeshes& m = CarMeshesFor(i);
    std::vector<MeshPtr> all(m.body.begin(), m.body.end());
    // The tyre and rims are kept outside the body array and have to be added by hand to be checked
    // too.
    all.insert(all.end(), {m.tyre, m.rimLeft, m.rimRight});
    for (const MeshPtr& mesh : all) {
      if (!mesh) continue;
      ASSERT_EQ(mesh->indices.size() % 3, 0u);
      // ASSERT rather than EXPECT inside these loops: one broken mesh then gives one message, not
      // one per vertex.
      for (std::uint32_t idx : mesh->indices) ASSERT_LT(idx, mesh->vertices.size()) << "car " << i;
      for (const Vertex& v : mesh->vertices) {
        // One check covers three coordinates, because a NaN or an infinity in any of them leaves
        // the sum non-finite; opposite infinities add up to NaN.
        ASSERT_TRUE(std::isfinite(v.position.x + v.position.y + v.position.z)) << "car " << i;
        ASSERT_NEAR(glm::length(v.normal), 1.0f, 1e-3f) << "car " << i;
      }
    }
  }
}

}  // namespace
}  // namespace skyramp::testing
