/*
 * Builds the garage's object tree once and wires it to a single controller component on the root.
 * The builders create widgets, store references to them in the controller's fields and bind the
 * buttons to its methods; from then on the controller drives the screen through those references.
 * Per-car objects are appended to the controller's lists in car order, so one car index finds the
 * panel, the bars, the upgrade group and the buy button. The controller must exist before the
 * builders run, because they write into it. Car panels, buy buttons, the price card, hints and
 * pop-ups start hidden, and so does the whole screen.
 */
#include "content/screens/GarageScreen.hpp"

#include "content/screens/ScreenLinks.hpp"
#include "content/screens/UiStyle.hpp"
#include "garage/UpgradeButtonChecking.hpp"
#include "garage/VehicalSelectionController.hpp"
#include "garage/VehicleTuning.hpp"
#include "platform/core/Object.hpp"
#include "platform/ui/Button.hpp"
#include "platform/ui/Image.hpp"
#include "platform/ui/RectTransform.hpp"

namespace skyramp {

namespace {

using namespace style;
using Garage = VehicalSelectionController;

// Shared by the stat card and the upgrade card. The rows and the legend have to fit its height:
// the last row ends at 396 + 76 = 472, and the legend takes 502 to 538 of the 560.
constexpr glm::vec2 kSidePanel{500.0f, 560.0f};
constexpr float kPanelTop = 150.0f;

// Ties one stat to the controller members that serve it, through pointers to members, so a single
// loop can build the four rows. The coin and video handlers need separate pointer types because
// the coin one takes an Object* and the video one takes nothing.
struct StatRow {
  const char* caption;
  Stat stat;
  // Points at the controller's list of bars for this stat, not at one bar; BuildStats appends one
  // bar per car to it.
  std::vector<Ref<Image>> Garage::*bars;
  const char* coinOp;
  void (Garage::*coin)(Object*);
  const char* adOp;
  void (Garage::*ad)();
};
// The order here is the order of the rows in both cards. BuildStats picks the bar colour by row
// number and both loops stop at 4, so moving or adding a row means changing those places too.
const StatRow kRows[] = {
    {"SPEED", Stat::Speed, &Garage::speedFillBar, "Speed_Upgrade", &Garage::Speed_Upgrade, "Speed_AD", &Garage::Speed_AD},
    {"ACCELERATION", Stat::Accel, &Garage::accelFillBar, "Accel_Upgrade", &Garage::Accel_Upgrade, "Accel_AD",
     &Garage::Accel_AD},
    {"NITRO", Stat::Nitro, &Garage::nitroFillBar, "Nitro_Upgrade", &Garage::Nitro_Upgrade, "Nitro_AD", &Garage::Nitro_AD},
    {"HANDLING", Stat::Hand, &Garage::handFillBar, "Handling_Upgrade", &Garage::Handling_Upgrade, "Hand_AD",
     &Garage::Hand_AD},
};

// Top of a row, measured from the top of its card: 120, 212, 304 and 396 for rows 0 to 3. Both
// cards use it, so a stat's bar and its upgrade buttons sit at the same height on the two sides of
// the screen.
float GarageRowY(int row) { return 120.0f + static_cast<float>(row) * 92.0f; }

// Attaches the checking component that matches the stat. BuildUpgrades calls it for the coin
// button and again for the video button, so the two carry separate instances.
void AddGate(Object& button, Stat stat) {
  switch (stat) {
    case Stat::Speed: button.AddComponent<SpeedButtonChecking>(); break;
    case Stat::Accel: button.AddComponent<AccelButtonChecking>(); break;
    case Stat::Nitro: button.AddComponent<NitroButtonChecking>(); break;
    case Stat::Hand: button.AddComponent<HandButtonChecking>(); break;
    // No row of kRows has this stat, so no button is built for it and nothing is attached.
    case Stat::Brakes: break;
  }
}

// The stat card of one car: its name and four bars.
void BuildStats(Object& parent, Garage& garage, int car) {
  // Anchored to the left edge; the upgrade card uses the same margin and top on the right edge,
  // which keeps the two level.
  Image& card = Box(parent, "Stats", At({0.0f, 0.0f}, {kMargin, kPanelTop}, kSidePanel), kCard, kRadius, true);
  Object& c = card.gameObject();
  Label(c, "Name", CarNames()[static_cast<std::size_t>(car)], kFontHeading,
        At({0.0f, 0.0f}, {36.0f, 24.0f}, {kSidePanel.x - 72.0f, 80.0f}), TextAlign::MiddleLeft, kGold, true);
  // Each pass appends one bar to the list of its stat. Since the car panels are built in car
  // order, the bar of car n ends up at index n of all four lists.
  for (int r = 0; r < 4; ++r) {
    const StatRow& row = kRows[r];
    Label(c, std::string(row.caption) + "Caption", row.caption, kFontSmall,
          At({0.0f, 0.0f}, {36.0f, GarageRowY(r)}, {428.0f, 40.0f}), TextAlign::MiddleLeft, kTextDim, true);
    // The dark track lies 46 below the row's top, under the 40-unit caption. With the name's left
    // inset of 36 and a width of 428, it leaves 36 free on the right of the 500-wide card.
    Image& back = Box(c, std::string(row.caption) + "Bar", At({0.0f, 0.0f}, {36.0f, GarageRowY(r) + 46.0f}, {428.0f, 30.0f}),
                      {0.0f, 0.0f, 0.0f, 0.45f}, 15.0f);
    back.raycastTarget = false;
    Object& fillObj = back.gameObject().CreateChild("Fill");
    // Inset by 4 on each side within the track, which is why its corner radius is 11 where the
    // track has 15.
    fillObj.AddComponent<RectTransform>().Stretch(4.0f);
    Image& fill = fillObj.AddComponent<Image>();
    // Chosen by row number, not by stat: 0 orange, 1 blue, 2 purple, 3 green.
    fill.color = r == 2 ? kPurple : r == 3 ? kGreen : r == 1 ? kBlue : kOrange;
    fill.cornerRadius = 11.0f;
    fill.fillMethod = FillMethod::Horizontal;
    // Empty as built; the controller sets the real level through the reference stored below.
    fill.fillAmount = 0.0f;
    fill.raycastTarget = false;
    (garage.*row.bars).emplace_back(&fill);
  }
}

// The upgrade buttons of one car: per stat, a coin upgrade and a video one.
// The group object holds the card and its shadow, so hiding the group hides both.
void BuildUpgrades(Object& parent, Garage& garage) {
  // Takes no car index: the buttons are alike for every car and their handlers pass none, so the
  // controller itself must know which car is being upgraded.
  Object& group = FullNode(parent, "upgrade_Buttons");
  Image& card = Box(group, "Upgrades", At({1.0f, 0.0f}, {-kMargin, kPanelTop}, kSidePanel), kCard, kRadius, true);
  Object& c = card.gameObject();
  Label(c, "Title", "UPGRADES", kFontHeading, At({0.0f, 0.0f}, {36.0f, 24.0f}, {460.0f, 80.0f}), TextAlign::MiddleLeft,
        kGold, true);
  for (int r = 0; r < 4; ++r) {
    const StatRow& row = kRows[r];
    Label(c, std::string(row.caption) + "Caption", row.caption, 26.0f,
          At({0.0f, 0.0f}, {30.0f, GarageRowY(r) + 8.0f}, {212.0f, 64.0f}), TextAlign::MiddleLeft, kText, true);
    // The columns of a row run from 30 to 242 for the caption, 250 to 386 for the coin button and
    // 396 to 472 for the video button. Widening one means moving the next.
    Button& coin = MakeButton(c, std::string(row.caption) + "Coins", "500",
                              At({0.0f, 0.0f}, {250.0f, GarageRowY(r) + 4.0f}, {136.0f, 72.0f}), {kGreen, 30.0f, UiIcon::Coin});
    // Copied out so that the handler holds the member pointer by value and needs no reference to
    // the row.
    auto coinFn = row.coin;
    Bind(coin, row.coinOp, OnLive(garage, [coinFn](Garage& g) { (g.*coinFn)(nullptr); }));
    // The speed button carries a second handler that moves the tutorial along, so one press both
    // upgrades and reports to the tutorial. The controller decides whether a tutorial step
    // applies.
    if (row.stat == Stat::Speed)
      Bind(coin, "Tutorial_UpgradeHanding", OnLive(garage, [](Garage& g) { g.Tutorial_UpgradeHanding(); }));
    AddGate(coin.gameObject(), row.stat);

    Button& ad = MakeButton(c, std::string(row.caption) + "Video", "",
                            At({0.0f, 0.0f}, {396.0f, GarageRowY(r) + 4.0f}, {76.0f, 72.0f}), {kPurple, 30.0f, UiIcon::Play});
    auto adFn = row.ad;
    Bind(ad, row.adOp, OnLive(garage, [adFn](Garage& g) { (g.*adFn)(); }));
    AddGate(ad.gameObject(), row.stat);
  }
  Label(c, "Legend", "Pay 500 coins, or watch a video", 24.0f, At({0.5f, 1.0f}, {0.0f, -22.0f}, {440.0f, 36.0f}),
        TextAlign::MiddleCenter, kTextDim);
  // One entry per car, in car order, because BuildCarPanel calls this once for each.
  garage.upgrade_Buttons.emplace_back(&group);
}

// Everything on screen that belongs to one car: its stat card and, inside
// the same panel, its upgrade buttons, so hiding the panel hides both.
void BuildCarPanel(Object& root, Garage& garage, int car) {
  Object& panel = FullNode(root, "Properties" + std::to_string(car));
  BuildStats(panel, garage, car);
  BuildUpgrades(panel, garage);
  garage.Properties.emplace_back(&panel);
  // Hidden after its children are built; the panels of all cars lie on top of each other, so the
  // controller should show one at a time.
  panel.SetActive(false);
}

// A buy button whose first child is its price text (the garage writes the
// price there); it sits on the price card, so it has no shadow of its own.
void BuildBuyButton(Object& card, Garage& garage, int car) {
  // The buttons of all cars share this one spot on the price card, and the controller shows the
  // one that belongs to the locked car on display.
  Object& o = Node(card, "BuyCar" + std::to_string(car), At({1.0f, 0.5f}, {-22.0f, 0.0f}, {330.0f, 104.0f}));
  Image& face = o.AddComponent<Image>();
  face.color = kGreen;
  face.cornerRadius = kRadius;
  Button& b = o.AddComponent<Button>();
  b.targetGraphic = &face;
  // Created ahead of the coin icon and the BUY label, which keeps it the first child. Putting
  // another child before it would break the price update.
  Label(o, "Price", "0", 36.0f, At({1.0f, 0.5f}, {-20.0f, 0.0f}, {130.0f, 56.0f}), TextAlign::MiddleRight, kText, true);
  IconImage(o, "Coin", UiIcon::Coin, At({1.0f, 0.5f}, {-158.0f, 0.0f}, {40.0f, 40.0f}), kGold);
  Label(o, "Label", "BUY", kFontButton, At({0.0f, 0.5f}, {24.0f, 0.0f}, {120.0f, 64.0f}), TextAlign::MiddleLeft, kText,
        true);
  // The car number is captured by value, since the parameter is gone by the time the button is
  // pressed.
  Bind(b, "BuyVehical", std::to_string(car), OnLive(garage, [car](Garage& g) { g.BuyVehical(car); }));
  garage.BuyVehicleButtons.emplace_back(&o);
  o.SetActive(false);
}

// Returns the card, so that callers can add buttons to it. The card's parent is the object to show
// and hide, and it is what BuildPopups stores in the controller.
Object& Popup(Object& root, const std::string& name, const std::string& title, const std::string& message,
              glm::vec2 size) {
  Object& card = MakePopup(root, name, title, size);
  Label(card, "Message", message, kFontBody, At({0.5f, 0.0f}, {0.0f, 136.0f}, {size.x - 100.0f, 90.0f}));
  return card;
}

// Builds three pop-ups: the purchase question, the coin shortage and the upgrade congratulation.
// The first two answer through the controller, while the last one closes itself.
void BuildPopups(Object& root, Garage& garage) {
  Object& buy = Popup(root, "BuyPopUp_BuyVehicle", "BUY THIS CAR?", "It is yours for good once bought.", {900, 480});
  Button& yes = MakeButton(buy, "Yes", "BUY", At({0.5f, 1.0f}, {-190.0f, -56.0f}, {320.0f, 108.0f}), {kGreen});
  Bind(yes, "YesBuyVehicle", OnLive(garage, [](Garage& g) { g.YesBuyVehicle(); }));
  Button& no = MakeButton(buy, "No", "NOT NOW", At({0.5f, 1.0f}, {190.0f, -56.0f}, {320.0f, 108.0f}), {kGrey});
  Bind(no, "NoBuyVehicle", OnLive(garage, [](Garage& g) { g.NoBuyVehicle(); }));
  garage.BuyPopUp_BuyVehicle = buy.parent();

  Object& poor = Popup(root, "NotEnoughCoinsPopUp", "NOT ENOUGH COINS", "Win levels or watch videos for coins.",
                       {900, 480});
  Button& ok = MakeButton(poor, "Okay", "OK", At({0.5f, 1.0f}, {0.0f, -56.0f}, {320.0f, 108.0f}), {kBlue});
  Bind(ok, "OkayDontHaveEnoughCoins", OnLive(garage, [](Garage& g) { g.OkayDontHaveEnoughCoins(); }));
  garage.NotEnoughCoinsPopUp = poor.parent();

  Object& congrats = Popup(root, "Congratulation_Panel", "UPGRADED!", "Your car just got better.", {900, 540});
  IconImage(congrats, "Star", UiIcon::Star, Centre({96.0f, 96.0f}, {0.0f, 12.0f}), kGold);
  Button& great = MakeButton(congrats, "Great", "GREAT", At({0.5f, 1.0f}, {0.0f, -56.0f}, {320.0f, 108.0f}), {kGreen});
  // Held as a Ref and tested on each press, so a press after the panel is gone does nothing.
  Ref<Object> panel = congrats.parent();
  Bind(great, "CloseCongratulation", [panel] {
    if (Object* p = panel.get()) p->SetActive(false);
  });
  garage.Congratulation_Panel = panel;

  // Hides the parents, the same objects the controller holds, so making one of them active brings
  // its card up.
  for (Object* o : {buy.parent(), poor.parent(), congrats.parent()}) o->SetActive(false);
}

}  // namespace

// The list is created on the first call and lives until the program ends, so the returned
// reference stays valid. BuildStats indexes it without a bounds check: it needs at least
// tuning::kBrowsableCars names.
const std::vector<std::string>& CarNames() {
  static const std::vector<std::string> names{"ROOKIE", "COMET",   "VIPER",  "BISON", "RAPTOR",
                                              "NOVA",   "TITAN",   "PHANTOM", "ZENITH", "APEX"};
  return names;
}

VehicalSelectionController& BuildGarageScreen(Object& canvas, ScreenLinks& links) {
  Object& root = FullNode(canvas, "Garage");
  auto& garage = root.AddComponent<Garage>();
  // Published before the widgets exist, so others should use the link only after this function has
  // returned.
  links.garage.Set(&garage);

  // Clear in the middle, where the car turns; shaded at the top and bottom.
  Backdrop(root, "TopShade", {0.02f, 0.04f, 0.10f, 0.85f}, {0.02f, 0.04f, 0.10f, 0.0f})
      .gameObject()
      .GetComponent<RectTransform>()
      ->SetInsets(0, 0, 0, 700);
  // Mirrors the top shade: the 700-unit inset is now at the top, and the gradient runs from clear
  // to dark going down.
  Backdrop(root, "BottomShade", {0.02f, 0.04f, 0.10f, 0.0f}, {0.02f, 0.04f, 0.10f, 0.9f})
      .gameObject()
      .GetComponent<RectTransform>()
      ->SetInsets(0, 700, 0, 0);

  Header header = MakeHeader(root, "GARAGE");
  garage.TotalCoinsText = header.coins;
  garage.TotalScoreText = header.score;
  garage.TotalStarText = header.stars;
  Button& back = MakeBackButton(root, "Back");
  Bind(back, "Back_BtnFromGrage", OnLive(garage, [](Garage& g) { g.Back_BtnFromGrage(); }));
  BindSwitchPrevious(back, garage);

  // Ascending order matters, as the lists filled here are read by car index.
  for (int car = 0; car < tuning::kBrowsableCars; ++car) {
    BuildCarPanel(root, garage, car);
    garage._allVehicals.emplace_back();  // filled from AllVehicles when the garage opens
  }

  Button& prev = MakeButton(root, "PreviousVehicle", "", At({0.5f, 0.5f}, {-350.0f, 10.0f}, {120.0f, 120.0f}),
                            {kBlue, kFontButton, UiIcon::ArrowLeft});
  Bind(prev, "PreviousVehicle", OnLive(garage, [](Garage& g) { g.PreviousVehicle(); }));
  Button& next = MakeButton(root, "NextVehicle", "", At({0.5f, 0.5f}, {350.0f, 10.0f}, {120.0f, 120.0f}),
                            {kBlue, kFontButton, UiIcon::ArrowRight});
  Bind(next, "NextVehicle", OnLive(garage, [](Garage& g) { g.NextVehicle(); }));

  // Bottom row: the gift, then Play or, for a locked car, its price and buy button.
  Button& gift = MakeButton(root, "Gift", "FREE 500", At({0.0f, 1.0f}, {kMargin, -48.0f}, {380.0f, 112.0f}),
                            {kPurple, 40.0f, UiIcon::Coin});
  Bind(gift, "Gift_Coins", OnLive(garage, [](Garage& g) { g.Gift_Coins(); }));

  // Shares the bottom centre with the price card, so the two must not be visible together. As
  // built, Play shows and the price card is hidden.
  Button& play = MakeButton(root, "PlayButton", "PLAY", At({0.5f, 1.0f}, {0.0f, -48.0f}, {520.0f, 140.0f}),
                            {kOrange, 68.0f, UiIcon::Play});
  Bind(play, "PlayButtonFunction", OnLive(garage, [](Garage& g) { g.PlayButtonFunction(); }));
  garage.PlayButton = &play.gameObject();

  // The price badge and, on it, the buy buttons; one object with its shadow.
  Object& priceRoot = Node(root, "PriceObject", At({0.5f, 1.0f}, {0.0f, -40.0f}, {760.0f, 158.0f}));
  // Across its 760 units, the lock covers 30 to 130, the price text 140 to 400 and the buy button
  // 408 to 738.
  Image& price = Box(priceRoot, "Card", At({0.5f, 0.0f}, {0.0f, 0.0f}, {760.0f, 150.0f}), kCard, kRadius, true);
  Object& priceObj = price.gameObject();
  Label(priceObj, "Caption", "PRICE", kFontSmall, At({0.0f, 0.0f}, {140.0f, 22.0f}, {240.0f, 40.0f}),
        TextAlign::MiddleLeft, kTextDim, true);
  garage.price_Lockedvehical_txt = &Label(priceObj, "price_Lockedvehical_txt", "", 54.0f,
                                          At({0.0f, 0.0f}, {140.0f, 62.0f}, {260.0f, 66.0f}), TextAlign::MiddleLeft, kGold, true);
  for (int car = 0; car < tuning::kBrowsableCars; ++car) BuildBuyButton(priceObj, garage, car);
  garage.PriceObject = &priceRoot;
  priceRoot.SetActive(false);

  // A fully transparent box that merely holds the icon. It hangs from the root rather than the
  // price card, so hiding the card does not hide it and the controller has to switch both.
  Image& lock = Box(root, "Lock", At({0.5f, 1.0f}, {-300.0f, -65.0f}, {100.0f, 100.0f}), {0.0f, 0.0f, 0.0f, 0.0f}, 0);
  lock.raycastTarget = false;
  IconImage(lock.gameObject(), "Icon", UiIcon::Lock, Centre({84.0f, 84.0f}), kGold);
  garage.Lock = &lock.gameObject();
  lock.gameObject().SetActive(false);

  // Placed 70 left of the upgrade card with its tip to the right. It spans 268 to 344 down the
  // screen, beside the speed buttons at 274 to 346; the handling hint spans 544 to 620, beside the
  // buttons at 550 to 622. Changing GarageRowY means changing both offsets.
  garage.Tutorial_SpeedUpgrade =
      &MakeHint(root, "Tutorial_SpeedUpgrade", "Upgrade your speed!", At({1.0f, 0.0f}, {-kMargin - kSidePanel.x - 70.0f, kPanelTop + 118.0f}, {380.0f, 76.0f}), true);
  garage.Tutorial_HandUpgrade = &MakeHint(root, "Tutorial_HandUpgrade", "Now improve handling",
                                          At({1.0f, 0.0f}, {-kMargin - kSidePanel.x - 70.0f, kPanelTop + 394.0f}, {380.0f, 76.0f}), true);
  garage.Tutorial_SpeedUpgrade->SetActive(false);
  garage.Tutorial_HandUpgrade->SetActive(false);

  BuildPopups(root, garage);
  // Done last, so the caller receives a complete but hidden screen and must activate it.
  root.SetActive(false);
  return garage;
}

}  // namespace skyramp
