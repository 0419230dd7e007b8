#pragma once
// Shape geometry for images: rounded rectangles and exact partial fills, as
// convex polygons (counter-clockwise or clockwise, never self-intersecting).
// Kept apart from the painter so the shapes can be checked on their own.
#include <vector>

#include <glm/glm.hpp>

#include "platform/ui/Image.hpp"
#include "platform/ui/UiMath.hpp"

namespace skyramp::uigeom {

using Polygon = std::vector<glm::vec2>;

// Outline of a rect with rounded corners (radius clamped to half the shorter
// side; 0 gives the 4 corners). `segments` is the number of edges per corner.
void RoundedRect(const UiRect& r, float radius, int segments, Polygon& out);

// Keeps the part of `in` where dot(normal, p - point) >= 0.
void ClipHalfPlane(const Polygon& in, glm::vec2 point, glm::vec2 normal, Polygon& out);

// Cuts `shape` (convex, inside `rect`) down to the filled part. Writes up to
// two convex pieces into out[0..n) and returns n (0 when nothing is filled).
// `scratch` is working space, reused between calls.
int Fill(const Polygon& shape, const UiRect& rect, FillMethod method, FillOrigin origin, bool clockwise,
         float amount, Polygon out[2], Polygon& scratch);

// The Radial360 fill of `shape` as one polygon that is star-shaped about the
// rect's centre (out[0] is the centre), so it can be drawn as one fan with
// no seam; empty when nothing is filled. `shape` must run clockwise on screen
// (as RoundedRect makes it).
void RadialFan(const Polygon& shape, const UiRect& rect, FillOrigin origin, bool clockwise, float amount,
               Polygon& out);

// Area of a simple polygon (always positive).
float Area(const Polygon& p);

}  // namespace skyramp::uigeom
