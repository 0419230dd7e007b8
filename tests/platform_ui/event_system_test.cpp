// Hit-testing order, clicks, pointer handlers and touches through the event system.
#include <stdexcept>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "UiFixture.hpp"
#include "platform/ui/CanvasGroup.hpp"

namespace skyramp::test {
namespace {

// Records every pointer event it receives as "Name:pointerId".
class Recorder : public Component, public IPointerHandler {
 public:
  std::vector<std::string> log;
  // The set of events this recorder claims to take. Narrowing it lets a test see the remaining
  // events reach an ancestor instead.
  std::uint32_t events = pointer_events::kAll;
  glm::vec2 lastDelta{0.0f}, lastPosition{0.0f};
  bool throwOnDown = false;

  // The event is logged before the throw, so the log still shows that the press arrived.
  void OnPointerDown(const PointerEventData& e) override {
    Note("Down", e);
    if (throwOnDown) throw std::runtime_error("pedal broke");
  }
  void OnPointerUp(const PointerEventData& e) override { Note("Up", e); }
  void OnPointerEnter(const PointerEventData& e) override { Note("Enter", e); }
  void OnPointerExit(const PointerEventData& e) override { Note("Exit", e); }
  void OnPointerClick(const PointerEventData& e) override { Note("Click", e); }
  void OnBeginDrag(const PointerEventData& e) override { Note("BeginDrag", e); }
  // Keeps the delta of the latest drag event, not a sum over the whole drag.
  void OnDrag(const PointerEventData& e) override {
    Note("Drag", e);
    lastDelta = e.delta;
  }
  void OnEndDrag(const PointerEventData& e) override { Note("EndDrag", e); }
  std::uint32_t handledPointerEvents() const override { return events; }

 protected:
  // The recorder reacts to pointer callbacks alone and has no per-frame work.
  bool wantsUpdate() const override { return false; }

 private:
  // The mouse shows up in the log with id -1 and a finger with the id passed to `Finger`, so
  // entries such as "Up:3" and "Up:7" tell simultaneous pointers apart. The position is stored in
  // canvas units.
  void Note(const char* what, const PointerEventData& e) {
    log.push_back(std::string(what) + ":" + std::to_string(e.pointerId));
    lastPosition = e.position;
  }
};

// Matches a whole entry, without regard to its position or how often it occurs. Tests that care
// about order or repeats compare the full log.
bool Contains(const std::vector<std::string>& log, const std::string& s) {
  return std::find(log.begin(), log.end(), s) != log.end();
}

class HitTesting : public UiFixture {};

TEST_F(HitTesting, LaterSiblingsAndHigherCanvasesAreOnTop) {
  int below = 0, above = 0, overlay = 0;
  Object* overlayCanvas = nullptr;
  // "Below" spans 100 to 400 and "Above" 200 to 500 on both axes, so they share 200 to 400. The
  // overlay's button spans 0 to 150 and touches only the corner of "Below".
  Build([&](Object& c) {
    AddButton(c, "Below", 100, 100, 300, 300, &below);
    AddButton(c, "Above", 200, 200, 300, 300, &above);
    // A second canvas sorted higher covers both.
    overlayCanvas = &c.scene().CreateObject("Overlay");
    overlayCanvas->AddComponent<Canvas>().sortOrder = 5;
    AddButton(*overlayCanvas, "Top", 0, 0, 150, 150, &overlay);
  });
  MouseClick({250, 250});  // both game buttons overlap here: the later sibling wins
  MouseClick({150, 350});  // only the lower one
  MouseClick({110, 110});  // inside the overlay canvas's button
  EXPECT_EQ(above, 1);
  EXPECT_EQ(below, 1);
  EXPECT_EQ(overlay, 1);
  // Lowering the overlay canvas puts the game's canvas back on top.
  overlayCanvas->GetComponent<Canvas>()->sortOrder = -1;
  // The same point as the last click, now with the canvas order reversed: "Below" gains a click
  // and the overlay's count stays put.
  MouseClick({110, 110});
  EXPECT_EQ(below, 2);
  EXPECT_EQ(overlay, 1);
}

// Neither canvas sets a sort order, so creation order is the only thing left to decide between two
// buttons with identical rects.
TEST_F(HitTesting, CanvasesOfEqualOrderStackByCreation) {
  int first = 0, second = 0;
  Build([&](Object& c) {
    AddButton(c, "First", 0, 0, 500, 500, &first);
    Object& later = c.scene().CreateObject("Later");
    later.AddComponent<Canvas>();
    AddButton(later, "Second", 0, 0, 500, 500, &second);
  });
  MouseClick({250, 250});
  EXPECT_EQ(second, 1);
  EXPECT_EQ(first, 0);
}

TEST_F(HitTesting, InactiveDisabledAndPassThroughWidgetsAreNotHit) {
  int clicks = 0;
  Image* cover = nullptr;
  Object* hidden = nullptr;
  CanvasGroup* group = nullptr;
  Build([&](Object& c) {
    AddButton(c, "Play", 100, 100, 400, 200, &clicks);
    cover = &AddImage(c, "Cover", 100, 100, 400, 200);
    cover->raycastTarget = false;  // a decoration over the button
    Object& g = Place(c, "Popup", 0, 0, 1920, 1080);
    group = &g.AddComponent<CanvasGroup>();
    // "Dim" keeps its own raycast flag and covers the whole canvas after "Play", so the group's
    // flag alone has to let the press through.
    group->blocksRaycasts = false;
    AddImage(g, "Dim", 0, 0, 1920, 1080);
    hidden = &AddImage(c, "Hidden", 0, 0, 1920, 1080).gameObject();
    hidden->SetActive(false);
  });
  MouseClick({300, 200});
  EXPECT_EQ(clicks, 1);
  EXPECT_TRUE(events.IsPointerOverUI(kMousePointer));
  // A zero-alpha image still catches the pointer: invisible hit areas are common.
  cover->raycastTarget = true;
  cover->color.a = 0.0f;
  MouseClick({300, 200});
  EXPECT_EQ(clicks, 1);
  cover->raycastTarget = false;
  // Each blocker is switched on by itself and off again before the next one, so an unchanged count
  // points to one cause. The final click with all of them off raises the count to 2, which shows
  // that the button was still working.
  hidden->SetActive(true);
  MouseClick({300, 200});
  EXPECT_EQ(clicks, 1);
  hidden->SetActive(false);
  group->blocksRaycasts = true;  // the popup now swallows the press
  MouseClick({300, 200});
  EXPECT_EQ(clicks, 1);
  group->blocksRaycasts = false;
  MouseClick({300, 200});
  EXPECT_EQ(clicks, 2);
  // The point is outside "Play" but inside the full-size "Dim" and "Hidden", so this also checks
  // that widgets which cannot be hit do not count as being under the pointer.
  MouseTo({1500, 900});
  EXPECT_FALSE(events.IsPointerOverUI(kMousePointer));
  EXPECT_FALSE(events.IsPointerOverGameObject());
}

TEST_F(HitTesting, AnUntouchedMouseIsNoPointer) {
  // On a phone the cursor never moves from (0, 0), where the back button sits.
  int back = 0;
  Build([&](Object& c) { AddButton(c, "Back", 0, 0, 200, 200, &back); });
  // Frames alone must not turn the mouse into a pointer; that takes a mouse event, such as the
  // move to (1, 1) below.
  Step(3);
  EXPECT_FALSE(events.IsPointerOverGameObject());
  EXPECT_FALSE(events.IsPointerOverUI(kMousePointer));
  MouseTo({1, 1});
  EXPECT_TRUE(events.IsPointerOverUI(kMousePointer));
}

TEST_F(HitTesting, RotatedWidgetsAreHitWhereTheyAreDrawn) {
  int clicks = 0;
  Button* b = nullptr;
  Build([&](Object& c) { b = &AddButton(c, "Bar", 800, 500, 400, 40, &clicks); });
  // The bar covers the same area as before, 800 to 1200 by 500 to 540, but its pivot is now the
  // centre, so the turn keeps it in place instead of swinging it around another point.
  b->gameObject().GetComponent<RectTransform>()->SetAnchoredRect({0, 0}, {0.5f, 0.5f}, {1000, 520}, {400, 40});
  b->gameObject().transform().SetLocalEulerAngles({0.0f, 0.0f, 90.0f});
  // Rotated about its centre (1000, 520): now 40 wide and 400 tall.
  MouseClick({1150, 520});  // was on the bar before turning
  EXPECT_EQ(clicks, 0);
  // The turned bar spans x 980 to 1020 and y 320 to 720, so this point is a hit, though it lay
  // well below the unturned bar.
  MouseClick({1000, 680});
  EXPECT_EQ(clicks, 1);
}

// Two buttons side by side with a gap between them, rebuilt with fresh counters for each test. The
// default 1920x1080 window has scale 1, so the pixel positions used here equal canvas units.
class Clicks : public UiFixture {
 protected:
  int clicks = 0, other = 0;
  Button* button = nullptr;
  void SetUp() override {
    Build([&](Object& c) {
      button = &AddButton(c, "Start", 100, 100, 300, 100, &clicks);
      AddButton(c, "Other", 600, 100, 300, 100, &other);
    });
  }
};

TEST_F(Clicks, PressAndReleaseOnTheSameButtonClicksOnce) {
  MouseDown({200, 150});
  EXPECT_EQ(button->state(), Button::State::Pressed);
  EXPECT_EQ(clicks, 0) << "no click before the release";
  // A small move while held, still inside the button, must not cancel the click.
  MouseTo({210, 160});
  MouseUp({210, 160});
  EXPECT_EQ(clicks, 1);
  Step(3);
  EXPECT_EQ(clicks, 1);
  EXPECT_EQ(button->state(), Button::State::Highlighted) << "the mouse still hovers it";
}

TEST_F(Clicks, ReleaseElsewhereDoesNotClick) {
  MouseDown({200, 150});
  // This point is on "Other", which never received the press. A click needs press and release on
  // the same button, so neither counter may move.
  MouseTo({700, 150});
  EXPECT_EQ(button->state(), Button::State::Normal) << "pressed but no longer over it";
  MouseUp({700, 150});
  EXPECT_EQ(clicks, 0);
  EXPECT_EQ(other, 0) << "the release alone does not click the other button";
  MouseDown({200, 150});
  MouseUp({1500, 900});  // released over nothing
  EXPECT_EQ(clicks, 0);
}

TEST_F(Clicks, DisabledButtonsDoNotClick) {
  button->interactable = false;
  MouseClick({200, 150});
  EXPECT_EQ(clicks, 0);
  EXPECT_EQ(button->state(), Button::State::Disabled);
  button->interactable = true;
  MouseClick({200, 150});
  EXPECT_EQ(clicks, 1);
}

TEST_F(Clicks, BindingsRunInOrderAndAThrowingOneDoesNotStopTheRest) {
  std::vector<std::string> order;
  // Removes the counting binding that `AddButton` installed, so that only the three bindings below
  // run.
  button->onClick.Clear();
  button->onClick.Add("StartBtn_Click", [&] { order.push_back("start"); });
  button->onClick.Add("Broken", [&] { throw std::runtime_error("boom"); });
  // This overload stores an argument string next to the binding's name. `Has` with two strings
  // must match both, while `Has` with the name alone ignores the argument.
  button->onClick.Add("SwitchNextMenu", "EvirementSelection", [&] { order.push_back("switch"); });
  MouseClick({200, 150});
  EXPECT_EQ(order, (std::vector<std::string>{"start", "switch"}));
  EXPECT_TRUE(button->onClick.Has("SwitchNextMenu", "EvirementSelection"));
  EXPECT_TRUE(button->onClick.Has("SwitchNextMenu"));
  EXPECT_FALSE(button->onClick.Has("SwitchNextMenu", "MainMenu"));
}

// Press and release both arrive before a single frame. Looking only at the button's final state
// would show it as up and lose the click, so both transitions have to reach the event system.
TEST_F(Clicks, AClickInOneFrameStillCounts) {
  engine.input().OnMouseMove({200, 150});
  engine.input().OnMouseButton(0, true);
  engine.input().OnMouseButton(0, false);
  Step();
  EXPECT_EQ(clicks, 1);
}

TEST_F(Clicks, StateColoursTintTheTargetImage) {
  Image* img = button->gameObject().GetComponent<Image>();
  // Without a fade the tint reaches the state's colour at once. With a longer one, the exact
  // comparisons below could read a value in between.
  button->fadeDuration = 0.0f;
  MouseDown({200, 150});
  Step();
  EXPECT_EQ(img->stateTint, button->pressedColor);
  // The mouse is still held on the button here, so the disabled colour must win over the pressed
  // one.
  button->interactable = false;
  Step();
  EXPECT_EQ(img->stateTint, button->disabledColor);
  EXPECT_EQ(img->color, glm::vec4(1.0f)) << "the image's own colour is left alone";
}

class Handlers : public UiFixture {};

TEST_F(Handlers, EventsBubbleToTheNearestAncestorThatTakesThem) {
  Recorder* wheel = nullptr;
  Recorder* clicker = nullptr;
  // Child positions are relative to the wheel at (100, 100): the rim covers 150 to 250 and the hub
  // 300 to 400 on both axes. The presses at (200, 200) and (350, 350) therefore land on the
  // children, not on the wheel's own image.
  Build([&](Object& c) {
    Object& pad = Place(c, "Wheel", 100, 100, 400, 400);
    pad.AddComponent<Image>();
    wheel = &pad.AddComponent<Recorder>();
    // A child image with no handler of its own: its events go to the wheel.
    AddImage(pad, "Rim", 50, 50, 100, 100);
    // A child that only takes clicks: drags still reach the wheel.
    Object& hub = Place(pad, "Hub", 200, 200, 100, 100);
    hub.AddComponent<Image>();
    clicker = &hub.AddComponent<Recorder>();
    clicker->events = pointer_events::kClick;
  });
  MouseDown({200, 200});  // on the rim
  MouseTo({230, 200});
  MouseUp({230, 200});
  EXPECT_TRUE(Contains(wheel->log, "Down:-1"));
  EXPECT_TRUE(Contains(wheel->log, "BeginDrag:-1")) << "the pressed handler drags at once";
  EXPECT_TRUE(Contains(wheel->log, "Drag:-1"));
  // The release frame stays at the same position as the move before it. The delta is still 30
  // afterwards, so a motionless frame must not send another drag that overwrites it with zero.
  EXPECT_NEAR(wheel->lastDelta.x, 30.0f, 1e-3f);
  EXPECT_TRUE(Contains(wheel->log, "Up:-1"));
  // The drag does not suppress the click: the release is still over the wheel, so click and end of
  // drag are both reported.
  EXPECT_TRUE(Contains(wheel->log, "Click:-1"));
  EXPECT_TRUE(Contains(wheel->log, "EndDrag:-1"));
  wheel->log.clear();
  // The target is looked up per event, so one press can be split: the hub takes the click while
  // the press passes on to the wheel.
  MouseClick({350, 350});  // on the hub
  EXPECT_TRUE(Contains(clicker->log, "Click:-1"));
  EXPECT_FALSE(Contains(wheel->log, "Click:-1"));
  EXPECT_TRUE(Contains(wheel->log, "Down:-1")) << "the hub does not take presses";
}

TEST_F(Handlers, EnterAndExitFollowTheMouse) {
  Recorder* r = nullptr;
  Build([&](Object& c) {
    Object& o = Place(c, "Hover", 100, 100, 200, 200);
    o.AddComponent<Image>();
    r = &o.AddComponent<Recorder>();
  });
  MouseTo({150, 150});
  MouseTo({160, 150});
  MouseTo({900, 900});
  // Comparing the whole log also proves that the second move, inside the widget, brings no further
  // enter event.
  EXPECT_EQ(r->log, (std::vector<std::string>{"Enter:-1", "Exit:-1"}));
}

TEST_F(Handlers, AThrowingHandlerIsContained) {
  Recorder* r = nullptr;
  Build([&](Object& c) {
    Object& o = Place(c, "Pedal", 100, 100, 200, 200);
    o.AddComponent<Image>();
    r = &o.AddComponent<Recorder>();
  });
  r->throwOnDown = true;
  EXPECT_NO_THROW(MouseDown({150, 150}));
  // The release must still be delivered although the press handler threw, so the exception may not
  // lose track of the pressed widget.
  EXPECT_NO_THROW(MouseUp({150, 150}));
  EXPECT_TRUE(Contains(r->log, "Up:-1"));
}

// Two pedals at the sides and a pause button at the top. At 960x540 the scale is 0.5, so a window
// position doubles on the canvas: (480, 40) becomes (960, 80), inside the pause button's 900 to
// 1020 by 20 to 140.
class Touches : public UiFixture {
 protected:
  Recorder *gas = nullptr, *brake = nullptr;
  int pauses = 0;
  void SetUp() override {
    Build(
        [&](Object& c) {
          Object& g = Place(c, "Gas", 1600, 700, 250, 300);
          g.AddComponent<Image>();
          gas = &g.AddComponent<Recorder>();
          Object& b = Place(c, "Brake", 70, 700, 250, 300);
          b.AddComponent<Image>();
          brake = &b.AddComponent<Recorder>();
          AddButton(c, "Pause", 900, 20, 120, 120, &pauses);
        },
        960, 540);  // half size: window pixels are half the canvas units
  }
};

// `Finger` only queues its event and runs no frame, so both touches begin in the same `Step`.
TEST_F(Touches, TwoFingersAreTwoPointers) {
  Finger(3, TouchPhase::Began, {860, 420});  // canvas (1720, 840): gas
  Finger(7, TouchPhase::Began, {100, 420});  // canvas (200, 840): brake
  Step();
  EXPECT_TRUE(Contains(gas->log, "Down:3"));
  EXPECT_TRUE(Contains(brake->log, "Down:7"));
  EXPECT_NEAR(gas->lastPosition.x, 1720.0f, 1e-3f) << "positions are in canvas units";
  EXPECT_TRUE(events.IsPointerOverUI(3));
  EXPECT_TRUE(events.IsPointerOverUI(7));
  // The mouse has not moved in this test, so the call without an id has to take fingers into
  // account too.
  EXPECT_TRUE(events.IsPointerOverGameObject());
  Finger(7, TouchPhase::Ended, {100, 420});
  Step();
  EXPECT_TRUE(Contains(brake->log, "Up:7"));
  EXPECT_FALSE(Contains(gas->log, "Up:3")) << "lifting one finger leaves the other held";
  // The lifted finger is checked one frame after its release, once its pointer must be gone; the
  // release frame itself makes no claim about that.
  Step();
  EXPECT_FALSE(events.IsPointerOverUI(7));
  Finger(3, TouchPhase::Ended, {860, 420});
  Step(2);
  EXPECT_TRUE(Contains(gas->log, "Up:3"));
  EXPECT_FALSE(events.IsPointerOverUI(3));
}

TEST_F(Touches, AFingerAndTheMouseWorkTogether) {
  Finger(1, TouchPhase::Began, {860, 420});
  Step();
  // The mouse presses and releases while finger 1 stays down. The pedal must see no release from
  // it, and each pointer keeps its own widget under it.
  MouseClick({480, 40});  // the pause button, while the finger holds the gas
  EXPECT_EQ(pauses, 1);
  EXPECT_TRUE(Contains(gas->log, "Down:1"));
  EXPECT_FALSE(Contains(gas->log, "Up:1"));
  EXPECT_TRUE(events.IsPointerOverUI(1));
  EXPECT_TRUE(events.IsPointerOverUI(kMousePointer));
}

TEST_F(Touches, ATapClicksOnceEvenWithItsMouseEcho) {
  // Some platforms echo a touch as a mouse press at the same spot.
  Finger(2, TouchPhase::Began, {480, 40});
  engine.input().OnMouseMove({480, 40});
  engine.input().OnMouseButton(0, true);
  Step();
  Finger(2, TouchPhase::Ended, {480, 40});
  engine.input().OnMouseButton(0, false);
  Step();
  // Finger and mouse both press and release on the button, so counting them independently would
  // give 2.
  EXPECT_EQ(pauses, 1);
}

TEST_F(Touches, AFingerThatVanishesIsCancelledWithoutAClick) {
  Finger(4, TouchPhase::Began, {480, 40});
  Step();
  // Drops the touch without an ended event. The window size is set again so that the next frame
  // works with 960x540 whatever `Clear` leaves behind.
  engine.input().Clear();
  engine.input().SetScreenSize(960, 540);
  Step();
  // The finger was last on the pause button, yet its disappearance must not pass for a release
  // there, or losing input would trigger the button.
  EXPECT_EQ(pauses, 0);
  EXPECT_FALSE(events.IsPointerOverUI(4));
}

}  // namespace
}  // namespace skyramp::test
