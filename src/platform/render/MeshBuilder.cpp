/*
 * Generates box, ramp, cylinder and road meshes by pushing vertices and index triples into a Mesh.
 * Small helpers append quads, triangles and strips, choosing the winding by testing it against the
 * wanted normal, so callers may list corners in either direction. Loops and curves only compute a
 * list of PathFrames; RoadStrip then sweeps the cross-section along it. The returned meshes have
 * no id or bounds yet, so Finish must come after the last Append.
 */
#include "platform/render/MeshBuilder.hpp"

#include <algorithm>
#include <cmath>
#include <limits>

#include <glm/gtc/constants.hpp>
#include <glm/gtc/matrix_inverse.hpp>
#include <glm/gtc/quaternion.hpp>

#include "platform/core/Log.hpp"
#include "platform/core/MathUtil.hpp"

namespace skyramp::MeshBuilder {

namespace {

std::uint32_t Base(const Mesh& m) { return static_cast<std::uint32_t>(m.vertices.size()); }

void Tri(Mesh& m, std::uint32_t a, std::uint32_t b, std::uint32_t c) { m.indices.insert(m.indices.end(), {a, b, c}); }

// Whether a, b, c wind counter-clockwise seen from the side `normal` points to.
bool FacesAlong(const glm::vec3& a, const glm::vec3& b, const glm::vec3& c, const glm::vec3& normal) {
  // The cross product points to the side from which a, b, c run counter-clockwise. For (0,0,0),
  // (1,0,0), (0,1,0) it is +Z. A triangle without area gives 0 and counts as true.
  return glm::dot(glm::cross(b - a, c - a), normal) >= 0.0f;
}

// A flat quad a-b-c-d (in order around its edge), wound to face `normal`.
void Quad(Mesh& m, const glm::vec3& a, const glm::vec3& b, const glm::vec3& c, const glm::vec3& d,
          const glm::vec3& normal, const glm::vec2& uvA, const glm::vec2& uvC) {
  const std::uint32_t i = Base(m);
  m.vertices.push_back({a, normal, uvA});
  m.vertices.push_back({b, normal, {uvC.x, uvA.y}});
  m.vertices.push_back({c, normal, uvC});
  m.vertices.push_back({d, normal, {uvA.x, uvC.y}});
  if (FacesAlong(a, b, c, normal)) {
    Tri(m, i, i + 1, i + 2);
    Tri(m, i, i + 2, i + 3);
  } else {
    Tri(m, i, i + 2, i + 1);
    Tri(m, i, i + 3, i + 2);
  }
}

void Triangle(Mesh& m, const glm::vec3& a, const glm::vec3& b, const glm::vec3& c, const glm::vec3& normal,
              const glm::vec2& ua, const glm::vec2& ub, const glm::vec2& uc) {
  const std::uint32_t i = Base(m);
  m.vertices.push_back({a, normal, ua});
  m.vertices.push_back({b, normal, ub});
  m.vertices.push_back({c, normal, uc});
  if (FacesAlong(a, b, c, normal)) {
    Tri(m, i, i + 1, i + 2);
  } else {
    Tri(m, i, i + 2, i + 1);
  }
}

// A surface between two rows of points (one pair per path frame), smooth
// along the path; wound so that it faces the given normals.
void Strip(Mesh& m, const std::vector<glm::vec3>& left, const std::vector<glm::vec3>& right,
           const std::vector<glm::vec3>& normals, const std::vector<float>& along, float across) {
  const std::size_t n = left.size();
  if (n < 2) return;
  const std::uint32_t base = Base(m);
  // Left points land at base + 2i and right points at base + 2i + 1. Neighbouring quads share a
  // pair, which is what makes the shading smooth.
  for (std::size_t i = 0; i < n; ++i) {
    m.vertices.push_back({left[i], normals[i], {0.0f, along[i]}});
    m.vertices.push_back({right[i], normals[i], {across, along[i]}});
  }
  // Decided once, from the first quad, and used for the whole strip, so the normals must stay on
  // the same side of the surface all along the path.
  const bool ccw = FacesAlong(left[0], right[0], right[1], normals[0] + normals[1]);
  for (std::size_t i = 0; i + 1 < n; ++i) {
    const auto l0 = base + static_cast<std::uint32_t>(2 * i), r0 = l0 + 1, l1 = l0 + 2, r1 = l0 + 3;
    if (ccw) {
      Tri(m, l0, r0, r1);
      Tri(m, l0, r1, l1);
    } else {
      Tri(m, l0, r1, r0);
      Tri(m, l0, l1, r1);
    }
  }
}

// NaN or infinity becomes the fallback, the sign is dropped and small values are raised to the
// minimum. Safe(-3, 1, 0.01) is 3, while Safe(0, 1, 0.01) is 0.01, not the fallback.
float Safe(float v, float fallback, float minimum) {
  if (!std::isfinite(v)) return fallback;
  return std::max(std::fabs(v), minimum);
}

int Segments(int s, int lo, int hi) { return std::clamp(s, lo, hi); }

}  // namespace

Mesh Box(const glm::vec3& sizeIn) {
  const glm::vec3 s{Safe(sizeIn.x, 1.0f, 1e-4f), Safe(sizeIn.y, 1.0f, 1e-4f), Safe(sizeIn.z, 1.0f, 1e-4f)};
  const glm::vec3 h = s * 0.5f;
  Mesh m;
  // Each face: its normal and two in-plane axes (for corners and UVs).
  struct Face {
    glm::vec3 n, u, v;
    float su, sv;
  };
  const Face faces[] = {
      {{1, 0, 0}, {0, 0, 1}, {0, 1, 0}, s.z, s.y},  {{-1, 0, 0}, {0, 0, 1}, {0, 1, 0}, s.z, s.y},
      {{0, 1, 0}, {1, 0, 0}, {0, 0, 1}, s.x, s.z},  {{0, -1, 0}, {1, 0, 0}, {0, 0, 1}, s.x, s.z},
      {{0, 0, 1}, {1, 0, 0}, {0, 1, 0}, s.x, s.y},  {{0, 0, -1}, {1, 0, 0}, {0, 1, 0}, s.x, s.y},
  };
  for (const Face& f : faces) {
    // n * h keeps only the half size along the normal. For a 2 x 4 x 6 box the +X face has centre
    // (1, 0, 0), du (0, 0, 3) and dv (0, 2, 0), and its UVs run to (6, 4).
    const glm::vec3 c = f.n * h;
    const glm::vec3 du = f.u * h, dv = f.v * h;
    Quad(m, c - du - dv, c + du - dv, c + du + dv, c - du + dv, f.n, {0.0f, 0.0f}, {f.su, f.sv});
  }
  return m;
}

Mesh Wedge(const glm::vec3& sizeIn) {
  const glm::vec3 s{Safe(sizeIn.x, 1.0f, 1e-4f), Safe(sizeIn.y, 1.0f, 1e-4f), Safe(sizeIn.z, 1.0f, 1e-4f)};
  const float x = s.x * 0.5f, y = s.y * 0.5f, z = s.z * 0.5f;
  Mesh m;
  const glm::vec3 fl{-x, -y, -z}, fr{x, -y, -z};           // low front edge
  const glm::vec3 bl{-x, -y, z}, br{x, -y, z};             // back bottom
  const glm::vec3 tl{-x, y, z}, tr{x, y, z};               // back top
  const float slopeLen = std::sqrt(s.y * s.y + s.z * s.z);
  Quad(m, fl, fr, br, bl, {0, -1, 0}, {0, 0}, {s.x, s.z});
  Quad(m, bl, br, tr, tl, {0, 0, 1}, {0, 0}, {s.x, s.y});
  // The slope runs along (0, s.y, s.z), and (0, s.z, -s.y) is at right angles to it. UVs use the
  // sloping length, 5 m for a ramp 3 m high and 4 m deep.
  Quad(m, fl, fr, tr, tl, glm::normalize(glm::vec3(0.0f, s.z, -s.y)), {0, 0}, {s.x, slopeLen});
  Triangle(m, fl, bl, tl, {-1, 0, 0}, {0, 0}, {s.z, 0}, {s.z, s.y});
  Triangle(m, fr, br, tr, {1, 0, 0}, {0, 0}, {s.z, 0}, {s.z, s.y});
  return m;
}

Mesh Cylinder(float radiusIn, float heightIn, int segments) {
  const float r = Safe(radiusIn, 0.5f, 1e-4f);
  const float h = Safe(heightIn, 1.0f, 1e-4f) * 0.5f;
  const int n = Segments(segments, 3, 256);
  Mesh m;
  const std::uint32_t side = Base(m);
  // Runs to n inclusive: the last pair sits on the first but has u = 2 * pi * r instead of 0, so
  // the pattern does not run backwards across the last segment.
  for (int i = 0; i <= n; ++i) {
    const float a = 2.0f * kPi * static_cast<float>(i) / static_cast<float>(n);
    const glm::vec3 dir{std::cos(a), 0.0f, std::sin(a)};
    const float u = a * r;
    m.vertices.push_back({dir * r + glm::vec3(0, -h, 0), dir, {u, 0.0f}});
    m.vertices.push_back({dir * r + glm::vec3(0, h, 0), dir, {u, 2.0f * h}});
  }
  {
    // Orientation of the side from its first quad.
    const glm::vec3 a = m.vertices[side].position, b = m.vertices[side + 2].position, c = m.vertices[side + 3].position;
    const bool ccw = FacesAlong(a, b, c, m.vertices[side].normal + m.vertices[side + 2].normal);
    for (int i = 0; i < n; ++i) {
      const auto b0 = side + static_cast<std::uint32_t>(2 * i), t0 = b0 + 1, b1 = b0 + 2, t1 = b0 + 3;
      if (ccw) {
        Tri(m, b0, b1, t1);
        Tri(m, b0, t1, t0);
      } else {
        Tri(m, b0, t1, b1);
        Tri(m, b0, t0, t1);
      }
    }
  }
  // Caps need their own vertices because their normals differ from the side's. Their UVs come from
  // x and z, so there is no seam and the last triangle can wrap to the first rim vertex.
  for (const float sy : {-1.0f, 1.0f}) {
    const glm::vec3 normal{0.0f, sy, 0.0f};
    const std::uint32_t centre = Base(m);
    m.vertices.push_back({{0.0f, sy * h, 0.0f}, normal, {0.0f, 0.0f}});
    for (int i = 0; i < n; ++i) {
      const float a = 2.0f * kPi * static_cast<float>(i) / static_cast<float>(n);
      const glm::vec3 p{std::cos(a) * r, sy * h, std::sin(a) * r};
      m.vertices.push_back({p, normal, {p.x, p.z}});
    }
    for (int i = 0; i < n; ++i) {
      const std::uint32_t a = centre + 1 + static_cast<std::uint32_t>(i);
      const std::uint32_t b = centre + 1 + static_cast<std::uint32_t>((i + 1) % n);
      if (FacesAlong(m.vertices[centre].position, m.vertices[a].position, m.vertices[b].position, normal)) {
        Tri(m, centre, a, b);
      } else {
        Tri(m, centre, b, a);
      }
    }
  }
  return m;
}

Mesh RoadStrip(const std::vector<PathFrame>& frames, const RoadStyle& style) {
  Mesh m;
  const std::size_t n = frames.size();
  if (n < 2) {
    log::Warn("a road needs at least two frames; got {}", n);
    return m;
  }
  const float w = Safe(style.width, 8.0f, 0.01f);
  const float t = Safe(style.thickness, 0.4f, 0.01f);
  std::vector<glm::vec3> l(n), r(n), lb(n), rb(n), up(n), down(n), side(n), otherSide(n);
  std::vector<float> along(n, 0.0f);
  for (std::size_t i = 0; i < n; ++i) {
    const PathFrame& f = frames[i];
    const glm::vec3 half = glm::normalize(f.right) * (w * 0.5f);
    up[i] = glm::normalize(f.up);
    down[i] = -up[i];
    side[i] = glm::normalize(f.right);
    otherSide[i] = -side[i];
    l[i] = f.position - half;
    r[i] = f.position + half;
    lb[i] = l[i] - up[i] * t;
    rb[i] = r[i] - up[i] * t;
    // Metres along the centre line, used as v by both edges, so in a bend the pattern stretches on
    // the outside and shrinks on the inside.
    if (i > 0) along[i] = along[i - 1] + glm::length(f.position - frames[i - 1].position);
  }
  Strip(m, l, r, up, along, w);
  Strip(m, lb, rb, down, along, w);
  Strip(m, l, lb, otherSide, along, t);
  Strip(m, r, rb, side, along, t);
  // Each end cap faces away from its neighbouring frame. The first two and the last two frames
  // must be at different positions, since a zero vector cannot be normalized.
  const glm::vec3 startDir = glm::normalize(frames[0].position - frames[1].position);
  const glm::vec3 endDir = glm::normalize(frames[n - 1].position - frames[n - 2].position);
  Quad(m, l[0], r[0], rb[0], lb[0], startDir, {0, 0}, {w, t});
  Quad(m, l[n - 1], r[n - 1], rb[n - 1], lb[n - 1], endDir, {0, 0}, {w, t});

  // Not passed through Safe, which would make walls out of zero or negative heights; here those,
  // like NaN, mean no rails.
  const float rh = std::isfinite(style.railHeight) ? style.railHeight : 0.0f;
  if (rh > 0.0f) {
    const float rw = Safe(style.railWidth, 0.3f, 0.01f);
    // -1 is the left rail, 1 the right. Rails stand inside the road edge and take up driving
    // width: 8 m with two 0.3 m rails leaves 7.4 m.
    for (const float s : {-1.0f, 1.0f}) {
      const auto& edge = s < 0.0f ? l : r;
      std::vector<glm::vec3> outerTop(n), inner(n), innerTop(n), inward(n), outward(n);
      for (std::size_t i = 0; i < n; ++i) {
        outward[i] = side[i] * s;
        inward[i] = -outward[i];
        outerTop[i] = edge[i] + up[i] * rh;
        inner[i] = edge[i] + inward[i] * rw;
        innerTop[i] = inner[i] + up[i] * rh;
      }
      Strip(m, inner, innerTop, inward, along, rh);
      Strip(m, edge, outerTop, outward, along, rh);
      Strip(m, innerTop, outerTop, up, along, rw);
    }
  }
  return m;
}

namespace {

// A negative or non-finite shift selects the default, while 0 is taken as given. Width 8 gives 10:
// the entry covers x from -4 to 4 and the exit 6 to 14, 2 m apart.
float DefaultShift(float width, float lateralShift) {
  return (std::isfinite(lateralShift) && lateralShift >= 0.0f) ? lateralShift : width + 2.0f;
}

}  // namespace

Mesh LoopTrack(float radiusIn, float widthIn, int segments, float lateralShift, float thickness, float railHeight) {
  const float radius = Safe(radiusIn, 10.0f, 0.5f);
  const float width = Safe(widthIn, 8.0f, 0.1f);
  const float shift = DefaultShift(width, lateralShift);
  const int n = Segments(segments, 8, 1024);
  std::vector<PathFrame> frames;
  frames.reserve(static_cast<std::size_t>(n) + 1);
  for (int i = 0; i <= n; ++i) {
    const float s = static_cast<float>(i) / static_cast<float>(n);
    const float th = 2.0f * kPi * s;
    // Half a cosine wave takes x from 0 to shift. Its slope is zero at both ends, so the road
    // enters and leaves heading straight along +Z.
    const float x = shift * (1.0f - std::cos(kPi * s)) * 0.5f;
    const glm::vec3 p{x, radius - radius * std::cos(th), radius * std::sin(th)};
    const glm::vec3 tangent = glm::normalize(glm::vec3(shift * kPi * 0.5f * std::sin(kPi * s),
                                                       2.0f * kPi * radius * std::sin(th),
                                                       2.0f * kPi * radius * std::cos(th)));
    const glm::vec3 up{0.0f, std::cos(th), -std::sin(th)};  // towards the centre
    frames.push_back({p, glm::normalize(glm::cross(up, tangent)), up});
  }
  return RoadStrip(frames, RoadStyle{width, Safe(thickness, 0.4f, 0.01f), railHeight, 0.3f});
}

glm::vec3 LoopTrackExit(float radius, float width, float lateralShift) {
  (void)radius;
  // Must clean up width and shift exactly as LoopTrack does, or the next piece will not meet the
  // exit. The radius drops out because a full circle ends at the height and z it began with.
  return {DefaultShift(Safe(width, 8.0f, 0.1f), lateralShift), 0.0f, 0.0f};
}

namespace {

struct ArcPoint {
  glm::vec3 position;
  glm::vec3 tangent;
};

// Point and unit tangent at s (0..1) on an arc leaving the origin along +Z. The sign puts the
// centre on the +X or -X side. Radius 20 and a quarter turn with sign 1 end at (20, rise, 20),
// heading +X.
ArcPoint Arc(float radius, float angleRad, float sign, float rise, float s) {
  const float phi = angleRad * s;
  const glm::vec3 centre{sign * radius, 0.0f, 0.0f};
  // Smoothstep height so the ends meet flat road without a kink.
  const float y = rise * s * s * (3.0f - 2.0f * s);
  // The other parts of the tangent are derivatives by phi, so the slope by s is divided by the
  // angle; the lower limit prevents a division by zero.
  const float dy = rise * 6.0f * s * (1.0f - s) / std::max(angleRad, 1e-6f);  // per radian
  const glm::vec3 p = centre + radius * glm::vec3(-sign * std::cos(phi), 0.0f, std::sin(phi)) + glm::vec3(0, y, 0);
  const glm::vec3 d = radius * glm::vec3(sign * std::sin(phi), 0.0f, std::cos(phi)) + glm::vec3(0, dy, 0);
  return {p, glm::normalize(d)};
}

}  // namespace

Mesh CurvedRoad(float radiusIn, float angleDegrees, float width, int segments, float thickness, float rise,
                float bankDegrees, float railHeight) {
  const float radius = Safe(radiusIn, 20.0f, 0.5f);
  const float angle = std::isfinite(angleDegrees) ? std::clamp(angleDegrees, -360.0f, 360.0f) : 90.0f;
  const float sign = angle >= 0.0f ? 1.0f : -1.0f;
  const float a = glm::radians(std::fabs(angle));
  const float riseSafe = std::isfinite(rise) ? rise : 0.0f;
  const float bank = std::isfinite(bankDegrees) ? glm::radians(bankDegrees) : 0.0f;
  const int n = Segments(segments, 1, 1024);
  std::vector<PathFrame> frames;
  frames.reserve(static_cast<std::size_t>(n) + 1);
  for (int i = 0; i <= n; ++i) {
    const float s = static_cast<float>(i) / static_cast<float>(n);
    const ArcPoint ap = Arc(radius, a, sign, riseSafe, s);
    // At right angles to world Y, so the road has no roll before banking. The tangent is never
    // vertical, as its horizontal part has the length of the radius before normalizing.
    glm::vec3 right = glm::normalize(glm::cross(glm::vec3(0, 1, 0), ap.tangent));
    glm::vec3 up = glm::normalize(glm::cross(ap.tangent, right));
    // Bank in and out, raising the outside of the turn.
    const float b = -sign * bank * std::sin(kPi * s);
    // The sine is 0 at both ends and 1 halfway, so the ends join level road. In a right turn a
    // positive bank makes b negative, which lowers the right edge and raises the left.
    const glm::quat tilt = glm::angleAxis(b, ap.tangent);
    right = tilt * right;
    up = tilt * up;
    frames.push_back({ap.position, right, up});
  }
  return RoadStrip(frames, RoadStyle{Safe(width, 8.0f, 0.1f), Safe(thickness, 0.4f, 0.01f), railHeight, 0.3f});
}

// Cleans up its input as CurvedRoad does; keep the two alike or the next piece will not line up.
// Up is plain Y because the climb's slope and the bank are both zero at s = 1.
PathFrame CurvedRoadEnd(float radius, float angleDegrees, float rise) {
  const float r = Safe(radius, 20.0f, 0.5f);
  const float angle = std::isfinite(angleDegrees) ? std::clamp(angleDegrees, -360.0f, 360.0f) : 90.0f;
  const ArcPoint ap = Arc(r, glm::radians(std::fabs(angle)), angle >= 0.0f ? 1.0f : -1.0f,
                          std::isfinite(rise) ? rise : 0.0f, 1.0f);
  const glm::vec3 right = glm::normalize(glm::cross(glm::vec3(0, 1, 0), ap.tangent));
  return {ap.position, right, glm::vec3(0, 1, 0)};
}

void Append(Mesh& dst, const Mesh& src, const glm::mat4& transform) {
  if (dst.vertices.size() + src.vertices.size() > std::numeric_limits<std::uint32_t>::max()) {
    log::Error("mesh too large to append ({} + {} vertices); skipped", dst.vertices.size(), src.vertices.size());
    return;
  }
  const std::uint32_t base = Base(dst);
  // Under uneven scaling the plain matrix would tilt normals off the surface; the inverse
  // transpose keeps them at right angles but changes their length, hence the division below.
  const glm::mat3 normalMatrix = glm::inverseTranspose(glm::mat3(transform));
  dst.vertices.reserve(dst.vertices.size() + src.vertices.size());
  for (const Vertex& v : src.vertices) {
    Vertex out = v;
    out.position = glm::vec3(transform * glm::vec4(v.position, 1.0f));
    const glm::vec3 n = normalMatrix * v.normal;
    const float len = glm::length(n);
    out.normal = len > 1e-12f ? n / len : v.normal;
    dst.vertices.push_back(out);
  }
  dst.indices.reserve(dst.indices.size() + src.indices.size());
  for (std::uint32_t i : src.indices) dst.indices.push_back(i < src.vertices.size() ? base + i : base);
  // A mirroring transform turns the winding inside out; swap to keep faces outward.
  if (glm::determinant(glm::mat3(transform)) < 0.0f) {
    // Starts at the old index count, so only the triangles just added are swapped.
    for (std::size_t i = dst.indices.size() - src.indices.size(); i + 2 < dst.indices.size(); i += 3)
      std::swap(dst.indices[i + 1], dst.indices[i + 2]);
  }
}

}  // namespace skyramp::MeshBuilder
