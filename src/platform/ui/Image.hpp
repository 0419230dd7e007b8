#pragma once
// A filled rectangle: a colour, optionally rounded corners, optionally a sprite
// texture (modulated by the colour), and a partial fill for progress bars and
// radial timers.
//
// Fill geometry is exact: Horizontal 0.37 covers the first 37% of the width
// from the origin side; Radial360 sweeps fillAmount of a full turn about the
// centre, starting at the origin side (Top: 12 o'clock) and measured in the
// rect's normalised square, so 0.25 covers exactly one quadrant of any rect.
#include "platform/ui/Graphic.hpp"
#include "platform/ui/UiDrawList.hpp"

namespace skyramp {

enum class FillMethod { None, Horizontal, Vertical, Radial360 };
// Auto: Left for Horizontal, Bottom for Vertical, Top for Radial360.
enum class FillOrigin { Auto, Left, Right, Top, Bottom };

class Image : public Graphic {
 public:
  UiTextureId sprite = kUiWhite;  // from UiTextures
  float cornerRadius = 0.0f;      // canvas units; clamped to half the shorter side
  bool preserveAspect = false;    // fit the sprite's aspect inside the rect

  float fillAmount = 1.0f;        // 0..1
  FillMethod fillMethod = FillMethod::None;
  FillOrigin fillOrigin = FillOrigin::Auto;
  bool fillClockwise = true;      // Radial360 only
};

}  // namespace skyramp
