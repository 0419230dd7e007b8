#pragma once
// The car's on-screen controls as one process-wide state: what the touch HUD,
// the autopilot and the automation driver's `control` command press. The car
// controller reads it every physics tick, next to the keyboard and gamepad.
#include <optional>
#include <string_view>

namespace skyramp {

// Which steering control the HUD shows, and so which one the car reads.
enum class ControlType { Arrows, SteeringWheel };

enum class OnScreenControl { Gas, Brake, Left, Right, Wheel, Nitro };
inline constexpr int kOnScreenControlCount = 6;

class OnScreenControls {
 public:
  // Presses a control. `amount` is how far: 1 for a touch button, 0..1 for
  // partial pedals or arrows; the wheel takes -1 (full left) .. 1 (full right).
  // Out-of-range values are clamped, non-finite ones count as 0.
  static void Press(OnScreenControl c, float amount = 1.0f);
  static void Release(OnScreenControl c);
  // The steering wheel's angle; the wheel counts as pressed while it is non-zero.
  static void SetWheel(float value);

  static bool pressed(OnScreenControl c);
  // 0 when released.
  static float value(OnScreenControl c);

  // Forgets a control's pressed state and value.
  static void Clear(OnScreenControl c);
  static void ClearAll();

  static ControlType controlType();
  static void SetControlType(ControlType t);

  // "gas", "brake", "left", "right", "wheel", "nitro" (case-insensitive).
  static std::optional<OnScreenControl> FromName(std::string_view name);
  static std::string_view Name(OnScreenControl c);
};

}  // namespace skyramp
