/*
 * Keeps a pressed flag and an amount for each control in one global array indexed by the enum
 * value. Press stores a sanitized amount, Release and Clear restore the default entry, and value
 * reads 0 for anything not pressed.
 */
#include "platform/vehicle/OnScreenControls.hpp"

#include <algorithm>
#include <array>
#include <cctype>
#include <cmath>

namespace skyramp {

namespace {

struct ControlState {
  bool pressed = false;
  float value = 0.0f;
};

std::array<ControlState, kOnScreenControlCount> g_controls{};
ControlType g_type = ControlType::Arrows;

// In the order of OnScreenControl, since names and controls convert by index, and in lower case,
// since FromName lowers only the caller's text.
constexpr std::array<std::string_view, kOnScreenControlCount> kNames{"gas", "brake", "left", "right", "wheel", "nitro"};

std::size_t Index(OnScreenControl c) {
  const auto i = static_cast<std::size_t>(c);
  return i < g_controls.size() ? i : 0;
}

float Sanitize(OnScreenControl c, float v) {
  // Tested first because std::clamp would let NaN through.
  if (!std::isfinite(v)) return 0.0f;
  return c == OnScreenControl::Wheel ? std::clamp(v, -1.0f, 1.0f) : std::clamp(v, 0.0f, 1.0f);
}

}  // namespace

void OnScreenControls::Press(OnScreenControl c, float amount) {
  ControlState& s = g_controls[Index(c)];
  s.value = Sanitize(c, amount);
  // A centred wheel counts as released; the other controls count as pressed even at amount 0.
  s.pressed = c == OnScreenControl::Wheel ? s.value != 0.0f : true;
}

void OnScreenControls::Release(OnScreenControl c) { Clear(c); }

void OnScreenControls::SetWheel(float value) { Press(OnScreenControl::Wheel, value); }

bool OnScreenControls::pressed(OnScreenControl c) { return g_controls[Index(c)].pressed; }

float OnScreenControls::value(OnScreenControl c) {
  const ControlState& s = g_controls[Index(c)];
  return s.pressed ? s.value : 0.0f;
}

void OnScreenControls::Clear(OnScreenControl c) { g_controls[Index(c)] = ControlState{}; }

void OnScreenControls::ClearAll() { g_controls.fill(ControlState{}); }

ControlType OnScreenControls::controlType() { return g_type; }
void OnScreenControls::SetControlType(ControlType t) { g_type = t; }

std::optional<OnScreenControl> OnScreenControls::FromName(std::string_view name) {
  for (std::size_t i = 0; i < kNames.size(); ++i) {
    const std::string_view n = kNames[i];
    if (n.size() == name.size() && std::equal(n.begin(), n.end(), name.begin(), [](char a, char b) {
          // The cast is needed because std::tolower is undefined for negative char values.
          return a == std::tolower(static_cast<unsigned char>(b));
        }))
      return static_cast<OnScreenControl>(i);
  }
  return std::nullopt;
}

std::string_view OnScreenControls::Name(OnScreenControl c) { return kNames[Index(c)]; }

}  // namespace skyramp
