/*
 * Builds the driving HUD under one root and returns plain pointers to the parts that other code
 * has to reach; the object tree keeps the ownership. The controller is added first and recorded in
 * the parts, because the steering buttons and the control switcher are given it while they are
 * built. Drawn controls carry their own input components, whereas the chips ignore pointers.
 * Unlike the driving controls, the hint and the gift popup, the root is left active.
 */
#include "content/screens/HudScreen.hpp"

#include "content/screens/ScreenLinks.hpp"
#include "content/screens/UiStyle.hpp"
#include "content/sounds/SoundBank.hpp"
#include "gameplay/Booster.hpp"
#include "gameplay/CoinPopup.hpp"
#include "gameplay/ControlPedal.hpp"
#include "gameplay/ControlTypeSwitcher.hpp"
#include "gameplay/HUDMenuController.hpp"
#include "gameplay/SteeringWheelControl.hpp"
#include "platform/audio/AudioSource.hpp"
#include "platform/core/Object.hpp"
#include "platform/ui/Button.hpp"
#include "platform/ui/Image.hpp"
#include "platform/ui/RectTransform.hpp"
#include "platform/ui/UiTextures.hpp"

namespace skyramp {

namespace {

using namespace style;

// The alpha of these four control colours is below 1, so the road stays visible through the
// controls.
constexpr glm::vec4 kGas{0.20f, 0.72f, 0.36f, 0.92f};
constexpr glm::vec4 kBrake{0.86f, 0.26f, 0.22f, 0.92f};
constexpr glm::vec4 kSteer{0.10f, 0.16f, 0.30f, 0.78f};
constexpr glm::vec4 kNitro{1.00f, 0.50f, 0.10f, 0.95f};

// A chip at the top of the HUD: a caption over a big value.
Text& TopChip(Object& root, const std::string& name, const std::string& caption, const Place& place, UiIcon icon) {
  // Half the height as corner radius gives a pill shape. The chip takes no pointer input, so a
  // touch on it is not swallowed.
  Image& chip = Box(root, name, place, kHeader, place.size.y / 2.0f, true);
  chip.raycastTarget = false;
  Object& c = chip.gameObject();
  // UiIcon::Count means no icon; the text keeps its inset of 90 in either case.
  if (icon != UiIcon::Count) IconImage(c, "Icon", icon, At({0.0f, 0.5f}, {26.0f, 0.0f}, {52.0f, 52.0f}), kGold);
  Label(c, "Caption", caption, 24.0f, At({0.0f, 0.0f}, {90.0f, 8.0f}, {place.size.x - 110.0f, 30.0f}),
        TextAlign::MiddleLeft, kTextDim, true);
  // The caller writes into the returned text. Its width is the chip's less 110: 100 units in the
  // 210-wide level chip and 170 in the time chip.
  Text& value = Label(c, "Value", "", 52.0f, At({0.0f, 1.0f}, {90.0f, -8.0f}, {place.size.x - 110.0f, 62.0f}),
                      TextAlign::MiddleLeft, kText, true);
  value.bestFit = true;  // "110" and long times stay inside the chip
  value.minFontSize = 30.0f;
  return value;
}

// A driving button that holds its control while pressed.
ControlPedal& Pedal(Object& parent, const std::string& name, const std::string& label, UiIcon icon, OnScreenControl c,
                    const Place& place, glm::vec4 color) {
  // The box stays a raycast target, since the press has to land on the object that carries the
  // pedal component.
  Image& face = Box(parent, name, place, color, kRadius, true);
  Object& o = face.gameObject();
  auto& pedal = o.AddComponent<ControlPedal>();
  pedal.control = c;
  pedal.face = &face;
  // A lighter band like a tread.
  Image& shine = Box(o, "Shine", At({0.5f, 0.0f}, {0.0f, 8.0f}, {place.size.x - 16.0f, place.size.y * 0.42f}),
                     {1, 1, 1, 0.10f}, kRadius - 8.0f);
  // Lies over the face, so it must let presses through.
  shine.raycastTarget = false;
  // Sized by the shorter side so that tall pedals do not stretch it: the 200 by 330 gas pedal gets
  // an icon of 90.
  const float s = std::min(place.size.x, place.size.y) * 0.45f;
  // Raised by 18 when there is a label, to leave room for the text at the bottom edge.
  IconImage(o, "Icon", icon, Centre({s, s}, {0.0f, label.empty() ? 0.0f : -18.0f}));
  if (!label.empty())
    Label(o, "Label", label, 30.0f, At({0.5f, 1.0f}, {0.0f, -16.0f}, {place.size.x - 20.0f, 40.0f}),
          TextAlign::MiddleCenter, kText, true);
  return pedal;
}

// Returns the still outer area, which is the object ControlTypeSwitcher receives. The input
// component sits there too and is given the inner node to turn.
Object& BuildSteeringWheel(Object& controls) {
  constexpr float kSize = 380.0f;
  Object& area = Node(controls, "SteeringWheel", At({0.0f, 1.0f}, {70.0f, -60.0f}, {kSize, kSize}));
  // The hit area is round-ish and still: the picture turns inside it.
  Image& hit = area.AddComponent<Image>();
  hit.color = {0, 0, 0, 0.18f};
  hit.cornerRadius = kSize / 2.0f;
  auto& control = area.AddComponent<SteeringWheelControl>();

  // The rim, spokes, hub and mark are children of this node, so they turn as one picture.
  Object& wheel = FullNode(area, "Wheel");
  control.wheel = &wheel;
  Image& rim = IconImage(wheel, "Rim", UiIcon::Ring, Centre({kSize, kSize}), {0.92f, 0.94f, 1.0f, 0.95f});
  rim.preserveAspect = false;
  // Spokes and a top mark, so the turn shows.
  Box(wheel, "SpokeH", Centre({kSize * 0.80f, 26.0f}), {0.85f, 0.88f, 0.95f, 0.9f}, 13.0f).raycastTarget = false;
  // Half as long as the horizontal spoke and moved down by half its own length: 152 long, centred
  // 76 below the middle, so it runs from the hub downwards. The uneven shape makes the angle
  // readable.
  Box(wheel, "SpokeV", Centre({26.0f, kSize * 0.40f}, {0.0f, kSize * 0.20f}), {0.85f, 0.88f, 0.95f, 0.9f}, 13.0f)
      .raycastTarget = false;
  Box(wheel, "Hub", Centre({110.0f, 110.0f}), kSteer, 55.0f).raycastTarget = false;
  // Centred 167.2 above the middle and 44 tall, so its outer end at 189.2 stays just inside the
  // wheel's radius of 190.
  Box(wheel, "TopMark", Centre({34.0f, 44.0f}, {0.0f, -kSize * 0.44f}), kOrange, 10.0f).raycastTarget = false;
  return area;
}

// Two pedals without labels, 230 wide at the ends of a 500-wide node, which leaves a gap of 40.
// The node takes the same bottom left corner as the wheel, so one of the two should show at a
// time.
Object& BuildArrows(Object& controls) {
  Object& arrows = Node(controls, "Arrows", At({0.0f, 1.0f}, {60.0f, -60.0f}, {500.0f, 240.0f}));
  Pedal(arrows, "LeftArrow", "", UiIcon::ArrowLeft, OnScreenControl::Left, At({0.0f, 0.5f}, {0.0f, 0.0f}, {230.0f, 230.0f}),
        kSteer);
  Pedal(arrows, "RightArrow", "", UiIcon::ArrowRight, OnScreenControl::Right,
        At({1.0f, 0.5f}, {0.0f, 0.0f}, {230.0f, 230.0f}), kSteer);
  return arrows;
}

// The ring is 40 larger than the round button, so the gauge sticks out by 20 all around it.
void BuildNitro(Object& controls, HudParts& parts) {
  constexpr float kSize = 200.0f;
  Object& root = Node(controls, "NitroButton", At({1.0f, 1.0f}, {-540.0f, -300.0f}, {kSize, kSize}));
  // The gauge: a dark ring shown from the first press, the fill around it.
  Image& bg = IconImage(root, "GaugeBack", UiIcon::Ring, Centre({kSize + 40.0f, kSize + 40.0f}), {0, 0, 0, 0.55f});
  bg.preserveAspect = false;
  Image& fill = IconImage(root, "Gauge", UiIcon::Ring, Centre({kSize + 40.0f, kSize + 40.0f}), kGold);
  fill.preserveAspect = false;
  // The ring is filled by angle and starts full; Booster gets it to show what is left.
  fill.fillMethod = FillMethod::Radial360;
  fill.fillAmount = 1.0f;
  Image& face = Box(root, "Face", Centre({kSize, kSize}), kNitro, kSize / 2.0f, true);
  Label(face.gameObject(), "Label", "NITRO", 40.0f, Centre({kSize - 20.0f, 60.0f}), TextAlign::MiddleCenter, kText, true);
  // Sits on the face, the object that is pressed, together with the sound source.
  auto& booster = face.gameObject().AddComponent<Booster>();
  booster.fillNos = &fill;
  booster.fillBg = &bg.gameObject();
  bg.gameObject().SetActive(false);
  auto& whoosh = face.gameObject().AddComponent<AudioSource>();
  whoosh.SetClip(SoundBank::Get("Nitro"));
  // Loops so that the sound can last as long as the boost; nothing here starts it.
  whoosh.SetLoop(true);

  // Centred over the button: both have their middle 640 from the right edge. The hint's lower edge
  // at 560 from the bottom clears the gauge, whose top is at 520. It hangs from the controls, so
  // hiding those hides it as well.
  parts.nitroHint = &MakeHint(controls, "NitroHint", "Hold NITRO for a burst of speed!",
                              At({1.0f, 1.0f}, {-380.0f, -560.0f}, {520.0f, 110.0f}));
  parts.nitroHint->SetActive(false);
}

// Reads parts.hud, so the caller has to set that field first.
void BuildDrivingControls(Object& root, HudParts& parts) {
  Object& controls = FullNode(root, "CarControls");
  parts.carControls = &controls;
  Object& wheel = BuildSteeringWheel(controls);
  Object& arrows = BuildArrows(controls);
  auto& switcher = controls.AddComponent<ControlTypeSwitcher>();
  switcher.arrows = &arrows;
  switcher.wheel = &wheel;
  switcher.hud = parts.hud;

  Pedal(controls, "BrakePedal", "BRAKE", UiIcon::ArrowDown, OnScreenControl::Brake,
        At({1.0f, 1.0f}, {-290.0f, -60.0f}, {190.0f, 230.0f}), kBrake);
  Pedal(controls, "GasPedal", "GAS", UiIcon::ArrowUp, OnScreenControl::Gas,
        At({1.0f, 1.0f}, {-60.0f, -60.0f}, {200.0f, 330.0f}), kGas);
  BuildNitro(controls, parts);
  // Hides both steering types, the pedals and nitro together, whatever type the switcher has
  // chosen.
  controls.SetActive(false);
}

// The two buttons share one place and are both active as built; the controller gets a reference to
// each and chooses which to show. Each is labelled with the mode it leads to.
void BuildSteeringModeButtons(Object& root, HUDMenuController& hud) {
  const Place place = At({0.0f, 0.0f}, {40.0f, 150.0f}, {230.0f, 84.0f});
  Button& toWheel = MakeButton(root, "SteeringBtn", "WHEEL", place, {kBlue, 32.0f, UiIcon::Ring});
  Button& toArrows = MakeButton(root, "ArrowBtn", "ARROWS", place, {kBlue, 32.0f, UiIcon::ArrowRight});
  for (Button* b : {&toWheel, &toArrows}) {
    // A copy for each button, because the handler outlives the loop variable. The controller tells
    // the two apart by the button it is passed.
    Ref<Button> self = b;
    Bind(*b, "ControllButton_Method", b->gameObject().name(), OnLive(hud, [self](HUDMenuController& h) {
           h.ControllButton_Method(self.get());
         }));
  }
  hud.steeringbtn = &toWheel;
  hud.ArrowBtn = &toArrows;
}

void BuildGiftPopup(Object& root) {
  // In a node of its own, so the card's shadow hides with it.
  Object& c = Node(root, "GiftPopup", At({0.5f, 0.0f}, {0.0f, 190.0f}, {420.0f, 110.0f}));
  Box(c, "Card", Centre({420.0f, 110.0f}), kHeader, 55.0f, true).raycastTarget = false;
  IconImage(c, "Icon", UiIcon::Coin, At({0.0f, 0.5f}, {30.0f, 0.0f}, {70.0f, 70.0f}), kGold);
  Text& amount = Label(c, "Amount", "+0", 64.0f, At({0.0f, 0.5f}, {120.0f, 0.0f}, {280.0f, 90.0f}),
                       TextAlign::MiddleLeft, kGold, true);
  // Placed on the root and not on the popup node, so that the component stays active while the
  // panel it shows is hidden.
  auto& popup = root.AddComponent<CoinPopup>();
  popup.label = &amount;
  popup.panel = &c;
  c.SetActive(false);
}

}  // namespace

HudParts BuildHudScreen(Object& canvas, bool freeRoam) {
  HudParts parts;
  Object& root = FullNode(canvas, "HUD");
  auto& hud = root.AddComponent<HUDMenuController>();
  parts.hud = &hud;

  // Three slots filled from two clips: the first and the last are the same sound.
  hud.LevelCompleteClip = {SoundBank::Get("LevelComplete1"), SoundBank::Get("LevelComplete2"),
                           SoundBank::Get("LevelComplete1")};
  hud.LevelCompleteSound = &root.AddComponent<AudioSource>();

  Button& pause = MakeButton(root, "PauseBtn", "", At({0.0f, 0.0f}, {40.0f, 30.0f}, {110.0f, 100.0f}),
                             {kOrange, kFontButton, UiIcon::Pause});
  parts.pauseButton = &pause;
  BuildSteeringModeButtons(root, hud);

  // The top centre is the second banner's (from 20% to 80% of the width, 110
  // units down): the chips keep to the corners, the level next to pause.
  const Place levelPlace = At({0.0f, 0.0f}, {170.0f, 30.0f}, {210.0f, 100.0f});
  // The level chip ends at 170 + 210 = 380, just short of 384, which is 20% of a 1920-wide canvas.
  // In free roam the controller's LevelNumberLabel is left unset, so nothing overwrites the fixed
  // text.
  if (freeRoam) {
    TopChip(root, "LevelChip", "FREE", levelPlace, UiIcon::Play).text = "ROAM";
  } else {
    hud.LevelNumberLabel = &TopChip(root, "LevelChip", "LEVEL", levelPlace, UiIcon::Star);
  }
  // Runs from 1600 to 1880 on a 1920-wide canvas, to the right of the banner's limit at 1536.
  Text& time = TopChip(root, "TimeChip", "TIME", At({1.0f, 0.0f}, {-40.0f, 30.0f}, {280.0f, 100.0f}), UiIcon::Play);
  time.text = "00:00";
  hud.TimeLabel = &time;

  BuildGiftPopup(root);
  BuildDrivingControls(root, parts);
  return parts;
}

}  // namespace skyramp
