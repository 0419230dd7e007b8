/*
 * Builds image outlines and cuts them to a fill amount, using plain point lists. RoundedRect makes
 * the outline, and the fills then either clip it with half-planes (Fill) or walk its vertices by
 * angle (RadialFan). Radial angles are measured in the rect's normalised square, so a quarter fill
 * ends at an edge midpoint whatever the aspect ratio. Results go into buffers owned by the caller,
 * which are cleared first, and degenerate results come back empty.
 */
#include "platform/ui/UiGeometry.hpp"

#include <algorithm>
#include <cmath>

#include "platform/core/MathUtil.hpp"

namespace skyramp::uigeom {

namespace {

// Compacts in place, comparing each point with the last one kept, then trims tail points that
// coincide with the first because the outline is closed.
void DropDuplicates(Polygon& p) {
  if (p.size() < 2) return;
  std::size_t w = 1;
  for (std::size_t i = 1; i < p.size(); ++i) {
    const glm::vec2 d = p[i] - p[w - 1];
    if (std::fabs(d.x) > 1e-4f || std::fabs(d.y) > 1e-4f) p[w++] = p[i];
  }
  while (w > 1) {
    const glm::vec2 d = p[w - 1] - p[0];
    if (std::fabs(d.x) > 1e-4f || std::fabs(d.y) > 1e-4f) break;
    --w;
  }
  p.resize(w);
}

// Top and Auto share the upward default.
glm::vec2 StartDirection(FillOrigin o) {
  switch (o) {
    case FillOrigin::Right: return {1.0f, 0.0f};
    case FillOrigin::Bottom: return {0.0f, 1.0f};
    case FillOrigin::Left: return {-1.0f, 0.0f};
    case FillOrigin::Top:
    case FillOrigin::Auto: break;
  }
  return {0.0f, -1.0f};
}

// Positive angles turn clockwise on a y-down screen.
glm::vec2 Rotate(glm::vec2 d, float a) {
  const float c = std::cos(a), s = std::sin(a);
  return {d.x * c - d.y * s, d.x * s + d.y * c};
}

// The part of `shape` inside the wedge swept clockwise from direction a to b
// (at most half a turn), in the rect's normalised square about its centre.
void Wedge(const Polygon& shape, const UiRect& rect, glm::vec2 a, glm::vec2 b, Polygon& out, Polygon& scratch) {
  const glm::vec2 c = rect.center();
  // Divides by the rect's size, so the rect must not be empty; Fill checks that before calling.
  const glm::vec2 inv{1.0f / rect.w, 1.0f / rect.h};
  // The normal is `a` turned a quarter clockwise, so up (0,-1) gives (1,0) and keeps the right
  // side. Scaling it by inv has the same effect as testing the point in the normalised square.
  // With b pointing right, the second cut keeps the upper half, leaving the top-right quadrant.
  ClipHalfPlane(shape, c, glm::vec2(-a.y, a.x) * inv, scratch);
  ClipHalfPlane(scratch, c, glm::vec2(b.y, -b.x) * inv, out);
}
}  // namespace

void RoundedRect(const UiRect& r, float radius, int segments, Polygon& out) {
  out.clear();
  const float rad = std::clamp(std::isfinite(radius) ? radius : 0.0f, 0.0f, std::min(r.w, r.h) * 0.5f);
  if (rad <= 0.0f || segments < 1) {
    out.push_back({r.x, r.y});
    out.push_back({r.x + r.w, r.y});
    out.push_back({r.x + r.w, r.y + r.h});
    out.push_back({r.x, r.y + r.h});
    return;
  }
  // Top-left, top-right, bottom-right, bottom-left: this order makes the outline run clockwise on
  // screen, which RadialFan relies on.
  const glm::vec2 centres[4] = {{r.x + rad, r.y + rad},
                                {r.x + r.w - rad, r.y + rad},
                                {r.x + r.w - rad, r.y + r.h - rad},
                                {r.x + rad, r.y + r.h - rad}};
  for (int k = 0; k < 4; ++k) {
    const float a0 = kPi * (1.0f + 0.5f * static_cast<float>(k));  // 180°, 270°, 0°, 90°
    for (int i = 0; i <= segments; ++i) {
      const float a = a0 + 0.5f * kPi * static_cast<float>(i) / static_cast<float>(segments);
      out.push_back(centres[k] + rad * glm::vec2(std::cos(a), std::sin(a)));
    }
  }
  // Neighbouring arcs meet when the radius is half a side. In a 100×40 rect with radius 20, the
  // last arc ends at (0,20), exactly where the first began.
  DropDuplicates(out);
}

// Walks the edges, keeping inside vertices and adding a point wherever an edge crosses the line.
// `out` must be a different polygon from `in`, as it is cleared before `in` is read.
void ClipHalfPlane(const Polygon& in, glm::vec2 point, glm::vec2 normal, Polygon& out) {
  out.clear();
  const std::size_t n = in.size();
  if (n == 0) return;
  for (std::size_t i = 0; i < n; ++i) {
    const glm::vec2 a = in[i], b = in[(i + 1) % n];
    const float da = glm::dot(normal, a - point), db = glm::dot(normal, b - point);
    if (da >= 0.0f) out.push_back(a);
    if ((da >= 0.0f) != (db >= 0.0f)) {
      // The signs of da and db differ here, so the divisor is not zero. With da = 3 and db = -1
      // the crossing lies 0.75 of the way from a to b.
      const float t = da / (da - db);
      out.push_back(a + (b - a) * t);
    }
  }
  DropDuplicates(out);
  if (out.size() < 3) out.clear();
}

int Fill(const Polygon& shape, const UiRect& rect, FillMethod method, FillOrigin origin, bool clockwise,
         float amount, Polygon out[2], Polygon& scratch) {
  out[0].clear();
  out[1].clear();
  if (shape.size() < 3 || rect.empty()) return 0;
  // A non-finite amount counts as completely filled.
  const float a = std::isfinite(amount) ? std::clamp(amount, 0.0f, 1.0f) : 1.0f;
  if (method == FillMethod::None || a >= 1.0f) {
    out[0] = shape;
    return 1;
  }
  if (a <= 0.0f) return 0;
  const glm::vec2 lo = rect.min(), hi = rect.max();
  switch (method) {
    case FillMethod::Horizontal:
      // Origins other than Right fill from the left. For x from 0 to 200 and an amount of 0.25,
      // the left fill keeps x <= 50 and the right fill x >= 150.
      if (origin == FillOrigin::Right) {
        ClipHalfPlane(shape, {hi.x - a * rect.w, 0.0f}, {1.0f, 0.0f}, out[0]);
      } else {
        ClipHalfPlane(shape, {lo.x + a * rect.w, 0.0f}, {-1.0f, 0.0f}, out[0]);
      }
      return out[0].empty() ? 0 : 1;
    case FillMethod::Vertical:
      if (origin == FillOrigin::Top) {
        ClipHalfPlane(shape, {0.0f, lo.y + a * rect.h}, {0.0f, -1.0f}, out[0]);
      } else {
        ClipHalfPlane(shape, {0.0f, hi.y - a * rect.h}, {0.0f, 1.0f}, out[0]);
      }
      return out[0].empty() ? 0 : 1;
    case FillMethod::Radial360: {
      const glm::vec2 d0 = StartDirection(origin);
      const float sweep = a * 2.0f * kPi;
      // A counter-clockwise sweep is the clockwise wedge that ends at the start.
      const glm::vec2 from = clockwise ? d0 : Rotate(d0, -sweep);
      int n = 0;
      // Two half-planes can only intersect in a wedge of up to half a turn, so a longer sweep is
      // split: 0.75 becomes 180° plus 90°.
      if (sweep <= kPi) {
        Wedge(shape, rect, from, Rotate(from, sweep), out[0], scratch);
        if (!out[0].empty()) ++n;
      } else {
        Wedge(shape, rect, from, -from, out[0], scratch);
        if (!out[0].empty()) ++n;
        // Writing to out[n] keeps the pieces contiguous when the first one came out empty.
        Wedge(shape, rect, -from, Rotate(from, sweep), out[n], scratch);
        if (!out[n].empty()) ++n;
      }
      return n;
    }
    case FillMethod::None: break;
  }
  return 0;
}

void RadialFan(const Polygon& shape, const UiRect& rect, FillOrigin origin, bool clockwise, float amount,
               Polygon& out) {
  out.clear();
  const float a = std::isfinite(amount) ? std::clamp(amount, 0.0f, 1.0f) : 1.0f;
  const std::size_t n = shape.size();
  if (n < 3 || rect.empty() || a <= 0.0f) return;
  if (a >= 1.0f) {
    out = shape;
    return;
  }
  const glm::vec2 c = rect.center(), size = rect.size();
  const float sweep = a * 2.0f * kPi;
  const glm::vec2 d0 = StartDirection(origin);
  const glm::vec2 from = clockwise ? d0 : Rotate(d0, -sweep);
  // Angle of a point past `from`, clockwise, in the normalised square: [0, 2π).
  auto angle = [&](glm::vec2 p) {
    const glm::vec2 q = (p - c) / size;
    float t = std::atan2(from.x * q.y - from.y * q.x, glm::dot(from, q));
    if (t < 0.0f) t += 2.0f * kPi;
    return t;
  };
  // Where the ray from the centre at angle t leaves the outline.
  auto exit = [&](float t) -> glm::vec2 {
    // Undoes the normalisation, so the ray can be intersected with the outline in layout units.
    const glm::vec2 dir = Rotate(from, t) * size;  // back in layout units
    for (std::size_t i = 0; i < n; ++i) {
      const glm::vec2 e0 = shape[i] - c, e1 = shape[(i + 1) % n] - c, e = e1 - e0;
      const float den = dir.x * e.y - dir.y * e.x;
      if (std::fabs(den) < 1e-12f) continue;
      // Solves dir * r = e0 + e * s with cross products. The slack on s stops a ray through a
      // vertex from slipping between two edges, and r > 0 rejects the edge behind the centre.
      const float s = (dir.x * e0.y - dir.y * e0.x) / -den;  // along the edge
      const float r = (e0.x * e.y - e0.y * e.x) / den;        // along the ray
      if (s >= -1e-5f && s <= 1.0f + 1e-5f && r > 0.0f) return c + dir * r;
    }
    return c;
  };
  // The outline vertex that follows the start ray.
  std::size_t first = 0;
  // A vertex lying on the start ray is passed over, because exit(0) already supplies that point.
  float best = 1e9f;
  for (std::size_t i = 0; i < n; ++i)
    if (const float t = angle(shape[i]); t > 1e-6f && t < best) best = t, first = i;
  out.push_back(c);
  out.push_back(exit(0.0f));
  // Clockwise order makes the angles rise until the sweep ends or the walk wraps round. For a
  // square filled 0.5 clockwise from the top, the corners at 45° and 135° are added between the
  // top and bottom midpoints.
  for (std::size_t k = 0; k < n; ++k) {
    const glm::vec2 p = shape[(first + k) % n];
    const float t = angle(p);
    if (t <= 1e-6f || t >= sweep - 1e-6f) break;
    out.push_back(p);
  }
  out.push_back(exit(sweep));
  DropDuplicates(out);
  if (out.size() < 3) out.clear();
}

float Area(const Polygon& p) {
  float s = 0.0f;
  for (std::size_t i = 0, n = p.size(); i < n; ++i) {
    const glm::vec2 a = p[i], b = p[(i + 1) % n];
    // Shoelace sum; its sign depends on the winding, which the absolute value removes.
    s += a.x * b.y - b.x * a.y;
  }
  return std::fabs(s) * 0.5f;
}

}  // namespace skyramp::uigeom
