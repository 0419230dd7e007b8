#pragma once
// Game clocks. The time scale slows or freezes game time (and physics); the
// real clock always runs. One Time belongs to the running engine; the static
// accessors reach it so game code reads like `Time::SetTimeScale(0.2f)`.
#include <cstdint>

namespace skyramp {

class Time {
 public:
  static constexpr float kFixedDeltaTime = 1.0f / 120.0f;
  static constexpr int kMaxTicksPerFrame = 8;
  static constexpr float kMaxFrameDelta = 0.1f;  // longer frames are clamped

  // Per-engine state.
  void BeginFrame(float realDelta);
  void Reset();

  float scale = 1.0f;
  float delta = 0.0f;          // scaled
  float unscaledDelta = 0.0f;
  double gameClock = 0.0;      // scaled seconds since start
  double realClock = 0.0;      // real seconds since start
  std::uint64_t frame = 0;
  double fixedAccumulator = 0.0;

  // The running engine's clocks.
  static Time& Active();
  static void SetActive(Time* t);

  static float timeScale() { return Active().scale; }
  // Negative or non-finite values are refused with a warning.
  static void SetTimeScale(float s);
  static float deltaTime() { return Active().delta; }
  static float unscaledDeltaTime() { return Active().unscaledDelta; }
  static double time() { return Active().gameClock; }
  static double realtimeSinceStartup() { return Active().realClock; }
  static std::uint64_t frameCount() { return Active().frame; }
  static float fixedDeltaTime() { return kFixedDeltaTime; }
};

}  // namespace skyramp
