#pragma once
// The platform's graphics quality level, 0 (fastest) to 5 (best). The game
// uses 1, 3 and 5. Renderers read it every frame, so a change applies at once.
namespace skyramp {

class QualitySettings {
 public:
  static int GetQualityLevel();
  // Out-of-range levels are clamped into 0..5.
  static void SetQualityLevel(int level);
};

}  // namespace skyramp
