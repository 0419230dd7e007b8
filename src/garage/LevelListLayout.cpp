/*
 * Converts stored scroll positions into rectangles in content coordinates. The content size
 * follows from the scroll ranges, VisibleArea gives the window onto it, and the visibility checks
 * shift a cell by its panel's origin before testing it against that window.
 */
#include "garage/LevelListLayout.hpp"

namespace skyramp::level_list {

namespace {

Rect Offset(const Rect& r, glm::vec2 by) { return {r.min + by, r.size}; }

bool Inside(const Rect& inner, const Rect& outer) {
  return inner.min.x >= outer.min.x && inner.min.y >= outer.min.y && inner.max().x <= outer.max().x &&
         inner.max().y <= outer.max().y;
}

}  // namespace

// Viewport plus scroll range: 1500 + 8519.3 = 10019.3 wide and 640 + 3745 = 4385 high.
glm::vec2 ContentSize() {
  return {kViewport.x + (kHorizontalStart - kHorizontalEnd), kViewport.y + (kVerticalEnd - kVerticalStart)};
}

// With the content anchored at the viewport's centre, this pivot puts the
// content's left edge on the viewport's at x = kHorizontalStart and its top
// edge on the viewport's at y = kVerticalStart.
glm::vec2 ContentPivot() {
  const glm::vec2 size = ContentSize();
  return {(kHorizontalStart + kViewport.x / 2.0f) / size.x, (kViewport.y / 2.0f - kVerticalStart) / size.y};
}

// At vertical -1942 the window starts at y = 0; at 1803 it starts at 3745 and ends at 4385, the
// content's bottom.
Rect VisibleArea(float horizontal, float vertical) {
  return {{kHorizontalStart - horizontal, vertical - kVerticalStart}, kViewport};
}

// The multiplication zeroes y, so the panel starts at the content's top and spans its full height.
Rect Env1Panel() { return {VisibleArea(kEnv1CrossX, 0.0f).min * glm::vec2(1.0f, 0.0f), {kViewport.x, ContentSize().y}}; }

Rect Env2Panel() { return {VisibleArea(0.0f, kEnv2CrossY).min * glm::vec2(0.0f, 1.0f), {ContentSize().x, kViewport.y}}; }

Rect Env1Cell(int level) {
  const int row = level / kColumns1, column = level % kColumns1;
  // Spare width is shared by six gaps: (1500 - 1300) / 6 = 33.3. Level 7 is row 1, column 2, at
  // about x = 620, y = 226.
  const float gap = (kViewport.x - kColumns1 * kCell1.x) / (kColumns1 + 1);
  return {{gap + static_cast<float>(column) * (kCell1.x + gap), kPadTop1 + static_cast<float>(row) * kRowPitch}, kCell1};
}

Rect Env2Card(int level) {
  return {{kPadLeft2 + static_cast<float>(level) * kColumnPitch, (kViewport.y - kCard2.y) / 2.0f}, kCard2};
}

bool Env1LevelVisible(int level, float containerPos1) {
  return Inside(Offset(Env1Cell(level), Env1Panel().min), VisibleArea(kEnv1CrossX, containerPos1));
}

bool Env2LevelVisible(int level, float containerPos2) {
  return Inside(Offset(Env2Card(level), Env2Panel().min), VisibleArea(containerPos2, kEnv2CrossY));
}

}  // namespace skyramp::level_list
