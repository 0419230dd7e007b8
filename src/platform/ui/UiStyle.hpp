#pragma once
// Default look of the UI until the game defines its own palette: a dark,
// slightly blue glass for panels, a warm accent for primary buttons, white
// text with a soft shadow, generous rounded corners. Sizes in canvas units.
#include <glm/glm.hpp>

namespace skyramp::uistyle {

inline constexpr glm::vec4 kPanel{0.07f, 0.09f, 0.15f, 0.90f};
inline constexpr glm::vec4 kPanelLight{0.16f, 0.19f, 0.28f, 0.95f};
inline constexpr glm::vec4 kOverlay{0.0f, 0.0f, 0.0f, 0.55f};
inline constexpr glm::vec4 kAccent{1.00f, 0.55f, 0.10f, 1.0f};
inline constexpr glm::vec4 kAccentAlt{0.13f, 0.62f, 0.95f, 1.0f};
inline constexpr glm::vec4 kSuccess{0.20f, 0.75f, 0.35f, 1.0f};
inline constexpr glm::vec4 kDanger{0.90f, 0.22f, 0.20f, 1.0f};
inline constexpr glm::vec4 kGold{1.00f, 0.80f, 0.18f, 1.0f};
inline constexpr glm::vec4 kText{1.0f, 1.0f, 1.0f, 1.0f};
inline constexpr glm::vec4 kTextDim{0.72f, 0.76f, 0.85f, 1.0f};
inline constexpr glm::vec4 kShadow{0.0f, 0.0f, 0.0f, 0.45f};

inline constexpr float kRadiusSmall = 12.0f;
inline constexpr float kRadius = 22.0f;
inline constexpr float kRadiusLarge = 36.0f;

inline constexpr float kFontSmall = 30.0f;
inline constexpr float kFontBody = 40.0f;
inline constexpr float kFontButton = 46.0f;
inline constexpr float kFontTitle = 76.0f;

inline constexpr glm::vec2 kButtonSize{380.0f, 116.0f};

}  // namespace skyramp::uistyle
