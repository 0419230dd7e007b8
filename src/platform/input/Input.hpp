#pragma once
// Input state for one frame: keyboard, mouse, touches, gamepad and axes.
// Backends (SDL events, the automation driver) feed events in; game code reads
// the state. Positions are window pixels, origin top-left, y down.
#include <array>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include <glm/vec2.hpp>

namespace skyramp {

enum class Key : std::uint8_t {
  Unknown = 0,
  Escape, Return, Space, Tab, Backspace,
  Left, Right, Up, Down,
  A, B, C, D, E, F, G, H, I, J, K, L, M, N, O, P, Q, R, S, T, U, V, W, X, Y, Z,
  Num0, Num1, Num2, Num3, Num4, Num5, Num6, Num7, Num8, Num9,
  F1, F2, F3, F4, F5, F6, F7, F8, F9, F10, F11, F12,
  LeftShift, RightShift, LeftCtrl, RightCtrl, LeftAlt, RightAlt,
  Count
};

// "Escape", "L", "Left", "Space", "F1", "0"; case-insensitive. Unknown → nullopt.
std::optional<Key> KeyFromName(std::string_view name);
std::string_view KeyName(Key k);

enum class TouchPhase : std::uint8_t { Began, Moved, Stationary, Ended, Canceled };

struct Touch {
  int fingerId = 0;
  glm::vec2 position{0.0f};
  glm::vec2 deltaPosition{0.0f};
  TouchPhase phase = TouchPhase::Began;
};

enum class PadButton : std::uint8_t { A, B, X, Y, Back, Start, LeftShoulder, RightShoulder, DPadUp, DPadDown, DPadLeft, DPadRight, Count };
enum class PadAxis : std::uint8_t { LeftX, LeftY, RightX, RightY, TriggerLeft, TriggerRight, Count };

class Input {
 public:
  // --- feeding (backends and the automation driver) ---
  void OnKey(Key k, bool down);
  void OnMouseMove(glm::vec2 pos);
  void OnMouseButton(int button, bool down);  // 0 left, 1 right, 2 middle
  void OnMouseWheel(float dy);
  void OnTouch(int fingerId, TouchPhase phase, glm::vec2 pos);
  void OnPadButton(PadButton b, bool down);
  void OnPadAxis(PadAxis a, float value);  // -1..1 (triggers 0..1)
  void SetPadConnected(bool c) { padConnected_ = c; }
  void SetScreenSize(int w, int h) { screenW_ = w; screenH_ = h; }
  // Clears the per-frame edges; called by the engine at the end of each frame.
  void EndFrame();
  void Clear();

  // --- reading (game code) ---
  bool GetKey(Key k) const { return keys_[Index(k)].held; }
  bool GetKeyDown(Key k) const { return keys_[Index(k)].down; }
  bool GetKeyUp(Key k) const { return keys_[Index(k)].up; }
  // The device back key: the Escape key on the desktop.
  bool BackKeyDown() const { return GetKeyDown(Key::Escape); }

  glm::vec2 mousePosition() const { return mouse_; }
  glm::vec2 mouseDelta() const { return mouseDelta_; }
  bool GetMouseButton(int b) const { return ValidButton(b) && buttons_[static_cast<std::size_t>(b)].held; }
  bool GetMouseButtonDown(int b) const { return ValidButton(b) && buttons_[static_cast<std::size_t>(b)].down; }
  bool GetMouseButtonUp(int b) const { return ValidButton(b) && buttons_[static_cast<std::size_t>(b)].up; }
  float mouseScrollDelta() const { return wheel_; }

  int touchCount() const { return static_cast<int>(touches_.size()); }
  // Out-of-range index gives an empty, ended touch.
  Touch GetTouch(int i) const;
  const std::vector<Touch>& touches() const { return touches_; }

  bool padConnected() const { return padConnected_; }
  bool GetPadButton(PadButton b) const { return pad_[static_cast<std::size_t>(b)].held; }
  bool GetPadButtonDown(PadButton b) const { return pad_[static_cast<std::size_t>(b)].down; }
  float GetPadAxis(PadAxis a) const { return padAxes_[static_cast<std::size_t>(a)]; }

  // Named axes: "Horizontal", "Vertical" (arrows/WASD/left stick, -1..1),
  // "Mouse X", "Mouse Y" (this frame's movement, 0.1 per pixel, y up),
  // "Mouse ScrollWheel".
  float GetAxis(std::string_view name) const;

  int screenWidth() const { return screenW_; }
  int screenHeight() const { return screenH_; }

 private:
  struct Edge {
    bool held = false, down = false, up = false;
  };
  static std::size_t Index(Key k) {
    auto i = static_cast<std::size_t>(k);
    return i < static_cast<std::size_t>(Key::Count) ? i : 0;
  }
  static bool ValidButton(int b) { return b >= 0 && b < 3; }
  static void Press(Edge& e, bool down);

  std::array<Edge, static_cast<std::size_t>(Key::Count)> keys_{};
  std::array<Edge, 3> buttons_{};
  std::array<Edge, static_cast<std::size_t>(PadButton::Count)> pad_{};
  std::array<float, static_cast<std::size_t>(PadAxis::Count)> padAxes_{};
  bool padConnected_ = false;
  glm::vec2 mouse_{0.0f};
  glm::vec2 mouseDelta_{0.0f};
  float wheel_ = 0.0f;
  std::vector<Touch> touches_;
  int screenW_ = 1920;
  int screenH_ = 1080;
};

}  // namespace skyramp
