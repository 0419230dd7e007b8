/*
 * Builds the five screens that interrupt or end a drive: pause, level complete, level failed,
 * revive and extra time. The builders share one pattern: a full-size root carries the controller,
 * a card holds the widgets, the text fields are handed to the controller and the buttons are bound
 * to its methods. The controller later fills in the numbers, which read 0 until then. Each root is
 * hidden as the last step, so the caller gets a finished screen that it must activate. Positions
 * inside a card are mostly distances from its top edge, so moving one row means checking its
 * neighbours.
 */
#include "content/screens/LevelResultScreens.hpp"

#include "content/screens/ScreenLinks.hpp"
#include "content/screens/UiStyle.hpp"
#include "gameplay/FreeTimeController.hpp"
#include "gameplay/LevelCompleteController.hpp"
#include "gameplay/LevelFailController.hpp"
#include "gameplay/PauseMenuController.hpp"
#include "gameplay/RevivePanelScript.hpp"
#include "platform/core/Object.hpp"
#include "platform/ui/Button.hpp"
#include "platform/ui/Image.hpp"
#include "services/Review.hpp"

namespace skyramp {

namespace {

using namespace style;

// The value texts of one row, for the caller to pass on to its controller. The row's objects own
// them, so the pointers are valid as long as the row exists.
struct Totals {
  Text* coins = nullptr;
  Text* score = nullptr;
  Text* stars = nullptr;
};

// Three chips in a row: coins, score and stars.
Totals TotalsRow(Object& parent, const Place& place) {
  Object& row = Node(parent, "Totals", place);
  struct Spec {
    const char* name;
    UiIcon icon;
    const char* caption;
  };
  // Has the same order as outs below; the loop pairs them by index, so swapping entries in one
  // alone would send coins to the score field.
  const Spec specs[] = {{"Coins", UiIcon::Coin, ""}, {"Score", UiIcon::Count, "PTS"}, {"Stars", UiIcon::Star, ""}};
  Totals t;
  Text** outs[] = {&t.coins, &t.score, &t.stars};
  // Three equal chips with two gaps between them fill the row's width exactly.
  const float w = (place.size.x - 2.0f * kGap) / 3.0f;
  for (int i = 0; i < 3; ++i) {
    Image& chip = Box(row, specs[i].name, At({0.0f, 0.5f}, {static_cast<float>(i) * (w + kGap), 0.0f}, {w, place.size.y}),
                      kChip, place.size.y / 2.0f);
    chip.raycastTarget = false;
    Object& c = chip.gameObject();
    // The score has no icon, marked by UiIcon::Count, and gets a short caption in that place
    // instead.
    if (specs[i].icon != UiIcon::Count)
      IconImage(c, "Icon", specs[i].icon, At({0.0f, 0.5f}, {16.0f, 0.0f}, {46.0f, 46.0f}), kGold);
    else
      Label(c, "Caption", specs[i].caption, 22.0f, At({0.0f, 0.5f}, {12.0f, 0.0f}, {60.0f, 46.0f}),
            TextAlign::MiddleCenter, kTextDim, true);
    *outs[i] = &Label(c, "Value", "0", 36.0f, At({1.0f, 0.5f}, {-20.0f, 0.0f}, {w - 90.0f, 52.0f}),
                      TextAlign::MiddleRight, kText, true);
  }
  return t;
}

// Centred across the card, with y as the distance from the card's top to the button's top. The
// next button therefore has to start below y plus height.
Button& WideButton(Object& card, const std::string& name, const std::string& label, float y, const ButtonLook& look,
                   float width = 560.0f, float height = 104.0f) {
  return MakeButton(card, name, label, At({0.5f, 0.0f}, {0.0f, y}, {width, height}), look);
}

// The pause, level-complete and level-failed screens show the rectangle
// banner on the left (x 40 to 640 of 1920, y 290 to 790): their cards keep
// to the right of it.
constexpr float kBesideRectBanner = 300.0f;

// A popup over the HUD: a dim layer that keeps pointers off the HUD, and a
// card with a title band, `shiftX` right of the centre.
Object& OverlayCard(Object& screen, const std::string& title, glm::vec2 size, glm::vec4 titleColor,
                    float shiftX = 0.0f) {
  // The dim layer and the card share this node. Controls go into the returned card, while showing
  // and hiding is done on the screen's root above.
  Object& root = FullNode(screen, "Popup");
  Dim(root);
  // With a shift of 300 on a 1920-wide canvas, a 940-wide card starts at 960 + 300 - 470 = 790,
  // clear of the banner's edge at 640. The 980-wide card of the failed screen starts at 770.
  Image& cardImg = Box(root, "Card", Centre(size, {shiftX, 0.0f}), kCard, kRadius, true);
  Object& card = cardImg.gameObject();
  // Covers the top 110 units, so the callers place their content from 130 down.
  Box(card, "TitleBand", At({0.5f, 0.0f}, {0.0f, 0.0f}, {size.x, 110.0f}), kCardLight, kRadius).raycastTarget = false;
  Label(card, "Title", title, kFontHeading, At({0.5f, 0.0f}, {0.0f, 14.0f}, {size.x - 80.0f, 84.0f}),
        TextAlign::MiddleCenter, titleColor, true);
  return card;
}

}  // namespace

// Returns the resume and restart buttons along with the controller, so the caller can bind more to
// them; the menu button stays internal.
PauseParts BuildPauseScreen(Object& canvas) {
  PauseParts parts;
  Object& root = FullNode(canvas, "Pause");
  auto& pause = root.AddComponent<PauseMenuController>();
  parts.pause = &pause;

  Object& card = OverlayCard(root, "PAUSED", {940.0f, 760.0f}, kGold, kBesideRectBanner);
  Totals totals = TotalsRow(card, At({0.5f, 0.0f}, {0.0f, 140.0f}, {840.0f, 80.0f}));
  pause.TotalCoinsText = totals.coins;
  pause.TotalScoreText = totals.score;
  pause.TotalStarsText = totals.stars;

  // The buttons take 270 to 400, 430 to 534 and 560 to 664, and the key line takes 690 to 730 of
  // the card's 760.
  parts.resume = &WideButton(card, "ResumeBtn", "RESUME", 270.0f, {kGreen, 52.0f, UiIcon::Play}, 620.0f, 130.0f);
  Bind(*parts.resume, "Resume", OnLive(pause, [](PauseMenuController& p) { p.Resume(); }));
  parts.restart = &WideButton(card, "RestartBtn", "RESTART", 430.0f, {kBlue, kFontButton, UiIcon::Restart}, 620.0f);
  Bind(*parts.restart, "Restart", OnLive(pause, [](PauseMenuController& p) { p.Restart(); }));
  Button& home = WideButton(card, "HomeBtn", "MAIN MENU", 560.0f, {kOrange, kFontButton, UiIcon::Home}, 620.0f);
  Bind(home, "Home", OnLive(pause, [](PauseMenuController& p) { p.Home(); }));
  // The escaped bytes are the UTF-8 form of a middle dot. A hex escape goes on for as long as hex
  // digits follow, so the space after it is needed. The line merely names the keys; it does not
  // bind them.
  Label(card, "Keys", "Esc / P resume   \xC2\xB7   R restart", 26.0f, At({0.5f, 1.0f}, {0.0f, -30.0f}, {800.0f, 40.0f}),
        TextAlign::MiddleCenter, kTextDim);
  root.SetActive(false);
  return parts;
}

// The one result screen that does not use OverlayCard, as that would add the dim layer. It also
// carries the Review component on the same root.
LevelCompleteController& BuildLevelCompleteScreen(Object& canvas) {
  Object& root = FullNode(canvas, "LevelComplete");
  auto& complete = root.AddComponent<LevelCompleteController>();
  root.AddComponent<Review>();

  // No dim over the whole screen: the orbit camera behind it takes drags.
  Header header = MakeHeader(root, "", false);
  complete.TotalCoinsText = header.coins;
  complete.TotalScoreText = header.score;
  complete.TotalStarsText = header.stars;

  // On the right: the rectangle banner has the left, the orbiting car the middle.
  constexpr float kW = 760.0f;
  // Spans 1110 to 1870 across a 1920-wide canvas and is moved down by 56 to make room for the
  // header.
  Image& cardImg = Box(root, "Card", At({1.0f, 0.5f}, {-50.0f, 56.0f}, {kW, 860.0f}), kCard, kRadius, true);
  Object& card = cardImg.gameObject();
  Image& band = Box(card, "TitleBand", At({0.5f, 0.0f}, {0.0f, 0.0f}, {kW, 120.0f}), kCardLight, kRadius);
  band.raycastTarget = false;
  Label(card, "Title", "LEVEL COMPLETE!", kFontHeading, At({0.5f, 0.0f}, {0.0f, 18.0f}, {kW - 60.0f, 84.0f}),
        TextAlign::MiddleCenter, kGold, true);

  std::vector<Object*> stars = MakeStars(card, At({0.5f, 0.0f}, {0.0f, 150.0f}, {560.0f, 170.0f}), 160.0f);
  // Hidden one by one while the card stays visible, so the controller can reveal as many as were
  // earned. They are stored in the order MakeStars returns them.
  for (Object* s : stars) {
    complete.starSprites.emplace_back(s);
    s->SetActive(false);
  }

  // Returns a reference to the value text, and the return type is spelled out because a plain
  // lambda would return a copy. Rows are 70 tall and 82 apart: 336 to 406, 418 to 488 and 500 to
  // 570, which leaves 20 before the Next button.
  auto row = [&](const std::string& name, UiIcon icon, const std::string& caption, float y) -> Text& {
    Image& chip = Box(card, name, At({0.5f, 0.0f}, {0.0f, y}, {600.0f, 70.0f}), kChip, 35.0f);
    chip.raycastTarget = false;
    Object& c = chip.gameObject();
    if (icon != UiIcon::Count) IconImage(c, "Icon", icon, At({0.0f, 0.5f}, {20.0f, 0.0f}, {48.0f, 48.0f}), kGold);
    Label(c, "Caption", caption, 32.0f, At({0.0f, 0.5f}, {84.0f, 0.0f}, {260.0f, 56.0f}), TextAlign::MiddleLeft,
          kTextDim, true);
    return Label(c, "Value", "0", 44.0f, At({1.0f, 0.5f}, {-28.0f, 0.0f}, {300.0f, 60.0f}), TextAlign::MiddleRight,
                 kText, true);
  };
  // Three rows between the stars (to 320) and the Next button (from 590).
  complete.LevelTimeText = &row("TimeRow", UiIcon::Play, "TIME", 336.0f);
  complete.levelCoinsText = &row("CoinsRow", UiIcon::Coin, "COINS", 418.0f);
  complete.levelScoretext = &row("ScoreRow", UiIcon::Star, "SCORE", 500.0f);

  // Anchored to the bottom: in the 860-tall card it takes 590 to 710, and the small buttons below
  // it take 736 to 824.
  Button& next = MakeButton(card, "NextBtn", "NEXT", At({0.5f, 1.0f}, {0.0f, -150.0f}, {600.0f, 120.0f}),
                            {kOrange, 56.0f, UiIcon::ArrowRight});
  Bind(next, "NextButton", OnLive(complete, [](LevelCompleteController& c) { c.NextButton(); }));
  // Lets one loop build the three small buttons, which differ in text, look and the controller
  // method they call.
  struct Small {
    const char* name;
    const char* label;
    UiIcon icon;
    glm::vec4 color;
    const char* op;
    void (LevelCompleteController::*fn)();
  };
  const Small smalls[] = {
      {"RestartBtn", "RETRY", UiIcon::Restart, kBlue, "Restart", &LevelCompleteController::Restart},
      {"HomeBtn", "HOME", UiIcon::Home, kBlue, "Home", &LevelCompleteController::Home},
      {"RateBtn", "RATE", UiIcon::StarOutline, kPurple, "Rateus_Btn", &LevelCompleteController::Rateus_Btn},
  };
  // Offsets of -216, 0 and 216 from the centre put the 200-wide buttons 16 apart.
  for (int i = 0; i < 3; ++i) {
    const Small& s = smalls[i];
    Button& b = MakeButton(card, s.name, s.label,
                           At({0.5f, 1.0f}, {(static_cast<float>(i) - 1.0f) * 216.0f, -36.0f}, {200.0f, 88.0f}),
                           {s.color, 30.0f, s.icon});
    // The copy is necessary: the table is local to this function and is gone when a button is
    // pressed, so the handler must not refer to it.
    auto fn = s.fn;
    Bind(b, s.op, OnLive(complete, [fn](LevelCompleteController& c) { (c.*fn)(); }));
  }

  // Left of the Next button, pointing at it, below the rectangle banner.
  Object& hint = MakeHint(root, "NextHint", "Tap NEXT to pick a level", At({1.0f, 1.0f}, {-815.0f, -179.0f}, {520.0f, 110.0f}),
                          /*tipRight=*/true);
  hint.SetActive(false);
  complete.Tutorial_LevelComplete = &hint;

  Label(root, "DragHint", "Drag to look around your car", 28.0f, At({0.0f, 1.0f}, {60.0f, -40.0f}, {640.0f, 44.0f}),
        TextAlign::MiddleLeft, kTextDim);
  root.SetActive(false);
  return complete;
}

// Continue comes first and is the largest button. The three take 350 to 480, 510 to 614 and 636 to
// 740 of the card's 780.
LevelFailController& BuildLevelFailedScreen(Object& canvas) {
  Object& root = FullNode(canvas, "LevelFailed");
  auto& failed = root.AddComponent<LevelFailController>();
  Object& card = OverlayCard(root, "LEVEL FAILED", {980.0f, 780.0f}, {1.0f, 0.42f, 0.36f, 1.0f}, kBesideRectBanner);
  Label(card, "Message", "You crashed! Try again, or continue from where you were.", kFontBody,
        At({0.5f, 0.0f}, {0.0f, 130.0f}, {880.0f, 60.0f}));
  Totals totals = TotalsRow(card, At({0.5f, 0.0f}, {0.0f, 220.0f}, {860.0f, 80.0f}));
  failed.TotalCoinsText = totals.coins;
  failed.TotalScoreText = totals.score;
  failed.TotalStarsText = totals.stars;

  Button& cont = WideButton(card, "ContinueBtn", "CONTINUE", 350.0f, {kPurple, 52.0f, UiIcon::Play}, 640.0f, 130.0f);
  Bind(cont, "Continue", OnLive(failed, [](LevelFailController& f) { f.Continue(); }));
  Button& restart = WideButton(card, "RestartBtn", "RESTART", 510.0f, {kGreen, kFontButton, UiIcon::Restart}, 640.0f);
  Bind(restart, "Restart", OnLive(failed, [](LevelFailController& f) { f.Restart(); }));
  Button& home = WideButton(card, "HomeBtn", "MAIN MENU", 636.0f, {kBlue, kFontButton, UiIcon::Home}, 640.0f);
  Bind(home, "Home", OnLive(failed, [](LevelFailController& f) { f.Home(); }));
  root.SetActive(false);
  return failed;
}

// One panel for two situations, a crash and a timeout. Each has its own node with a message and a
// button, and the controller switches between them; the cancel button serves both.
RevivePanelScript& BuildReviveScreen(Object& canvas) {
  Object& root = FullNode(canvas, "Revive");
  auto& revive = root.AddComponent<RevivePanelScript>();
  // The controller sits on the very object it shows and hides.
  revive.revivePanel = &root;
  // Centred without a shift, as this screen is not among those that share the view with the
  // rectangle banner.
  Object& card = OverlayCard(root, "SECOND CHANCE", {940.0f, 700.0f}, kGold);
  IconImage(card, "Icon", UiIcon::Play, At({0.5f, 0.0f}, {0.0f, 140.0f}, {120.0f, 120.0f}), kPurple);

  // Takes 260 to 520 of the 700-tall card, between the icon, which ends at 260, and the cancel
  // button, which starts at 560.
  Object& crash = Node(card, "CrashChoice", Centre({900.0f, 260.0f}, {0.0f, 40.0f}));
  Label(crash, "Message", "Watch a short video to get back on the track where you crashed.", kFontBody,
        At({0.5f, 0.0f}, {0.0f, 0.0f}, {840.0f, 100.0f}))
      .wrap = true;
  Button& busdown = MakeButton(crash, "ReviveBtn", "REVIVE", At({0.5f, 1.0f}, {0.0f, -10.0f}, {600.0f, 124.0f}),
                               {kPurple, 52.0f, UiIcon::Play});
  Bind(busdown, "watchvideo_busDown", OnLive(revive, [](RevivePanelScript& r) { r.watchvideo_busDown(); }));
  // Holds the whole node, not just the button, so that hiding it takes the message away too.
  revive.busdown_btn = &crash;

  // Has the same place and size as the crash choice, so only one of them may be active.
  Object& timeUp = Node(card, "TimeUpChoice", Centre({900.0f, 260.0f}, {0.0f, 40.0f}));
  Label(timeUp, "Message", "Out of time! Watch a short video to get more time.", kFontBody,
        At({0.5f, 0.0f}, {0.0f, 0.0f}, {840.0f, 100.0f}))
      .wrap = true;
  Button& more = MakeButton(timeUp, "TimeUpBtn", "MORE TIME", At({0.5f, 1.0f}, {0.0f, -10.0f}, {600.0f, 124.0f}),
                            {kPurple, 52.0f, UiIcon::Play});
  Bind(more, "watchvideo_TimeUp", OnLive(revive, [](RevivePanelScript& r) { r.watchvideo_TimeUp(); }));
  revive.timeUp_btn = &timeUp;
  // Leaves the crash choice as the starting state; for a timeout the controller has to swap the
  // two.
  timeUp.SetActive(false);

  Button& cancel = WideButton(card, "CancelBtn", "NO THANKS", 560.0f, {kGrey, 40.0f, UiIcon::Close}, 420.0f, 96.0f);
  Bind(cancel, "CancelBtn", OnLive(revive, [](RevivePanelScript& r) { r.CancelBtn(); }));
  root.SetActive(false);
  return revive;
}

// Offers extra time for a video, or a skip, and shows the coin total alone instead of the full
// totals row.
FreeTimeController& BuildExtraTimeScreen(Object& canvas) {
  Object& root = FullNode(canvas, "ExtraTime");
  auto& extra = root.AddComponent<FreeTimeController>();
  Object& card = OverlayCard(root, "TIME'S UP!", {940.0f, 660.0f}, kGold);
  Label(card, "Message", "Watch a short video for extra time, or skip.", kFontBody,
        At({0.5f, 0.0f}, {0.0f, 140.0f}, {860.0f, 60.0f}));
  Image& chip = Box(card, "Coins", At({0.5f, 0.0f}, {0.0f, 230.0f}, {360.0f, 80.0f}), kChip, 40.0f);
  chip.raycastTarget = false;
  IconImage(chip.gameObject(), "Icon", UiIcon::Coin, At({0.0f, 0.5f}, {18.0f, 0.0f}, {50.0f, 50.0f}), kGold);
  extra.totalcoinsText = &Label(chip.gameObject(), "Value", "0", 40.0f, At({1.0f, 0.5f}, {-24.0f, 0.0f}, {250.0f, 56.0f}),
                                TextAlign::MiddleRight, kText, true);

  Button& watch = WideButton(card, "WatchBtn", "WATCH VIDEO", 350.0f, {kPurple, 48.0f, UiIcon::Play}, 600.0f, 124.0f);
  Bind(watch, "WatchVideo", OnLive(extra, [](FreeTimeController& f) { f.WatchVideo(); }));
  // A second handler on the same button: one press calls both WatchVideo and RequestExtraTime, and
  // neither call is made from the other here.
  Bind(watch, "RequestExtraTime", OnLive(extra, [](FreeTimeController& f) { f.RequestExtraTime(); }));
  Button& skip = WideButton(card, "SkipBtn", "SKIP", 510.0f, {kGrey, 40.0f, UiIcon::Close}, 420.0f, 96.0f);
  Bind(skip, "SkipButton", OnLive(extra, [](FreeTimeController& f) { f.SkipButton(); }));
  root.SetActive(false);
  return extra;
}

}  // namespace skyramp
