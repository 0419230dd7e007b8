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
#include "platform/ui/Button.hpp"
#include "platform/ui/Canvas.hpp"
#include "platform/ui/EventSystem.hpp"
#include "platform/ui/Image.hpp"
#include "platform/ui/RectTransform.hpp"

namespace skyramp::testing {
namespace {

// Records during Update what game code would see of the pointer this frame.
class InputProbe : public Component {
 public:
  // Overwritten on each Update, so these show the latest frame and not a history.
  bool down = false, up = false, held = false;
  glm::vec2 mouse{-1.0f};
  int touches = 0;
  Touch first;

 protected:
  // Copied during the frame because press and release edges last a single frame, while the tests
  // look only after Frames() has returned.
  void Update() override {
    const Input& in = Engine::Get().input();
    down = in.GetMouseButtonDown(0);
    up = in.GetMouseButtonUp(0);
    held = in.GetMouseButton(0);
    mouse = in.mousePosition();
    touches = in.touchCount();
    // Read even without a touch, so "first" means something only while "touches" is above 0.
    first = in.GetTouch(0);
  }
};

class InputTest : public SdlWindowTest {
 protected:
  void SetUp() override {
    SdlWindowTest::SetUp();
    // A skip or fatal failure in the base SetUp returns only from that function. Without this
    // check the code below would go on with no platform.
    if (IsSkipped() || HasFatalFailure()) return;
    // The scene owns the probe; the pointer is good only while this scene stays loaded.
    LoadScene([this](Scene& s) { probe = &s.CreateObject("Probe").AddComponent<InputProbe>(); });
    // Drops events left over from opening the window, so a test sees just the ones it pushes.
    SDL_FlushEvents(SDL_FIRSTEVENT, SDL_LASTEVENT);
  }
  // SDL copies the event into its queue, so passing a local is fine. A result of 0 means an event
  // filter dropped it and a negative one is an error; both fail here.
  static void Push(SDL_Event e) { ASSERT_EQ(SDL_PushEvent(&e), 1) << SDL_GetError(); }
  // "which" names the mouse the event comes from; SDL_TOUCH_MOUSEID there marks a copy that SDL
  // made from a touch.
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
  // Unlike mouse events, finger positions are fractions of the window: 0.25 across 640 pixels is
  // 160.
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
  // The frame before had no events, so "held" came from remembered state; this release is what
  // ends it.
  Push(MouseButton(SDL_MOUSEBUTTONUP, 122, 81));
  Frames(1);
  EXPECT_TRUE(probe->up);
  EXPECT_FALSE(probe->held);
}

TEST_F(InputTest, FingerBecomesATouchAndItsSyntheticMouseEventIsIgnored) {
  Push(Finger(SDL_FINGERDOWN, 987654321, 0.25f, 0.5f));
  // The same spot as the finger, 0.25 × 640 = 160 and 0.5 × 360 = 180, as a real synthetic copy
  // would be.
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
  // An ended touch is still counted in the frame that reports its end, and is gone one frame
  // later.
  Frames(1);
  EXPECT_EQ(probe->touches, 0);
}

TEST_F(InputTest, ScancodesMapToKeysAndAndroidBackIsEscape) {
  struct Case {
    SDL_Scancode sc;
    Key key;
  };
  // Both ends of the letter range are checked. Zero has its own case because SDL places its
  // scancode after 9, not before 1.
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
    // Handed over directly, without the queue or an engine frame, so the loop has to end the input
    // frame itself.
    sys.Handle(*engine, e);
    EXPECT_TRUE(engine->input().GetKeyDown(c.key)) << SDL_GetScancodeName(c.sc);
    e.type = SDL_KEYUP;
    sys.Handle(*engine, e);
    EXPECT_TRUE(engine->input().GetKeyUp(c.key)) << SDL_GetScancodeName(c.sc);
    // Clears the edges between cases. Otherwise Escape's edge from the first case would still be
    // set in the second, which maps to the same key, and that case would pass without any mapping.
    engine->input().EndFrame();
  }
}

TEST_F(InputTest, WindowCloseAndDeviceQuitRaiseTheQuitFlag) {
  EXPECT_FALSE(platform->quitRequested());
  Device::Quit();
  Frames(1);
  EXPECT_TRUE(platform->quitRequested());
  // Lowered again so that the close event below has to raise the flag by itself.
  platform->input().ClearQuitRequest();

  SDL_Event e{};
  e.type = SDL_WINDOWEVENT;
  e.window.event = SDL_WINDOWEVENT_CLOSE;
  e.window.windowID = platform->window().windowId();
  Push(e);
  Frames(1);
  EXPECT_TRUE(platform->quitRequested());
}


TEST_F(InputTest, F11AndAltReturnSwitchFullScreen) {
  ASSERT_FALSE(platform->isFullscreen());
  auto key = [](SDL_Scancode sc, Uint16 mod) {
    SDL_Event e{};
    e.type = SDL_KEYDOWN;
    e.key.keysym.scancode = sc;
    e.key.keysym.mod = mod;
    return e;
  };
  Push(key(SDL_SCANCODE_F11, KMOD_NONE));
  Frames(1);
  EXPECT_TRUE(platform->isFullscreen());
  // F11 entered full screen and Alt+Return leaves it, which shows that both switch the same state.
  Push(key(SDL_SCANCODE_RETURN, KMOD_LALT));
  Frames(1);
  EXPECT_FALSE(platform->isFullscreen());
  // The window is no longer full screen here, so a wrong switch on plain Return would turn it on
  // and be noticed.
  Push(key(SDL_SCANCODE_RETURN, KMOD_NONE));
  Frames(1);
  EXPECT_FALSE(platform->isFullscreen()) << "Return alone is a game key";
  EXPECT_EQ(platform->windowSize(), glm::ivec2(kWidth, kHeight)) << "the window size survives a round trip";
}

TEST_F(InputTest, KeepingTheDisplayAwakeSwitchesTheScreenSaver) {
  Device::SetKeepScreenOn(true);
  EXPECT_FALSE(SDL_IsScreenSaverEnabled());
  Device::SetKeepScreenOn(false);
  EXPECT_TRUE(SDL_IsScreenSaverEnabled());
}

// A button on a canvas, pressed by mouse events that come through SDL's
// queue: the window's pixels reach the widget through the canvas scaling.
class WindowClickTest : public InputTest {
 protected:
  void SetUp() override {
    // Calls the base SetUp and not InputTest's, because this fixture loads its own scene; "probe"
    // therefore stays null in these tests.
    SdlWindowTest::SetUp();
    if (IsSkipped() || HasFatalFailure()) return;
    engine->AddSystem<EventSystem>();
    LoadScene([this](Scene& s) {
      Object& canvas = s.CreateObject("Canvas");
      canvas.AddComponent<Canvas>();
      canvas.AddComponent<RectTransform>().Stretch();
      // Canvas units 600..1320 × 390..690: window pixels 200..440 × 130..230
      // in the 640×360 window (a third of the reference canvas).
      Object& b = canvas.CreateChild("Button");
      // The last two pairs are corner and size: 600 + 720 = 1320 and 390 + 300 = 690.
      b.AddComponent<RectTransform>().SetAnchoredRect({0.0f, 0.0f}, {600.0f, 390.0f}, {720.0f, 300.0f});
      b.AddComponent<skyramp::Image>();
      button = &b.AddComponent<Button>();
      // Capturing "this" is fine because TearDown destroys the engine, and the button with it,
      // before the fixture goes.
      button->onClick.Add("Pressed", [this] { ++clicks; });
    });
    SDL_FlushEvents(SDL_FIRSTEVENT, SDL_LASTEVENT);
    Frames(1);
  }
  // Runs a frame per event, so press and release land in different frames and a test can look at
  // the button in between.
  void Press(int x, int y) {
    Push(MouseButton(SDL_MOUSEBUTTONDOWN, x, y));
    Frames(1);
  }
  void Release(int x, int y) {
    Push(MouseButton(SDL_MOUSEBUTTONUP, x, y));
    Frames(1);
  }
  Button* button = nullptr;
  int clicks = 0;
};

TEST_F(WindowClickTest, ARealMouseClickPressesTheButtonUnderIt) {
  // The button's centre in window pixels: (200 + 440) / 2 = 320 and (130 + 230) / 2 = 180.
  Press(320, 180);
  EXPECT_TRUE(button->isPressed()) << "held over the button: pressed look";
  EXPECT_EQ(clicks, 0) << "a click needs the release";
  Release(321, 181);
  EXPECT_FALSE(button->isPressed());
  EXPECT_EQ(clicks, 1);

  // Just outside its right edge (window pixel 440 is canvas unit 1320).
  Press(445, 180);
  Release(445, 180);
  // The count runs on through the whole test, so 1 here is still the first click.
  EXPECT_EQ(clicks, 1) << "a click beside the button is not a click on it";

  // Pressed on it, released elsewhere: no click.
  Press(250, 150);
  // Moves the pointer off the button while it is held, so the release below happens at the new
  // place.
  Push([] {
    SDL_Event e{};
    e.type = SDL_MOUSEMOTION;
    e.motion.x = 600;
    e.motion.y = 20;
    return e;
  }());
  Frames(1);
  Release(600, 20);
  EXPECT_EQ(clicks, 1) << "a press dragged off and released elsewhere";

  // The same point produced a click earlier, so this flag is the only difference.
  button->interactable = false;
  Press(320, 180);
  Release(320, 180);
  EXPECT_EQ(clicks, 1) << "a disabled button ignores clicks";
}

}  // namespace
}  // namespace skyramp::testing
