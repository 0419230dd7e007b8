/*
 * Turns a stream of device events into state that can be polled for a whole frame, and maps key
 * names to codes and back. Backends call the On... methods, which update held states and collect
 * edges, movement and touches; game code then reads them, directly or as named axes. EndFrame()
 * must run after the readers and before the next frame's events, because it wipes whatever belongs
 * to one frame only. Held keys, the mouse position and the stick values last until new events
 * change them.
 */
#include "platform/input/Input.hpp"

#include <algorithm>
#include <array>
#include <cctype>
#include <cmath>

namespace skyramp {

namespace {
struct KeyNameEntry {
  Key key;
  std::string_view name;
};
constexpr std::array<KeyNameEntry, 14> kNamed{{
    {Key::Escape, "Escape"}, {Key::Return, "Return"}, {Key::Space, "Space"}, {Key::Tab, "Tab"},
    {Key::Backspace, "Backspace"}, {Key::Left, "Left"}, {Key::Right, "Right"}, {Key::Up, "Up"},
    {Key::Down, "Down"}, {Key::LeftShift, "LeftShift"}, {Key::RightShift, "RightShift"},
    {Key::LeftCtrl, "LeftCtrl"}, {Key::RightCtrl, "RightCtrl"}, {Key::LeftAlt, "LeftAlt"},
}};

// The casts matter: tolower is undefined for negative char values, which bytes above 127 can be.
bool EqualNoCase(std::string_view a, std::string_view b) {
  return a.size() == b.size() && std::equal(a.begin(), a.end(), b.begin(), [](char x, char y) {
           return std::tolower(static_cast<unsigned char>(x)) == std::tolower(static_cast<unsigned char>(y));
         });
}

constexpr std::string_view kLetters[] = {"A", "B", "C", "D", "E", "F", "G", "H", "I", "J", "K", "L", "M",
                                         "N", "O", "P", "Q", "R", "S", "T", "U", "V", "W", "X", "Y", "Z"};
constexpr std::string_view kDigits[] = {"0", "1", "2", "3", "4", "5", "6", "7", "8", "9"};
constexpr std::string_view kFKeys[] = {"F1", "F2", "F3", "F4", "F5", "F6", "F7", "F8", "F9", "F10", "F11", "F12"};
}  // namespace

std::optional<Key> KeyFromName(std::string_view name) {
  for (const auto& e : kNamed)
    if (EqualNoCase(e.name, name)) return e.key;
  // Aliases work in this direction only; KeyName gives back "Escape" and "Return".
  if (EqualNoCase(name, "Esc") || EqualNoCase(name, "Back")) return Key::Escape;
  if (EqualNoCase(name, "Enter")) return Key::Return;
  if (EqualNoCase(name, "RightAlt")) return Key::RightAlt;
  // Relies on the enum listing A to Z without gaps, in the table's order: "l" matches index 11,
  // and Key::A + 11 is Key::L. Digits and function keys depend on the same layout.
  for (std::size_t i = 0; i < std::size(kLetters); ++i)
    if (EqualNoCase(kLetters[i], name)) return static_cast<Key>(static_cast<int>(Key::A) + static_cast<int>(i));
  for (std::size_t i = 0; i < std::size(kDigits); ++i)
    if (kDigits[i] == name) return static_cast<Key>(static_cast<int>(Key::Num0) + static_cast<int>(i));
  for (std::size_t i = 0; i < std::size(kFKeys); ++i)
    if (EqualNoCase(kFKeys[i], name)) return static_cast<Key>(static_cast<int>(Key::F1) + static_cast<int>(i));
  return std::nullopt;
}

std::string_view KeyName(Key k) {
  for (const auto& e : kNamed)
    if (e.key == k) return e.name;
  if (k == Key::RightAlt) return "RightAlt";
  const int v = static_cast<int>(k);
  if (v >= static_cast<int>(Key::A) && v <= static_cast<int>(Key::Z)) return kLetters[v - static_cast<int>(Key::A)];
  if (v >= static_cast<int>(Key::Num0) && v <= static_cast<int>(Key::Num9))
    return kDigits[v - static_cast<int>(Key::Num0)];
  if (v >= static_cast<int>(Key::F1) && v <= static_cast<int>(Key::F12)) return kFKeys[v - static_cast<int>(Key::F1)];
  return "Unknown";
}

// Edges come from changes of the held state, so repeated down events for a held key raise no
// second edge. A press and release within one frame leave both down and up set with held false, so
// a quick tap is not lost.
void Input::Press(Edge& e, bool down) {
  if (down && !e.held) e.down = true;
  if (!down && e.held) e.up = true;
  e.held = down;
}

void Input::OnKey(Key k, bool down) { Press(keys_[Index(k)], down); }

void Input::OnMouseMove(glm::vec2 pos) {
  // Adds up over the frame: moves from x 100 to 110 and then 125 give a delta of 25.
  mouseDelta_ += pos - mouse_;
  mouse_ = pos;
}

void Input::OnMouseButton(int button, bool down) {
  if (ValidButton(button)) Press(buttons_[static_cast<std::size_t>(button)], down);
}

void Input::OnMouseWheel(float dy) {
  if (std::isfinite(dy)) wheel_ += dy;
}

void Input::OnTouch(int fingerId, TouchPhase phase, glm::vec2 pos) {
  auto it = std::find_if(touches_.begin(), touches_.end(), [&](const Touch& t) { return t.fingerId == fingerId; });
  if (it == touches_.end()) {
    // An end for a finger that is not being tracked must not create a touch.
    if (phase == TouchPhase::Ended || phase == TouchPhase::Canceled) return;
    touches_.push_back(Touch{fingerId, pos, glm::vec2(0.0f), TouchPhase::Began});
    return;
  }
  it->deltaPosition += pos - it->position;
  it->position = pos;
  if (phase == TouchPhase::Ended || phase == TouchPhase::Canceled) {
    // The touch stays in the list with its final phase, so readers can see it end before
    // EndFrame() removes it.
    it->phase = phase;
  } else if (it->phase != TouchPhase::Began) {
    it->phase = TouchPhase::Moved;
  }
}

void Input::OnPadButton(PadButton b, bool down) {
  const auto i = static_cast<std::size_t>(b);
  if (i < pad_.size()) Press(pad_[i], down);
}

void Input::OnPadAxis(PadAxis a, float value) {
  const auto i = static_cast<std::size_t>(a);
  // NaN would pass through clamp unchanged, hence the finite test first; a bad value keeps the
  // previous reading.
  if (i < padAxes_.size() && std::isfinite(value)) padAxes_[i] = std::clamp(value, -1.0f, 1.0f);
}

void Input::EndFrame() {
  for (auto& e : keys_) e.down = e.up = false;
  for (auto& e : buttons_) e.down = e.up = false;
  for (auto& e : pad_) e.down = e.up = false;
  mouseDelta_ = glm::vec2(0.0f);
  wheel_ = 0.0f;
  // Must come before the loop below, which would turn finished touches into Stationary ones that
  // never leave the list.
  std::erase_if(touches_, [](const Touch& t) { return t.phase == TouchPhase::Ended || t.phase == TouchPhase::Canceled; });
  for (auto& t : touches_) {
    t.phase = TouchPhase::Stationary;
    t.deltaPosition = glm::vec2(0.0f);
  }
}

// Resets everything, including the pad connection and the screen size, which returns to 1920 x
// 1080 until it is set again.
void Input::Clear() { *this = Input(); }

Touch Input::GetTouch(int i) const {
  if (i < 0 || i >= touchCount()) return Touch{-1, glm::vec2(0.0f), glm::vec2(0.0f), TouchPhase::Ended};
  return touches_[static_cast<std::size_t>(i)];
}

float Input::GetAxis(std::string_view name) const {
  // Either key of a pair counts once, and opposite directions held together cancel to 0.
  auto keyAxis = [&](Key neg, Key neg2, Key pos, Key pos2) {
    float v = 0.0f;
    if (GetKey(neg) || GetKey(neg2)) v -= 1.0f;
    if (GetKey(pos) || GetKey(pos2)) v += 1.0f;
    return v;
  };
  if (name == "Horizontal") {
    const float k = keyAxis(Key::Left, Key::A, Key::Right, Key::D);
    const float p = GetPadAxis(PadAxis::LeftX);
    // Stick values up to 0.15 are ignored as drift; larger ones are used as they are, without
    // rescaling. Right key plus stick at 0.5 makes 1.5, clamped to 1.
    return std::clamp(k + (std::fabs(p) > 0.15f ? p : 0.0f), -1.0f, 1.0f);
  }
  if (name == "Vertical") {
    const float k = keyAxis(Key::Down, Key::S, Key::Up, Key::W);
    // Negated so that a negative LeftY pulls the same way as Up and W.
    const float p = -GetPadAxis(PadAxis::LeftY);
    return std::clamp(k + (std::fabs(p) > 0.15f ? p : 0.0f), -1.0f, 1.0f);
  }
  // Mouse movement in the units a drag script expects: about one unit per 10 px.
  if (name == "Mouse X") return mouseDelta_.x * 0.1f;
  // Window y grows downwards, so the sign flips: 20 pixels down gives -2.
  if (name == "Mouse Y") return -mouseDelta_.y * 0.1f;
  if (name == "Mouse ScrollWheel") return wheel_ * 0.1f;
  // Names are matched with exact case here, unlike key names; an unknown one reads as 0.
  return 0.0f;
}

}  // namespace skyramp
