// Real SDL events through the queue into the engine's Input.
#include <gtest/gtest.h>

#include <SDL2/SDL.h>

#include <array>

#include "backend/sdl/SdlInputSystem.hpp"
#include "backend/sdl/SdlWindow.hpp"
#include "backend_sdl/SdlTestSupport.hpp"
#include "platform/core/Object.hpp"
#include "platform/core/Scene.hpp"
#include "platform/device/Device.hpp"

namespace skyramp::testing {
namespace {

// Records during Update what game code would see of the pointer this frame.
class InputProbe : public Component {
 public:
  bool down = false, up = false, held = false;
  glm::vec2 mouse{-1.0f};
  int touches = 0;
  Touch first;

 protected:
  void Update() override {
    const Input& in = Engine::Get().input();
    down = in.GetMouseButtonDown(0);
    up = in.GetMouseButtonUp(0);
    held = in.GetMouseButton(0);
    mouse = in.mousePosition();
    touches = in.touchCount();
    first = in.GetTouch(0);
  }
};

class InputTest : public SdlWindowTest {
 protected:
  void SetUp() override {
    SdlWindowTest::SetUp();
    if (IsSkipped() || HasFatalFailure()) return;
    LoadScene([this](Scene& s) { probe = &s.CreateObject("Probe").AddComponent<InputProbe>(); });
    SDL_FlushEvents(SDL_FIRSTEVENT, SDL_LASTEVENT);
  }
  static void Push(SDL_Event e) { ASSERT_EQ(SDL_PushEvent(&e), 1) << SDL_GetError(); }
  static SDL_Event MouseButton(Uint32 type, int x, int y, Uint32 which = 0) {
    SDL_Event e{};
    e.type = type;
    e.button.button = SDL_BUTTON_LEFT;
    e.button.state = type == SDL_MOUSEBUTTONDOWN ? SDL_PRESSED : SDL_RELEASED;
    e.button.x = x;
    e.button.y = y;
    e.button.which = which;
    return e;
  }
  static SDL_Event Finger(Uint32 type, SDL_FingerID id, float x, float y) {
    SDL_Event e{};
    e.type = type;
    e.tfinger.fingerId = id;
    e.tfinger.x = x;
    e.tfinger.y = y;
    return e;
  }
  InputProbe* probe = nullptr;
};

TEST_F(InputTest, MouseClickArrivesPressedThenReleased) {
  Push(MouseButton(SDL_MOUSEBUTTONDOWN, 120, 80));
  Frames(1);
  EXPECT_TRUE(probe->down);
  EXPECT_TRUE(probe->held);
  EXPECT_EQ(probe->mouse, glm::vec2(120, 80));
  Frames(1);
  EXPECT_FALSE(probe->down) << "the press edge lasts one frame";
  EXPECT_TRUE(probe->held);
  Push(MouseButton(SDL_MOUSEBUTTONUP, 122, 81));
  Frames(1);
  EXPECT_TRUE(probe->up);
  EXPECT_FALSE(probe->held);
}

TEST_F(InputTest, FingerBecomesATouchAndItsSyntheticMouseEventIsIgnored) {
  Push(Finger(SDL_FINGERDOWN, 987654321, 0.25f, 0.5f));
  Push(MouseButton(SDL_MOUSEBUTTONDOWN, 160, 180, SDL_TOUCH_MOUSEID));
  Frames(1);
  ASSERT_EQ(probe->touches, 1);
  EXPECT_EQ(probe->first.fingerId, 0) << "SDL's large finger ids map to small ones";
  EXPECT_EQ(probe->first.phase, TouchPhase::Began);
  EXPECT_FLOAT_EQ(probe->first.position.x, 0.25f * kWidth);
  EXPECT_FLOAT_EQ(probe->first.position.y, 0.5f * kHeight);
  EXPECT_FALSE(probe->down) << "the touch's mouse copy must not click twice";
  EXPECT_FALSE(probe->held);

  Push(Finger(SDL_FINGERMOTION, 987654321, 0.5f, 0.5f));
  Frames(1);
  ASSERT_EQ(probe->touches, 1);
  EXPECT_EQ(probe->first.phase, TouchPhase::Moved);
  EXPECT_FLOAT_EQ(probe->first.position.x, 0.5f * kWidth);

  Push(Finger(SDL_FINGERUP, 987654321, 0.5f, 0.5f));
  Push(Finger(SDL_FINGERMOTION, 5, 0.1f, 0.1f));  // never went down: ignored
  Frames(1);
  ASSERT_EQ(probe->touches, 1);
  EXPECT_EQ(probe->first.phase, TouchPhase::Ended);
  Frames(1);
  EXPECT_EQ(probe->touches, 0);
}

TEST_F(InputTest, ScancodesMapToKeysAndAndroidBackIsEscape) {
  struct Case {
    SDL_Scancode sc;
    Key key;
  };
  const std::array<Case, 8> cases{{{SDL_SCANCODE_ESCAPE, Key::Escape},
                                   {SDL_SCANCODE_AC_BACK, Key::Escape},
                                   {SDL_SCANCODE_A, Key::A},
                                   {SDL_SCANCODE_Z, Key::Z},
                                   {SDL_SCANCODE_0, Key::Num0},
                                   {SDL_SCANCODE_1, Key::Num1},
                                   {SDL_SCANCODE_F12, Key::F12},
                                   {SDL_SCANCODE_LEFT, Key::Left}}};
  SdlInputSystem& sys = platform->input();
  for (const Case& c : cases) {
    SDL_Event e{};
    e.type = SDL_KEYDOWN;
    e.key.keysym.scancode = c.sc;
    sys.Handle(*engine, e);
    EXPECT_TRUE(engine->input().GetKeyDown(c.key)) << SDL_GetScancodeName(c.sc);
    e.type = SDL_KEYUP;
    sys.Handle(*engine, e);
    EXPECT_TRUE(engine->input().GetKeyUp(c.key)) << SDL_GetScancodeName(c.sc);
    engine->input().EndFrame();
  }
}

TEST_F(InputTest, WindowCloseAndDeviceQuitRaiseTheQuitFlag) {
  EXPECT_FALSE(platform->quitRequested());
  Device::Quit();
  Frames(1);
  EXPECT_TRUE(platform->quitRequested());
  platform->input().ClearQuitRequest();

  SDL_Event e{};
  e.type = SDL_WINDOWEVENT;
  e.window.event = SDL_WINDOWEVENT_CLOSE;
  e.window.windowID = platform->window().windowId();
  Push(e);
  Frames(1);
  EXPECT_TRUE(platform->quitRequested());
}

}  // namespace
}  // namespace skyramp::testing
