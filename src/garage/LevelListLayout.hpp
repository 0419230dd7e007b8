#pragma once
// Geometry of the level lists, shared by the screen builder and its tests.
//
// One scroll content (`container1`) serves both environments: it is tall
// enough for the vertical list of environment 1 (110 levels, five a row) and
// wide enough for the horizontal strip of environment 2 (30 levels, one a
// column), in the shape of a cross. The level screen places it at
// (-6.1035, ContainerPos1) or (ContainerPos2, 10.88947); the sizes and pivot
// below make the stored positions mean what the level-complete screen wants:
//   vertical:   -1942 shows the first row, 1803 the end of the list;
//   horizontal: 4267.3 shows the first column, -4252 the end of the strip.
// List positions are measured like ScrollRect's: x to the right, y upwards.
#include <glm/glm.hpp>

namespace skyramp::level_list {

inline constexpr int kLevels1 = 110;
inline constexpr int kLevels2 = 30;
inline constexpr int kColumns1 = 5;
inline constexpr int kRows1 = (kLevels1 + kColumns1 - 1) / kColumns1;

// The cross-axis values at which the level screen places the list.
inline constexpr float kEnv1CrossX = -6.1035f;
inline constexpr float kEnv2CrossY = 10.88947f;

// Ends of the stored positions' ranges.
inline constexpr float kVerticalStart = -1942.0f;
inline constexpr float kVerticalEnd = 1803.0f;
inline constexpr float kHorizontalStart = 4267.3f;
inline constexpr float kHorizontalEnd = -4252.0f;

// Viewport and cells, in canvas units.
inline constexpr glm::vec2 kViewport{1500.0f, 640.0f};
inline constexpr float kRowPitch = 196.0f;
inline constexpr glm::vec2 kCell1{260.0f, 170.0f};
inline constexpr float kPadTop1 = 30.0f;
inline constexpr float kColumnPitch = 320.0f;
inline constexpr glm::vec2 kCard2{280.0f, 440.0f};
inline constexpr float kPadLeft2 = 60.0f;

struct Rect {
  glm::vec2 min{0.0f};
  glm::vec2 size{0.0f};
  glm::vec2 max() const { return min + size; }
};

// Size and pivot of the content (pivot 0..1 from its top-left, y down).
glm::vec2 ContentSize();
glm::vec2 ContentPivot();

// The viewport, in content coordinates (from the content's top-left, y
// down), when the list is at (horizontal, vertical).
Rect VisibleArea(float horizontal, float vertical);

// The two panels in content coordinates.
Rect Env1Panel();
Rect Env2Panel();
// A level's button inside its panel. Any index gives a rect; callers keep
// to 0..109 and 0..29.
Rect Env1Cell(int level);
Rect Env2Card(int level);

// Whether a level's button lies wholly inside the viewport with the list at
// a stored position (the cross axis at the level screen's value).
bool Env1LevelVisible(int level, float containerPos1);
bool Env2LevelVisible(int level, float containerPos2);

}  // namespace skyramp::level_list
