#pragma once
// Small 2D types shared by layout, painting and hit-testing. Canvas units,
// origin top-left, y down.
#include <algorithm>
#include <cmath>

#include <glm/glm.hpp>

namespace skyramp {

struct UiRect {
  float x = 0.0f, y = 0.0f, w = 0.0f, h = 0.0f;

  glm::vec2 min() const { return {x, y}; }
  glm::vec2 max() const { return {x + w, y + h}; }
  glm::vec2 size() const { return {w, h}; }
  glm::vec2 center() const { return {x + w * 0.5f, y + h * 0.5f}; }
  bool empty() const { return !(w > 0.0f) || !(h > 0.0f); }
  bool Contains(glm::vec2 p) const { return p.x >= x && p.y >= y && p.x < x + w && p.y < y + h; }
  bool Overlaps(const UiRect& o) const { return x < o.x + o.w && o.x < x + w && y < o.y + o.h && o.y < y + h; }
  UiRect Intersect(const UiRect& o) const {
    const float x0 = std::max(x, o.x), y0 = std::max(y, o.y);
    const float x1 = std::min(x + w, o.x + o.w), y1 = std::min(y + h, o.y + o.h);
    return {x0, y0, std::max(0.0f, x1 - x0), std::max(0.0f, y1 - y0)};
  }
  static UiRect FromMinMax(glm::vec2 a, glm::vec2 b) { return {a.x, a.y, b.x - a.x, b.y - a.y}; }
  bool operator==(const UiRect&) const = default;
};

// p' = m * p + t. Maps a widget's layout coordinates into canvas units; the
// identity for widgets that are neither scaled nor rotated.
struct UiAffine {
  glm::mat2 m{1.0f};
  glm::vec2 t{0.0f};
  bool identity = true;

  glm::vec2 Apply(glm::vec2 p) const { return identity ? p : m * p + t; }
  UiAffine Then(const UiAffine& outer) const {  // outer ∘ this
    if (identity) return outer;
    if (outer.identity) return *this;
    return {outer.m * m, outer.m * t + outer.t, false};
  }
  // False when the map is degenerate (a zero scale): nothing can be hit then.
  bool Invert(UiAffine& out) const {
    if (identity) {
      out = *this;
      return true;
    }
    const float det = glm::determinant(m);
    if (!(std::fabs(det) > 1e-12f)) return false;
    out.m = glm::inverse(m);
    out.t = -(out.m * t);
    out.identity = false;
    return true;
  }
  // Bounding box of a rect after the map.
  UiRect Bounds(const UiRect& r) const {
    if (identity) return r;
    const glm::vec2 a = Apply(r.min()), b = Apply({r.x + r.w, r.y}), c = Apply(r.max()), d = Apply({r.x, r.y + r.h});
    const glm::vec2 lo = glm::min(glm::min(a, b), glm::min(c, d));
    const glm::vec2 hi = glm::max(glm::max(a, b), glm::max(c, d));
    return UiRect::FromMinMax(lo, hi);
  }
};

// A widget's place: its layout rect and the map from layout coordinates to
// canvas units (scale and rotation of it and its ancestors).
struct UiFrame {
  UiRect rect;
  UiAffine toCanvas;
};

}  // namespace skyramp
