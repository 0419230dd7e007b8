// Mesh generators: valid indices, faces wound outwards, pieces that join up.
#include <cmath>
#include <functional>
#include <limits>

#include <glm/gtc/matrix_transform.hpp>
#include <gtest/gtest.h>

#include "platform/render/MeshBuilder.hpp"

namespace skyramp {
namespace {

namespace mb = MeshBuilder;

// Not normalised: its length is twice the triangle's area, and a triangle without area gives a
// zero vector.
glm::vec3 FaceNormal(const Mesh& m, std::size_t tri) {
  const glm::vec3& a = m.vertices[m.indices[tri * 3]].position;
  const glm::vec3& b = m.vertices[m.indices[tri * 3 + 1]].position;
  const glm::vec3& c = m.vertices[m.indices[tri * 3 + 2]].position;
  return glm::cross(b - a, c - a);
}

// Every triangle's winding agrees with the normals stored on its vertices.
void ExpectConsistent(const Mesh& m) {
  // These assertions come first because the loops below index the vertex list directly. A fatal
  // assertion leaves only this helper, not the test that called it.
  ASSERT_GT(m.triangleCount(), 0u);
  ASSERT_EQ(m.indices.size() % 3, 0u);
  for (std::uint32_t i : m.indices) ASSERT_LT(i, m.vertices.size());
  for (const Vertex& v : m.vertices) {
    // A NaN or infinity in any coordinate carries over into the sum, so one check covers all
    // three.
    ASSERT_TRUE(std::isfinite(v.position.x + v.position.y + v.position.z));
    ASSERT_NEAR(glm::length(v.normal), 1.0f, 1e-4f);
  }
  for (std::size_t t = 0; t < m.triangleCount(); ++t) {
    const glm::vec3 n = FaceNormal(m, t);
    // Triangles with practically no area have no usable direction; normalising them would divide
    // by zero.
    if (glm::dot(n, n) < 1e-12f) continue;
    const glm::vec3& stored = m.vertices[m.indices[t * 3]].normal;
    ASSERT_GT(glm::dot(glm::normalize(n), stored), 0.0f) << "triangle " << t << " is wound against its normal";
  }
}

// For convex solids: every face looks away from a point inside.
void ExpectOutward(const Mesh& m) {
  // The average of the vertices lies inside a convex solid, which makes it a valid reference
  // point. It would prove nothing for a loop or a bend, so those are checked with ExpectConsistent
  // alone.
  glm::vec3 inside(0.0f);
  for (const Vertex& v : m.vertices) inside += v.position;
  inside /= static_cast<float>(m.vertices.size());
  for (std::size_t t = 0; t < m.triangleCount(); ++t) {
    const glm::vec3 centroid = (m.vertices[m.indices[t * 3]].position + m.vertices[m.indices[t * 3 + 1]].position +
                                m.vertices[m.indices[t * 3 + 2]].position) /
                               3.0f;
    // Only the sign matters, so the normal can stay unnormalised. A triangle without area gives 0
    // and fails here.
    ASSERT_GT(glm::dot(FaceNormal(m, t), centroid - inside), 0.0f) << "triangle " << t;
  }
}

// One generator call with the bounds it must produce; the name becomes part of the test's name.
struct SolidCase {
  const char* name;
  std::function<Mesh()> make;
  glm::vec3 boundsMin, boundsMax;
};

class SolidTest : public ::testing::TestWithParam<SolidCase> {};

TEST_P(SolidTest, IsClosedConvexAndOfTheAskedSize) {
  Mesh m = GetParam().make();
  ExpectConsistent(m);
  ExpectOutward(m);
  // Recalculated from the vertices, so the comparison is with the real geometry and not with
  // bounds a generator may have stored.
  m.RecomputeBounds();
  for (int i = 0; i < 3; ++i) {
    EXPECT_NEAR(m.boundsMin[i], GetParam().boundsMin[i], 1e-4f);
    EXPECT_NEAR(m.boundsMax[i], GetParam().boundsMax[i], 1e-4f);
  }
}

// The last two cases pin down how bad input is repaired. In the box a NaN size becomes 1, -2
// becomes 2 and 0 becomes a sliver 1e-4 thick. A cylinder asked for 0 segments comes out as a
// triangle: corners at 0 and ±120 degrees give x from -0.5 to 1 and z up to ±0.866.
INSTANTIATE_TEST_SUITE_P(
    MeshBuilder, SolidTest,
    ::testing::Values(SolidCase{"Box", [] { return mb::Box({2, 4, 6}); }, {-1, -2, -3}, {1, 2, 3}},
                      SolidCase{"Wedge", [] { return mb::Wedge({2, 1, 8}); }, {-1, -0.5f, -4}, {1, 0.5f, 4}},
                      SolidCase{"Cylinder", [] { return mb::Cylinder(0.5f, 0.3f, 16); }, {-0.5f, -0.15f, -0.5f},
                                {0.5f, 0.15f, 0.5f}},
                      SolidCase{"BadInputBox", [] { return mb::Box({std::nanf(""), -2, 0}); }, {-0.5f, -1, -5e-5f},
                                {0.5f, 1, 5e-5f}},
                      SolidCase{"TooFewSegments", [] { return mb::Cylinder(1, 1, 0); }, {-0.5f, -0.5f, -0.866f},
                                {1, 0.5f, 0.866f}}),
    [](const auto& tp) { return std::string(tp.param.name); });

TEST(MeshBuilderTest, WedgeRisesTowardsPlusZ) {
  const Mesh m = mb::Wedge({2, 1, 8});
  // The wedge is 1 high and centred, so y runs from -0.5 to 0.5 and the threshold selects just the
  // top edge.
  for (const Vertex& v : m.vertices)
    if (v.position.y > 0.4f) {
      EXPECT_NEAR(v.position.z, 4.0f, 1e-5f) << "the high edge is at +Z";
    }
}

TEST(MeshBuilderTest, LoopStartsFlatClimbsToTheTopAndExitsShifted) {
  const float r = 10.0f, w = 6.0f;
  // The shift of -1 selects the default, which must agree with the one LoopTrackExit applies: 6 +
  // 2 = 8 here.
  const Mesh m = mb::LoopTrack(r, w, 64, -1.0f, 0.4f, 0.0f);
  ExpectConsistent(m);
  Mesh copy = m;
  copy.RecomputeBounds();
  // Twice the radius plus the thickness, 20 + 0.4, since the thickness lies outside the driving
  // surface.
  EXPECT_NEAR(copy.boundsMax.y, 2.0f * r + 0.4f, 0.05f) << "top of the loop, plus its thickness outside";
  const glm::vec3 exit = mb::LoopTrackExit(r, w);
  EXPECT_NEAR(exit.x, w + 2.0f, 1e-5f) << "default shift clears the entry";
  // The first vertex row is the entry at the origin, the surface facing up;
  // some vertex near the top faces down, towards the centre.
  bool entry = false, exitRow = false, topFacesDown = false;
  for (const Vertex& v : m.vertices) {
    // The entry corners are at x = ±3 with y and z at 0; the facing test tells the driving surface
    // apart from side faces sharing those positions.
    if (glm::length(glm::vec2(v.position.y, v.position.z)) < 1e-4f && std::fabs(std::fabs(v.position.x) - w / 2) < 1e-4f)
      entry = entry || v.normal.y > 0.99f;
    // The outer corner of the exit, x = 8 + 3 = 11, back at ground height and z = 0 after the full
    // turn.
    if (std::fabs(v.position.x - (exit.x + w / 2)) < 1e-3f && std::fabs(v.position.y) < 1e-3f &&
        std::fabs(v.position.z) < 1e-3f)
      exitRow = true;
    // The driving surface at the top is at y = 20. The narrow band keeps out the outer skin at
    // 20.4, whose normals point the other way.
    if (v.position.y > 2.0f * r - 0.01f && v.position.y < 2.0f * r + 0.01f) topFacesDown = topFacesDown || v.normal.y < -0.99f;
  }
  EXPECT_TRUE(entry);
  EXPECT_TRUE(exitRow);
  EXPECT_TRUE(topFacesDown);
}

struct CurveCase {
  float angle;
  float rise;
};

class CurveTest : public ::testing::TestWithParam<CurveCase> {};

TEST_P(CurveTest, EndsWhereCurvedRoadEndSays) {
  const auto [angle, rise] = GetParam();
  const Mesh m = mb::CurvedRoad(20.0f, angle, 8.0f, 16, 0.4f, rise, 8.0f, 0.5f);
  ExpectConsistent(m);
  // Computed separately from the mesh, so the next piece of road can be attached here; the two
  // calculations must agree.
  const mb::PathFrame end = mb::CurvedRoadEnd(20.0f, angle, rise);
  // The road's centre line ends between its last left and right top corners.
  bool found = false;
  for (const Vertex& v : m.vertices)
    if (std::fabs(glm::length(v.position - end.position) - 4.0f) < 1e-3f && v.normal.y > 0.99f) found = true;
  EXPECT_TRUE(found);
  EXPECT_NEAR(end.position.y, rise, 1e-4f);
  // The product is positive when the end lies on the side the angle's sign asks for, whichever
  // direction that is.
  EXPECT_GT(end.position.x * angle, 0.0f) << "positive angles turn to +X, negative to -X";
  const glm::vec3 forward = glm::cross(end.right, end.up);
  // Compares magnitudes only, as the sign depends on the order of the cross product: 1 for 90
  // degrees, about 0.707 for 45 and 0 for a half turn.
  EXPECT_NEAR(std::fabs(forward.x), std::fabs(std::sin(glm::radians(angle))), 1e-4f);
}

INSTANTIATE_TEST_SUITE_P(MeshBuilder, CurveTest,
                         ::testing::Values(CurveCase{90.0f, 0.0f}, CurveCase{-90.0f, 0.0f}, CurveCase{45.0f, 3.0f},
                                           CurveCase{-180.0f, -2.0f}));

TEST(MeshBuilderTest, RoadStripNeedsTwoFrames) {
  // Fewer than two frames span no length, so the result is an empty mesh and not an error.
  EXPECT_EQ(mb::RoadStrip({}, {}).triangleCount(), 0u);
  EXPECT_EQ(mb::RoadStrip({mb::PathFrame{}}, {}).triangleCount(), 0u);
  mb::PathFrame a, b;
  b.position = {0, 0, 10};
  const Mesh m = mb::RoadStrip({a, b}, {4.0f, 0.5f, 1.0f, 0.2f});
  ExpectConsistent(m);
}

TEST(MeshBuilderTest, AppendMovesVerticesTurnsNormalsAndOffsetsIndices) {
  Mesh dst = mb::Box({1, 1, 1});
  const std::size_t before = dst.vertices.size();
  const Mesh src = mb::Wedge({1, 1, 1});
  // The matrix turns first and moves second: a vertex is rotated 90 degrees about Y around its own
  // origin and then shifted 10 along X.
  const glm::mat4 move = glm::rotate(glm::translate(glm::mat4(1.0f), {10, 0, 0}), glm::radians(90.0f), {0, 1, 0});
  mb::Append(dst, src, move);
  ASSERT_EQ(dst.vertices.size(), before + src.vertices.size());
  // Turned positions with unturned normals would fail here, as the winding would no longer match
  // the stored normals.
  ExpectConsistent(dst);
  for (std::size_t i = 0; i < src.vertices.size(); ++i) {
    const glm::vec3 want = glm::vec3(move * glm::vec4(src.vertices[i].position, 1.0f));
    EXPECT_NEAR(glm::length(dst.vertices[before + i].position - want), 0.0f, 1e-5f);
  }
  // Covers just the appended indices. Each must point past the original vertices, or the new
  // triangles would be drawn from the box's corners.
  for (std::size_t i = dst.indices.size() - src.indices.size(); i < dst.indices.size(); ++i)
    EXPECT_GE(dst.indices[i], before);

  Mesh mirrored;
  // A negative scale mirrors the box and thereby reverses its winding. Append has to flip the
  // triangles back, or every face would look inwards.
  mb::Append(mirrored, mb::Box({1, 2, 3}), glm::scale(glm::mat4(1.0f), {-1, 1, 1}));
  ExpectConsistent(mirrored);
  ExpectOutward(mirrored);
}

}  // namespace
}  // namespace skyramp
