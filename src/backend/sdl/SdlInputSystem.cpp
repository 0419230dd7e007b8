/*
 * Turns queued SDL events into calls on the engine's Input, plus a quit flag that is left for
 * someone else to act on. OnInput drains the queue into Handle, which translates codes through the
 * mapping functions and drops those without a counterpart. Window, finger and pad events go to
 * helpers that keep state between events: the finger slots, and the one open pad with its instance
 * id. Input remembers what is held, so focus loss and pad removal must send the releases that SDL
 * will not deliver here.
 */
#include "backend/sdl/SdlInputSystem.hpp"

#include <SDL.h>

#include <algorithm>
#include <optional>

#include "backend/sdl/SdlWindow.hpp"
#include "platform/core/Log.hpp"

namespace skyramp {

namespace {

// Letters, digits 1 to 9 and function keys are mapped by offset, so those runs in Key must stay
// consecutive and in SDL's order. SDL_SCANCODE_3, for example, is two past SDL_SCANCODE_1 and
// becomes Num1 + 2. Scancodes name physical positions, so the result does not follow the keyboard
// layout.
std::optional<Key> MapScancode(SDL_Scancode sc) {
  if (sc >= SDL_SCANCODE_A && sc <= SDL_SCANCODE_Z)
    return static_cast<Key>(static_cast<int>(Key::A) + (sc - SDL_SCANCODE_A));
  // SDL orders the digit row 1..9, 0.
  if (sc >= SDL_SCANCODE_1 && sc <= SDL_SCANCODE_9)
    return static_cast<Key>(static_cast<int>(Key::Num1) + (sc - SDL_SCANCODE_1));
  if (sc == SDL_SCANCODE_0) return Key::Num0;
  if (sc >= SDL_SCANCODE_F1 && sc <= SDL_SCANCODE_F12)
    return static_cast<Key>(static_cast<int>(Key::F1) + (sc - SDL_SCANCODE_F1));
  switch (sc) {
    case SDL_SCANCODE_ESCAPE:
    case SDL_SCANCODE_AC_BACK: return Key::Escape;  // the device back key
    case SDL_SCANCODE_RETURN:
    case SDL_SCANCODE_KP_ENTER: return Key::Return;
    case SDL_SCANCODE_SPACE: return Key::Space;
    case SDL_SCANCODE_TAB: return Key::Tab;
    case SDL_SCANCODE_BACKSPACE: return Key::Backspace;
    case SDL_SCANCODE_LEFT: return Key::Left;
    case SDL_SCANCODE_RIGHT: return Key::Right;
    case SDL_SCANCODE_UP: return Key::Up;
    case SDL_SCANCODE_DOWN: return Key::Down;
    case SDL_SCANCODE_LSHIFT: return Key::LeftShift;
    case SDL_SCANCODE_RSHIFT: return Key::RightShift;
    case SDL_SCANCODE_LCTRL: return Key::LeftCtrl;
    case SDL_SCANCODE_RCTRL: return Key::RightCtrl;
    case SDL_SCANCODE_LALT: return Key::LeftAlt;
    case SDL_SCANCODE_RALT: return Key::RightAlt;
    default: return std::nullopt;
  }
}

std::optional<PadButton> MapPadButton(int b) {
  switch (b) {
    case SDL_CONTROLLER_BUTTON_A: return PadButton::A;
    case SDL_CONTROLLER_BUTTON_B: return PadButton::B;
    case SDL_CONTROLLER_BUTTON_X: return PadButton::X;
    case SDL_CONTROLLER_BUTTON_Y: return PadButton::Y;
    case SDL_CONTROLLER_BUTTON_BACK: return PadButton::Back;
    case SDL_CONTROLLER_BUTTON_START: return PadButton::Start;
    case SDL_CONTROLLER_BUTTON_LEFTSHOULDER: return PadButton::LeftShoulder;
    case SDL_CONTROLLER_BUTTON_RIGHTSHOULDER: return PadButton::RightShoulder;
    case SDL_CONTROLLER_BUTTON_DPAD_UP: return PadButton::DPadUp;
    case SDL_CONTROLLER_BUTTON_DPAD_DOWN: return PadButton::DPadDown;
    case SDL_CONTROLLER_BUTTON_DPAD_LEFT: return PadButton::DPadLeft;
    case SDL_CONTROLLER_BUTTON_DPAD_RIGHT: return PadButton::DPadRight;
    default: return std::nullopt;
  }
}

std::optional<PadAxis> MapPadAxis(int a) {
  switch (a) {
    case SDL_CONTROLLER_AXIS_LEFTX: return PadAxis::LeftX;
    case SDL_CONTROLLER_AXIS_LEFTY: return PadAxis::LeftY;
    case SDL_CONTROLLER_AXIS_RIGHTX: return PadAxis::RightX;
    case SDL_CONTROLLER_AXIS_RIGHTY: return PadAxis::RightY;
    case SDL_CONTROLLER_AXIS_TRIGGERLEFT: return PadAxis::TriggerLeft;
    case SDL_CONTROLLER_AXIS_TRIGGERRIGHT: return PadAxis::TriggerRight;
    default: return std::nullopt;
  }
}

// SDL numbers the middle button before the right one, so the number cannot be passed through with
// a plain offset. Extra buttons give -1, which the caller drops.
int MapMouseButton(Uint8 b) {
  switch (b) {
    case SDL_BUTTON_LEFT: return 0;
    case SDL_BUTTON_RIGHT: return 1;
    case SDL_BUTTON_MIDDLE: return 2;
    default: return -1;
  }
}

}  // namespace

// The window may be null: fullscreen switching and resizes are then skipped, and touches scale by
// Input's screen size.
SdlInputSystem::SdlInputSystem(std::shared_ptr<SdlWindow> window) : window_(std::move(window)) {}

SdlInputSystem::~SdlInputSystem() {
  // Members are destroyed after this body, so the pad closes while the window is still held.
  if (pad_) SDL_GameControllerClose(pad_);
}

void SdlInputSystem::OnInput(Engine& engine) {
  SDL_Event e;
  while (SDL_PollEvent(&e) != 0) Handle(engine, e);
}

void SdlInputSystem::Handle(Engine& engine, const SDL_Event& e) {
  Input& in = engine.input();
  switch (e.type) {
    case SDL_QUIT: quitRequested_ = true; break;
    case SDL_WINDOWEVENT: HandleWindowEvent(engine, e); break;
    case SDL_KEYDOWN:
    case SDL_KEYUP:
      // Auto-repeat is dropped before the fullscreen check too, so holding F11 toggles once
      // instead of flickering between modes.
      if (e.key.repeat != 0) break;
      if (auto k = MapScancode(e.key.keysym.scancode)) in.OnKey(*k, e.type == SDL_KEYDOWN);
      // The desktop's usual switch between window and full screen.
      if (e.type == SDL_KEYDOWN && window_ &&
          (e.key.keysym.scancode == SDL_SCANCODE_F11 ||
           (e.key.keysym.scancode == SDL_SCANCODE_RETURN && (e.key.keysym.mod & KMOD_ALT) != 0)))
        window_->SetFullscreen(!window_->isFullscreen());
      break;
    // Touches also arrive as synthetic mouse events; the finger events carry
    // them already, so a tap is not counted twice.
    case SDL_MOUSEMOTION:
      if (e.motion.which == SDL_TOUCH_MOUSEID) break;
      in.OnMouseMove({static_cast<float>(e.motion.x), static_cast<float>(e.motion.y)});
      break;
    case SDL_MOUSEBUTTONDOWN:
    case SDL_MOUSEBUTTONUP: {
      if (e.button.which == SDL_TOUCH_MOUSEID) break;
      // The position goes first, so the button change is registered where the click happened even
      // if no motion event preceded it.
      in.OnMouseMove({static_cast<float>(e.button.x), static_cast<float>(e.button.y)});
      const int b = MapMouseButton(e.button.button);
      if (b >= 0) in.OnMouseButton(b, e.type == SDL_MOUSEBUTTONDOWN);
      break;
    }
    case SDL_MOUSEWHEEL:
      if (e.wheel.which == SDL_TOUCH_MOUSEID) break;
      // A flipped wheel reports the opposite sign, and negating it gives both settings the same
      // direction. The precise value keeps fractions of a notch.
      in.OnMouseWheel(e.wheel.direction == SDL_MOUSEWHEEL_FLIPPED ? -e.wheel.preciseY : e.wheel.preciseY);
      break;
    case SDL_FINGERDOWN:
    case SDL_FINGERMOTION:
    case SDL_FINGERUP: HandleFinger(engine, e); break;
    // The same field means different things here: a device index when a pad is added, an instance
    // id when one is removed.
    case SDL_CONTROLLERDEVICEADDED: OpenPad(engine, e.cdevice.which); break;
    case SDL_CONTROLLERDEVICEREMOVED: ClosePad(engine, e.cdevice.which); break;
    case SDL_CONTROLLERBUTTONDOWN:
    case SDL_CONTROLLERBUTTONUP:
      if (e.cbutton.which != padInstance_) break;
      if (auto b = MapPadButton(e.cbutton.button)) in.OnPadButton(*b, e.type == SDL_CONTROLLERBUTTONDOWN);
      break;
    case SDL_CONTROLLERAXISMOTION:
      if (e.caxis.which != padInstance_) break;
      // Raw values run from -32768 to 32767, so full negative deflection divides to about -1.00003
      // and is clamped to -1. Triggers start at 0 and so end up between 0 and 1.
      if (auto a = MapPadAxis(e.caxis.axis))
        in.OnPadAxis(*a, std::max(-1.0f, static_cast<float>(e.caxis.value) / 32767.0f));
      break;
    default: break;
  }
}

void SdlInputSystem::HandleWindowEvent(Engine& engine, const SDL_Event& e) {
  if (window_ && e.window.windowID != window_->windowId()) return;
  switch (e.window.event) {
    // One resize can raise both events. The size is read back from the window each time, so the
    // second just sets the same figures again.
    case SDL_WINDOWEVENT_SIZE_CHANGED:
    case SDL_WINDOWEVENT_RESIZED:
      if (window_) {
        window_->NoteResized();
        const glm::ivec2 s = window_->size();
        engine.input().SetScreenSize(s.x, s.y);
      }
      break;
    case SDL_WINDOWEVENT_CLOSE: quitRequested_ = true; break;
    // Keys released while another window has focus never reach us.
    case SDL_WINDOWEVENT_FOCUS_LOST: ReleaseHeldKeys(engine); break;
    default: break;
  }
}

// Only what Input reports as held gets a release, so idle keys see no stray key-up. The three
// mouse buttons are the ones MapMouseButton can produce.
void SdlInputSystem::ReleaseHeldKeys(Engine& engine) {
  Input& in = engine.input();
  for (int k = 1; k < static_cast<int>(Key::Count); ++k)
    if (in.GetKey(static_cast<Key>(k))) in.OnKey(static_cast<Key>(k), false);
  for (int b = 0; b < 3; ++b)
    if (in.GetMouseButton(b)) in.OnMouseButton(b, false);
}

// The index in fingers_ is the touch id, and -1 marks a free slot. With {70, 81}, lifting 70
// leaves {-1, 81}; a new finger 93 then takes slot 0 while 81 keeps slot 1. Entries are never
// erased, since that would renumber fingers still down.
int SdlInputSystem::FingerSlot(std::int64_t sdlFinger, bool create) {
  auto it = std::find(fingers_.begin(), fingers_.end(), sdlFinger);
  if (it != fingers_.end()) return static_cast<int>(it - fingers_.begin());
  if (!create) return -1;
  // Reuse the lowest free slot so ids stay small, like a phone's.
  auto freeSlot = std::find(fingers_.begin(), fingers_.end(), -1);
  if (freeSlot != fingers_.end()) {
    *freeSlot = sdlFinger;
    return static_cast<int>(freeSlot - fingers_.begin());
  }
  fingers_.push_back(sdlFinger);
  return static_cast<int>(fingers_.size() - 1);
}

void SdlInputSystem::HandleFinger(Engine& engine, const SDL_Event& e) {
  const glm::ivec2 s = window_ ? window_->size() : glm::ivec2(engine.input().screenWidth(), engine.input().screenHeight());
  // Finger coordinates are fractions of the window, so 0.5 across a width of 1280 becomes 640.
  // Clamping keeps a drag past the edge within the screen.
  const glm::vec2 pos{std::clamp(e.tfinger.x, 0.0f, 1.0f) * static_cast<float>(s.x),
                      std::clamp(e.tfinger.y, 0.0f, 1.0f) * static_cast<float>(s.y)};
  const auto sdlFinger = static_cast<std::int64_t>(e.tfinger.fingerId);
  const int slot = FingerSlot(sdlFinger, e.type == SDL_FINGERDOWN);
  if (slot < 0) return;  // a move or lift of a finger we never saw go down
  switch (e.type) {
    case SDL_FINGERDOWN: engine.input().OnTouch(slot, TouchPhase::Began, pos); break;
    case SDL_FINGERMOTION: engine.input().OnTouch(slot, TouchPhase::Moved, pos); break;
    default:
      engine.input().OnTouch(slot, TouchPhase::Ended, pos);
      // The slot is freed only after Ended has been sent under its id, so the next finger down can
      // reuse it.
      fingers_[static_cast<std::size_t>(slot)] = -1;
      break;
  }
}

void SdlInputSystem::OpenPad(Engine& engine, int deviceIndex) {
  if (pad_) return;  // one player, one pad
  SDL_GameController* pad = SDL_GameControllerOpen(deviceIndex);
  if (!pad) {
    log::Warn("cannot open gamepad {}: {}", deviceIndex, SDL_GetError());
    return;
  }
  pad_ = pad;
  // Device indices shift as pads come and go, so later events are matched by this instance id,
  // which stays fixed while the pad is connected.
  padInstance_ = SDL_JoystickInstanceID(SDL_GameControllerGetJoystick(pad));
  engine.input().SetPadConnected(true);
  const char* name = SDL_GameControllerName(pad);
  log::Info("gamepad connected: {}", name ? name : "unnamed");
}

void SdlInputSystem::ClosePad(Engine& engine, std::int32_t instanceId) {
  if (!pad_ || instanceId != padInstance_) return;
  SDL_GameControllerClose(pad_);
  // Must be cleared before the search below, because OpenPad returns at once while a pad is set.
  pad_ = nullptr;
  padInstance_ = -1;
  Input& in = engine.input();
  // A closed pad sends nothing more, so a button held or a stick tilted when it was unplugged
  // would otherwise stay that way in Input.
  for (int b = 0; b < static_cast<int>(PadButton::Count); ++b) in.OnPadButton(static_cast<PadButton>(b), false);
  for (int a = 0; a < static_cast<int>(PadAxis::Count); ++a) in.OnPadAxis(static_cast<PadAxis>(a), 0.0f);
  in.SetPadConnected(false);
  log::Info("gamepad disconnected");
  // Another pad still plugged in takes over.
  for (int i = 0; i < SDL_NumJoysticks(); ++i)
    if (SDL_IsGameController(i) == SDL_TRUE) {
      OpenPad(engine, i);
      // Opening can fail and leave the pad null, in which case the loop tries the next device.
      if (pad_) break;
    }
}

}  // namespace skyramp
