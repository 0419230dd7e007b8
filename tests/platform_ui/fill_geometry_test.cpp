// Exact geometry of image fills and rounded shapes.
#include <cmath>

#include <gtest/gtest.h>

#include "platform/ui/UiGeometry.hpp"

namespace skyramp::test {
namespace {

using uigeom::Polygon;

// Starts inside out, lo at 1e9 and hi at -1e9, so the first vertex replaces both corners. With no
// vertices it stays inside out, and a bounds check against a real rectangle then fails instead of
// passing by accident.
struct Bounds {
  glm::vec2 lo{1e9f}, hi{-1e9f};
};
// Looks at the first n pieces only. The output array has two slots whatever the fill returns, so n
// must be the count that came back from the fill.
Bounds BoundsOf(const Polygon* pieces, int n) {
  Bounds b;
  for (int i = 0; i < n; ++i)
    for (glm::vec2 p : pieces[i]) {
      b.lo = glm::min(b.lo, p);
      b.hi = glm::max(b.hi, p);
    }
  return b;
}

// The sum equals the covered area only while the pieces don't overlap. A shared region would count
// twice and push the total over the expected fraction.
float TotalArea(const Polygon* pieces, int n) {
  float a = 0.0f;
  for (int i = 0; i < n; ++i) a += uigeom::Area(pieces[i]);
  return a;
}

// Checks that the outline turns the same way at every corner, taking the direction from the first
// corner that really turns, so both windings are accepted. An empty or fully collinear polygon
// also passes, which is why callers check area or bounds as well.
bool IsConvex(const Polygon& p) {
  float sign = 0.0f;
  for (std::size_t i = 0, n = p.size(); i < n; ++i) {
    const glm::vec2 a = p[i], b = p[(i + 1) % n], c = p[(i + 2) % n];
    const float cross = (b.x - a.x) * (c.y - b.y) - (b.y - a.y) * (c.x - b.x);
    // A vertex in the middle of a straight edge gives a cross product near zero whose sign is just
    // rounding noise. Without this skip it could be taken for a turn the wrong way.
    if (std::fabs(cross) < 1e-3f) continue;
    if (sign == 0.0f) sign = cross;
    if (sign * cross < 0.0f) return false;
  }
  return true;
}

// Builds the outline and fills it against the same rect, so the amount is measured on the shape's
// own bounds. The result is the number of entries of out that were written; later entries must not
// be read.
int FillRect(const UiRect& r, FillMethod m, FillOrigin o, bool cw, float amount, Polygon out[2], float radius = 0.0f) {
  Polygon shape, scratch;
  uigeom::RoundedRect(r, radius, 6, shape);
  return uigeom::Fill(shape, r, m, o, cw, amount, out, scratch);
}

struct RadialCase {
  float amount;
  FillOrigin origin;
  bool clockwise;
  // Equals the amount in these cases because a square is symmetric about its 45 degree lines. That
  // doesn't hold at other angles: a twelfth of a turn from the top covers 0.5 * 50 * 50 *
  // tan(30°), about 722 of 10000, not 833.
  float areaFraction;
  glm::vec2 lo, hi;  // expected bounds in a 100×100 square at the origin
};

TEST(RadialFill, CoversExactlyTheSweptPartOfTheSquare) {
  const RadialCase cases[] = {
      {0.25f, FillOrigin::Top, true, 0.25f, {50, 0}, {100, 50}},      // 12 to 3 o'clock: top-right quadrant
      {0.25f, FillOrigin::Top, false, 0.25f, {0, 0}, {50, 50}},       // 12 to 9 o'clock: top-left quadrant
      {0.25f, FillOrigin::Right, true, 0.25f, {50, 50}, {100, 100}},  // 3 to 6 o'clock
      {0.25f, FillOrigin::Bottom, true, 0.25f, {0, 50}, {50, 100}},   // 6 to 9 o'clock
      {0.125f, FillOrigin::Top, true, 0.125f, {50, 0}, {100, 50}},    // to the top-right corner
      {0.5f, FillOrigin::Top, true, 0.5f, {50, 0}, {100, 100}},       // right half
      {0.75f, FillOrigin::Top, true, 0.75f, {0, 0}, {100, 100}},
      {1.0f, FillOrigin::Top, true, 1.0f, {0, 0}, {100, 100}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(testing::Message() << "amount " << c.amount << " origin " << static_cast<int>(c.origin)
                                    << (c.clockwise ? " cw" : " ccw"));
    Polygon out[2];
    const int n = FillRect({0, 0, 100, 100}, FillMethod::Radial360, c.origin, c.clockwise, c.amount, out);
    // At least one rather than exactly one, since a sweep beyond half a turn has a reflex corner
    // at the centre and can't be a single convex piece. The assert also keeps the bounds below
    // from being taken over nothing.
    ASSERT_GE(n, 1);
    EXPECT_NEAR(TotalArea(out, n), c.areaFraction * 10000.0f, 0.5f);
    const Bounds b = BoundsOf(out, n);
    EXPECT_NEAR(b.lo.x, c.lo.x, 1e-3f);
    EXPECT_NEAR(b.lo.y, c.lo.y, 1e-3f);
    EXPECT_NEAR(b.hi.x, c.hi.x, 1e-3f);
    EXPECT_NEAR(b.hi.y, c.hi.y, 1e-3f);
    for (int i = 0; i < n; ++i) EXPECT_TRUE(IsConvex(out[i]));
  }
}

TEST(RadialFill, MeasuresTheTurnInTheRectsOwnSquare) {
  // A quarter of a wide bar is still one quadrant (half the width, half the height).
  Polygon out[2];
  // The rect runs over x 10..310 and y 20..80, so its centre is (160, 50). The top-right quadrant
  // is 150 by 30, which is 4500 or a quarter of 18000.
  const int n = FillRect({10, 20, 300, 60}, FillMethod::Radial360, FillOrigin::Top, true, 0.25f, out);
  ASSERT_EQ(n, 1);
  EXPECT_NEAR(TotalArea(out, n), 300.0f * 60.0f / 4.0f, 0.5f);
  const Bounds b = BoundsOf(out, n);
  EXPECT_NEAR(b.lo.x, 160.0f, 1e-3f);
  EXPECT_NEAR(b.hi.y, 50.0f, 1e-3f);
}

TEST(RadialFill, TheSingleFanCoversTheSameAreaWithoutFolding) {
  // The painter draws a radial fill as one fan from the centre; it must match
  // the convex pieces and never fold over itself, rounded corners or not.
  for (float radius : {0.0f, 40.0f}) {
    // The amounts lie on both sides of half a turn, where the convex pieces have to split, and end
    // with an almost closed turn and a closed one.
    for (float amount : {0.05f, 0.25f, 0.4f, 0.5f, 0.6f, 0.75f, 0.9f, 0.999f, 1.0f}) {
      for (bool cw : {true, false}) {
        SCOPED_TRACE(testing::Message() << "radius " << radius << " amount " << amount << (cw ? " cw" : " ccw"));
        const UiRect r{20, 30, 240, 160};
        Polygon shape, scratch, fan, pieces[2];
        uigeom::RoundedRect(r, radius, 6, shape);
        const int n = uigeom::Fill(shape, r, FillMethod::Radial360, FillOrigin::Top, cw, amount, pieces, scratch);
        uigeom::RadialFan(shape, r, FillOrigin::Top, cw, amount, fan);
        ASSERT_GE(fan.size(), 3u);
        EXPECT_NEAR(uigeom::Area(fan), TotalArea(pieces, n), 0.05f);
        float sign = 0.0f;
        // Triangle i joins fan[0], the shared centre, with points i and i + 1. All of them must
        // wind like the first one that has any area; a flipped triangle would paint over its
        // neighbours.
        for (std::size_t i = 1; i + 1 < fan.size(); ++i) {
          const glm::vec2 a = fan[i] - fan[0], b = fan[i + 1] - fan[0];
          const float cross = a.x * b.y - a.y * b.x;
          // A triangle squeezed to a line covers nothing and has no reliable direction.
          if (std::fabs(cross) < 1e-3f) continue;
          if (sign == 0.0f) sign = cross;
          EXPECT_GT(sign * cross, 0.0f) << "fan triangle " << i << " is flipped";
        }
      }
    }
  }
  Polygon shape, fan;
  uigeom::RoundedRect({0, 0, 100, 100}, 0.0f, 6, shape);
  uigeom::RadialFan(shape, {0, 0, 100, 100}, FillOrigin::Top, true, 0.0f, fan);
  EXPECT_TRUE(fan.empty());
}

TEST(RadialFill, EmptyAndOutOfRangeAmounts) {
  Polygon out[2];
  // Amounts at or below zero give no pieces, and anything above one is a full turn: 7.0 yields one
  // piece with the whole 10000.
  EXPECT_EQ(FillRect({0, 0, 100, 100}, FillMethod::Radial360, FillOrigin::Top, true, 0.0f, out), 0);
  EXPECT_EQ(FillRect({0, 0, 100, 100}, FillMethod::Radial360, FillOrigin::Top, true, -3.0f, out), 0);
  ASSERT_EQ(FillRect({0, 0, 100, 100}, FillMethod::Radial360, FillOrigin::Top, true, 7.0f, out), 1);
  EXPECT_NEAR(uigeom::Area(out[0]), 10000.0f, 0.01f);
  // NaN reads as full rather than drawing garbage.
  ASSERT_EQ(FillRect({0, 0, 100, 100}, FillMethod::Radial360, FillOrigin::Top, true, std::nanf(""), out), 1);
  EXPECT_NEAR(uigeom::Area(out[0]), 10000.0f, 0.01f);
  // A degenerate rect fills nothing.
  EXPECT_EQ(FillRect({0, 0, 0, 100}, FillMethod::Radial360, FillOrigin::Top, true, 0.5f, out), 0);
}

struct LinearCase {
  FillMethod method;
  FillOrigin origin;
  float amount;
  glm::vec2 lo, hi;  // in a 200×100 rect at (50, 40)
};

TEST(LinearFill, CoversTheFractionFromTheOriginSide) {
  // Auto means the left side for a horizontal fill and the bottom for a vertical one. 37% of 200
  // is 74 units of width; 25% of 100 is 25 units of height, so a fill from the bottom starts at
  // 140 - 25 = 115.
  const LinearCase cases[] = {
      {FillMethod::Horizontal, FillOrigin::Auto, 0.37f, {50, 40}, {50 + 74, 140}},
      {FillMethod::Horizontal, FillOrigin::Left, 0.37f, {50, 40}, {50 + 74, 140}},
      {FillMethod::Horizontal, FillOrigin::Right, 0.37f, {250 - 74, 40}, {250, 140}},
      {FillMethod::Vertical, FillOrigin::Auto, 0.25f, {50, 115}, {250, 140}},
      {FillMethod::Vertical, FillOrigin::Top, 0.25f, {50, 40}, {250, 65}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(testing::Message() << "method " << static_cast<int>(c.method) << " origin "
                                    << static_cast<int>(c.origin));
    Polygon out[2];
    // One straight cut through a convex shape leaves one convex piece, so the count is exact here.
    ASSERT_EQ(FillRect({50, 40, 200, 100}, c.method, c.origin, true, c.amount, out), 1);
    EXPECT_NEAR(uigeom::Area(out[0]), c.amount * 20000.0f, 0.05f);
    const Bounds b = BoundsOf(out, 1);
    EXPECT_NEAR(b.lo.x, c.lo.x, 1e-3f);
    EXPECT_NEAR(b.lo.y, c.lo.y, 1e-3f);
    EXPECT_NEAR(b.hi.x, c.hi.x, 1e-3f);
    EXPECT_NEAR(b.hi.y, c.hi.y, 1e-3f);
  }
}

TEST(LinearFill, ARoundedBarIsCutAtTheSameLine) {
  Polygon out[2];
  ASSERT_EQ(FillRect({0, 0, 400, 60}, FillMethod::Horizontal, FillOrigin::Left, true, 0.5f, out, 30.0f), 1);
  const Bounds b = BoundsOf(out, 1);
  EXPECT_NEAR(b.hi.x, 200.0f, 1e-3f);
  EXPECT_TRUE(IsConvex(out[0]));
  // Half a capsule: the straight half plus half of the round ends' disc.
  const float capsule = 340.0f * 60.0f + 3.14159265f * 30.0f * 30.0f;
  // The round ends are chords rather than true arcs and enclose slightly less than the disc, hence
  // the 1% margin, about 232 of 23227.
  EXPECT_NEAR(uigeom::Area(out[0]), capsule / 2.0f, capsule * 0.01f);
}

TEST(RoundedRect, RadiusIsClampedAndCornersStayInside) {
  Polygon p;
  // The most that fits is half the shorter side, here 20. An unclamped 500 would send the corner
  // points far outside the rect.
  uigeom::RoundedRect({0, 0, 100, 40}, 500.0f, 8, p);
  const Bounds b = BoundsOf(&p, 1);
  EXPECT_NEAR(b.lo.x, 0.0f, 1e-3f);
  EXPECT_NEAR(b.hi.x, 100.0f, 1e-3f);
  EXPECT_NEAR(b.hi.y, 40.0f, 1e-3f);
  EXPECT_TRUE(IsConvex(p));
  // A full-height radius meets in the middle: no doubled vertices.
  for (std::size_t i = 0; i < p.size(); ++i) EXPECT_GT(glm::length(p[i] - p[(i + 1) % p.size()]), 1e-4f);
  // Without a radius each corner must be a single point, not an arc collapsed into repeated
  // vertices.
  uigeom::RoundedRect({0, 0, 100, 40}, 0.0f, 8, p);
  EXPECT_EQ(p.size(), 4u);
}

}  // namespace
}  // namespace skyramp::test
