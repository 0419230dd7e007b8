/*
 * Builds the main menu: header, title, the large buttons on the left, the quick-play card, the
 * bottom bar and two hidden panels. One controller on the root receives nearly all presses, while
 * the promotion buttons go to their own link component. Buttons that leave the menu carry two
 * actions, a controller call and a switch to a screen slot. The slots are read at the press, so
 * the other screens can be built in any order, as long as their slots are filled by then.
 */
#include "content/screens/MainMenuScreen.hpp"

#include "content/screens/ScreenLinks.hpp"
#include "content/screens/SettingsScreen.hpp"
#include "content/screens/UiStyle.hpp"
#include "garage/EnvironmentLocking.hpp"
#include "menus/MainMenuController.hpp"
#include "platform/core/Object.hpp"
#include "platform/ui/Button.hpp"
#include "platform/ui/Image.hpp"
#include "services/MarketingIconScript.hpp"
#include "services/OpenLink.hpp"

namespace skyramp {

namespace {

using namespace style;

// Shared by the tile, its button and the locked shade, so the shade covers the button exactly. The
// tile positions in the quick-play card are worked out from this width.
constexpr glm::vec2 kTile{300.0f, 500.0f};

struct TileLook {
  const char* name;
  const char* title;
  const char* subtitle;
  glm::vec4 top, bottom;
  int envIndex;  // UnlockEnvironment entry; -1: never locked (free roam)
};

// One environment tile of the quick-play card. The locked badge lies over
// the button, so a locked environment cannot be pressed.
Button& QuickTile(Object& card, const TileLook& look, float x) {
  // The tile is a plain parent for the button and the labels and shade laid over it, so the lock
  // parts are siblings of the button and not children of its face.
  Object& tile = Node(card, look.name, At({0.0f, 0.0f}, {x, 140.0f}, kTile));
  Button& b = MakeButton(tile, "Button", "", Centre(kTile), {look.top});
  Object& face = *b.gameObject().FindChild("Face");
  // Uses the same corner radius as the locked shade below, so no corner of the art shows past the
  // shade.
  Backdrop(face, "Art", look.top, look.bottom).gameObject().GetComponent<Image>()->cornerRadius = kRadius;
  Label(face, "Title", look.title, 46.0f, At({0.5f, 0.0f}, {0.0f, 40.0f}, {270.0f, 64.0f}), TextAlign::MiddleCenter,
        kText, true);
  Label(face, "Subtitle", look.subtitle, kFontSmall, At({0.5f, 0.0f}, {0.0f, 104.0f}, {270.0f, 44.0f}),
        TextAlign::MiddleCenter, kTextDim);
  IconImage(face, "Badge", UiIcon::Play, Centre({110.0f, 110.0f}, {0.0f, 20.0f}), {1, 1, 1, 0.9f});

  // Free roam gets a fixed caption and returns before any lock parts are made, so a negative index
  // never reaches EnvironmentLocking.
  if (look.envIndex < 0) {
    Label(tile, "TapToDrive", "TAP TO DRIVE", kFontSmall, At({0.5f, 1.0f}, {0.0f, -26.0f}, {260.0f, 44.0f}),
          TextAlign::MiddleCenter, kGold, true);
    return b;
  }
  auto& locking = tile.AddComponent<EnvironmentLocking>();
  locking.buttonID = look.envIndex;
  Text& tap = Label(tile, "TaptoPlay", "TAP TO PLAY", kFontSmall, At({0.5f, 1.0f}, {0.0f, -26.0f}, {260.0f, 44.0f}),
                    TextAlign::MiddleCenter, kGold, true);
  // Order matters here: the shade is made after the button so that it lies on top, and the icon
  // and Info text come later still so that they stay readable over it.
  Image& locked = Box(tile, "Locked", Centre(kTile), {0.02f, 0.03f, 0.08f, 0.78f}, kRadius);
  IconImage(locked.gameObject(), "LockIcon", UiIcon::Lock, Centre({120.0f, 120.0f}, {0.0f, -10.0f}), kTextDim);
  Text& info = Label(tile, "Info", "Collect 50 stars", kFontSmall, At({0.5f, 1.0f}, {0.0f, -30.0f}, {270.0f, 44.0f}),
                     TextAlign::MiddleCenter, kTextDim, true);
  // The caption, shade and Info text all exist at once and two of them share the tile's bottom
  // edge. The locking component needs all three references to show the right ones.
  locking.TaptoPlay = &tap.gameObject();
  locking.Locked = &locked.gameObject();
  locking.Info = &info.gameObject();
  return b;
}

constexpr glm::vec2 kSmallButton{220.0f, 92.0f};
constexpr float kSmallGap = 12.0f;

Button& SmallButton(Object& bar, const std::string& name, const std::string& label, UiIcon icon, glm::vec4 color,
                    float x) {
  return MakeButton(bar, name, label, At({0.0f, 0.5f}, {x, 0.0f}, kSmallButton), {color, 30.0f, icon});
}

// Lays the buttons out from the left edge and the promotion block against the right edge of an
// 1840 unit bar. Six buttons at a step of 232 start at 0 to 1160 and end at 1380; the 430 unit
// block starts at 1410. A seventh button would run from 1392 to 1612 and overlap it.
void BuildBottomBar(Object& root, MainMenuController& menu) {
  Object& bar = Node(root, "BottomBar", At({0.5f, 1.0f}, {0.0f, -28.0f}, {1840.0f, 110.0f}));
  struct Entry {
    const char* name;
    const char* label;
    UiIcon icon;
    glm::vec4 color;
    // The name under which the action is bound. It is separate from the function pointer, so the
    // two have to be kept in step by hand.
    const char* op;
    void (MainMenuController::*fn)();
  };
  const Entry entries[] = {
      {"SettingsBtn", "SETTINGS", UiIcon::Gear, kBlue, "Setting_BtnClick", &MainMenuController::Setting_BtnClick},
      {"LeaderboardBtn", "RANKING", UiIcon::Star, kBlue, "ShowLeaderboard", &MainMenuController::ShowLeaderboard},
      {"AchievementsBtn", "AWARDS", UiIcon::Check, kBlue, "ShowAhievements", &MainMenuController::ShowAhievements},
      {"RateBtn", "RATE US", UiIcon::StarOutline, kBlue, "RateUs", &MainMenuController::RateUs},
      {"MoreBtn", "MORE", UiIcon::Play, kBlue, "More", &MainMenuController::More},
      {"QuitBtn", "QUIT", UiIcon::Close, kRed, "QuitGameButton", &MainMenuController::QuitGameButton},
  };
  float x = 0.0f;
  for (const Entry& e : entries) {
    Button& b = SmallButton(bar, e.name, e.label, e.icon, e.color, x);
    // Copied out of the table because the table is local to this function, while the bound action
    // runs long after it has returned.
    auto fn = e.fn;
    Bind(b, e.op, OnLive(menu, [fn](MainMenuController& m) { (m.*fn)(); }));
    x += kSmallButton.x + kSmallGap;
  }

  // Cross-promotion: our other games, shown once the release date has passed.
  Object& promo = Node(bar, "Promotion", At({1.0f, 0.5f}, {0.0f, 0.0f}, {430.0f, 110.0f}));
  auto& links = promo.AddComponent<OpenLink>();
  auto& icons = promo.AddComponent<MarketingIconScript>();
  Label(promo, "Caption", "OUR\nGAMES", 24.0f, At({0.0f, 0.5f}, {0.0f, 0.0f}, {140.0f, 80.0f}), TextAlign::MiddleCenter,
        kTextDim, true);
  // The colours, the click functions and the names chosen in the loop are matched by index, so
  // another promotion needs an entry in each as well as a higher loop limit.
  const glm::vec4 colors[] = {{0.85f, 0.35f, 0.25f, 1}, {0.25f, 0.65f, 0.85f, 1}, {0.45f, 0.70f, 0.25f, 1}};
  void (OpenLink::*clicks[])() = {&OpenLink::Click1, &OpenLink::Click2, &OpenLink::Click3};
  for (int i = 0; i < 3; ++i) {
    // Starts at 150, just past the 140 unit caption, and steps by 96: the buttons sit at 150, 246
    // and 342. The last ends at 428, inside the 430 unit block.
    Button& b = MakeButton(promo, "Promo" + std::to_string(i + 1), "",
                           At({0.0f, 0.5f}, {150.0f + static_cast<float>(i) * 96.0f, 0.0f}, {86.0f, 86.0f}),
                           {colors[i], 30.0f, UiIcon::Play});
    auto fn = clicks[i];
    Bind(b, i == 0 ? "Click1" : i == 1 ? "Click2" : "Click3", OnLive(links, [fn](OpenLink& l) { (l.*fn)(); }));
    icons.marketingICONS.emplace_back(&b.gameObject());
  }
}

Object& BuildExitPopup(Object& root, MainMenuController& menu) {
  Object& card = MakePopup(root, "ExitPopUp", "LEAVING SO SOON?", {900.0f, 500.0f});
  Label(card, "Message", "Your progress is saved. Quit the game?", kFontBody,
        At({0.5f, 0.0f}, {0.0f, 170.0f}, {800.0f, 80.0f}));
  Button& yes = MakeButton(card, "Yes", "QUIT", At({0.5f, 1.0f}, {-190.0f, -60.0f}, {320.0f, 110.0f}), {kRed});
  Bind(yes, "YesButton", OnLive(menu, [](MainMenuController& m) { m.YesButton(); }));
  Button& no = MakeButton(card, "No", "STAY", At({0.5f, 1.0f}, {190.0f, -60.0f}, {320.0f, 110.0f}), {kGreen});
  Bind(no, "NoButton", OnLive(menu, [](MainMenuController& m) { m.NoButton(); }));
  // MakePopup returns the inner card, but the popup as a whole is its parent. Hiding only the card
  // would leave the rest of the popup on screen.
  Object& popup = *card.parent();
  popup.SetActive(false);
  return popup;
}

}  // namespace

MainMenuController& BuildMainMenuScreen(Object& canvas, ScreenLinks& links) {
  Object& root = FullNode(canvas, "MainMenu");
  auto& menu = root.AddComponent<MainMenuController>();
  // Registers the menu so that buttons on other screens can lead to it, whether they were bound
  // before or after this point.
  links.mainMenu.Set(&menu);

  Backdrop(root, "Backdrop", {0.10f, 0.27f, 0.55f, 0.92f}, {0.02f, 0.05f, 0.14f, 0.97f});
  Header header = MakeHeader(root, "", false);
  menu.TotalCashText = header.coins;
  menu.TotalScoreText = header.score;
  menu.TotalStarText = header.stars;

  // Title.
  Text& logo = Label(root, "Logo", "SKYRAMP", 128.0f, At({0.0f, 0.0f}, {104.0f, 150.0f}, {720.0f, 160.0f}),
                     TextAlign::MiddleLeft, kText, true);
  logo.outline = true;
  logo.outlineWidth = 4.0f;
  logo.outlineColor = {0.05f, 0.10f, 0.25f, 0.9f};
  Label(root, "Tagline", "Stunt tracks above the clouds", 40.0f, At({0.0f, 0.0f}, {118.0f, 318.0f}, {760.0f, 56.0f}),
        TextAlign::MiddleLeft, kGold);

  // The way into the game.
  Button& play = MakeButton(root, "StartBtn", "PLAY", At({0.0f, 0.0f}, {110.0f, 420.0f}, {620.0f, 150.0f}),
                            {kOrange, 70.0f, UiIcon::Play});
  Bind(play, "StartBtn_Click", OnLive(menu, [](MainMenuController& m) { m.StartBtn_Click(); }));
  // The slot decides where the press leads; the class name is only the argument recorded with the
  // action. Changing the name alone does not change the target.
  BindSwitchNext(play, menu, links.environment, "EvirementSelection");

  Button& garage = MakeButton(root, "GarageBtn", "GARAGE", At({0.0f, 0.0f}, {110.0f, 604.0f}, {620.0f, 112.0f}),
                              {kBlue, kFontButton, UiIcon::Gear});
  Bind(garage, "Garage_btnClik", OnLive(menu, [](MainMenuController& m) { m.Garage_btnClik(); }));
  BindSwitchNext(garage, menu, links.garage, "VehicalSelectionController");

  // This button and DAILY share the width of the buttons above: 302 + 16 + 302 = 620, so both
  // columns end at 730.
  Button& coins = MakeButton(root, "FreeCoinsBtn", "FREE COINS", At({0.0f, 0.0f}, {110.0f, 744.0f}, {302.0f, 112.0f}),
                             {kPurple, 36.0f, UiIcon::Coin});
  Bind(coins, "freecoins_BtnClick", OnLive(menu, [](MainMenuController& m) { m.freecoins_BtnClick(); }));

  Button& daily = MakeButton(root, "DailyRewardBtn", "DAILY", At({0.0f, 0.0f}, {428.0f, 744.0f}, {302.0f, 112.0f}),
                             {kGreen, 36.0f, UiIcon::Star});
  Bind(daily, "Btn_ClickSound", OnLive(menu, [](MainMenuController& m) { m.Btn_ClickSound(); }));
  BindSwitchNext(daily, menu, links.daily, "DailyRewardController");

  // Quick play: straight into an environment.
  Image& card = Box(root, "QuickPlay", At({1.0f, 0.0f}, {-70.0f, 180.0f}, {1012.0f, 680.0f}), kCard, kRadius, true);
  Object& c = card.gameObject();
  Label(c, "Title", "QUICK PLAY", kFontHeading, At({0.0f, 0.0f}, {44.0f, 28.0f}, {700.0f, 80.0f}),
        TextAlign::MiddleLeft, kGold, true);
  // The last value is the index for EnvironmentLocking, counted from 0, while the tile names count
  // from 1: "Env02Tile" checks entry 1.
  const TileLook tiles[] = {
      {"Env01Tile", "SKY RAMPS", "110 levels", {0.95f, 0.55f, 0.15f, 1}, {0.70f, 0.22f, 0.10f, 1}, 0},
      {"Env02Tile", "CANYON", "30 levels", {0.25f, 0.70f, 0.55f, 1}, {0.08f, 0.35f, 0.35f, 1}, 1},
      {"Env03Tile", "FREE ROAM", "drive anywhere", {0.35f, 0.50f, 0.95f, 1}, {0.15f, 0.20f, 0.55f, 1}, -1},
  };
  // Tiles are 300 wide with gaps of 16, so they start at 40, 356 and 672. The last ends at 972,
  // which leaves the same 40 unit margin in the 1012 unit card.
  Button& env1 = QuickTile(c, tiles[0], 40.0f);
  Bind(env1, "Environment01", OnLive(menu, [](MainMenuController& m) { m.Environment01(); }));
  BindSwitchNext(env1, menu, links.levels, "LevelSelectionController");
  Button& env2 = QuickTile(c, tiles[1], 40.0f + 316.0f);
  Bind(env2, "Environment02", OnLive(menu, [](MainMenuController& m) { m.Environment02(); }));
  // Both level environments switch to the same screen, so the Environment01 or Environment02 call
  // is the only thing that tells them apart.
  BindSwitchNext(env2, menu, links.levels, "LevelSelectionController");
  Button& env3 = QuickTile(c, tiles[2], 40.0f + 632.0f);
  Bind(env3, "Environment03", OnLive(menu, [](MainMenuController& m) { m.Environment03(); }));
  // Free roam has no levels to pick, so it goes straight to the garage.
  BindSwitchNext(env3, menu, links.garage, "VehicalSelectionController");

  BuildBottomBar(root, menu);

  // Built after everything else under the root, so both panels lie above the menu when shown. Each
  // builder returns its panel inactive.
  menu.settingPanel = &BuildSettingsScreen(root, menu);
  menu.ExitPopUp = &BuildExitPopup(root, menu);
  return menu;
}

}  // namespace skyramp
