/*
 * Builds the popup that counts down to a daily gift and lets the player claim it. The controller
 * sits on the popup's root, and the labels and buttons it works with are created here and stored
 * in its fields; nothing here decides whether the gift is ready. Looks that exclude each other
 * share one place, and the claim and collect buttons call back into the controller. The screen is
 * returned hidden, with the controller also published in the links.
 */
#include "content/screens/DailyRewardScreen.hpp"

#include "content/screens/ScreenLinks.hpp"
#include "content/screens/UiStyle.hpp"
#include "platform/core/Object.hpp"
#include "platform/ui/Button.hpp"
#include "rewards/DailyRewardController.hpp"

namespace skyramp {

namespace {
using namespace style;
constexpr glm::vec2 kDailyCardSize{1100.0f, 780.0f};
}  // namespace

DailyRewardController& BuildDailyRewardScreen(Object& canvas, ScreenLinks& links) {
  Object& card = MakePopup(canvas, "DailyReward", "DAILY REWARD", kDailyCardSize);
  // MakePopup gives back the card, whose parent is the whole popup. The controller goes on that
  // parent, so hiding it hides the card and the collect popup alike.
  Object& root = *card.parent();
  auto& daily = root.AddComponent<DailyRewardController>();
  links.daily.Set(&daily);

  // Balances in the title band.
  const struct {
    const char* name;
    UiIcon icon;
    float x;
    Ref<Text> DailyRewardController::*field;
  } totals[] = {{"Coins", UiIcon::Coin, 36.0f, &DailyRewardController::TotalCoinsText},
                {"Score", UiIcon::Count, kDailyCardSize.x - 256.0f, &DailyRewardController::TotalScoreText}};
  // Pointers to members let one loop fill different controller fields; daily.*tot.field reads as
  // daily.*(tot.field).
  for (const auto& tot : totals) daily.*tot.field = &MakeBandTotal(card, tot.name, tot.icon, tot.x);

  // Fills the same rectangle as RewardDisabled, so only one of the two should be active at a time.
  daily.RewardEnabled = &Label(card, "RewardEnabled", "Your reward is ready!", 52.0f,
                               At({0.5f, 0.0f}, {0.0f, 150.0f}, {900.0f, 80.0f}), TextAlign::MiddleCenter, kGreen, true)
                             .gameObject();
  daily.RewardDisabled = &Label(card, "RewardDisabled", "Next reward in", 52.0f,
                                At({0.5f, 0.0f}, {0.0f, 150.0f}, {900.0f, 80.0f}), TextAlign::MiddleCenter, kText, true)
                              .gameObject();

  // Hours : minutes : seconds, each over its caption.
  Object& clock = Node(card, "Countdown", At({0.5f, 0.0f}, {0.0f, 260.0f}, {780.0f, 200.0f}));
  const struct {
    const char* name;
    const char* caption;
    float x;
    Ref<Text> DailyRewardController::*field;
  } parts[] = {{"RewardHoursText", "HOURS", -260.0f, &DailyRewardController::RewardHoursText},
               {"RewardMintsText", "MINUTES", 0.0f, &DailyRewardController::RewardMintsText},
               {"RewardSecondText", "SECONDS", 260.0f, &DailyRewardController::RewardSecondText}};
  for (const auto& p : parts) {
    Object& cell = Box(clock, std::string(p.name) + "Cell", Centre({220.0f, 180.0f}, {p.x, 0.0f}), kCardLight,
                       kRadius)
                       .gameObject();
    daily.*p.field = &Label(cell, p.name, "00", 84.0f, At({0.5f, 0.0f}, {0.0f, 14.0f}, {200.0f, 110.0f}),
                            TextAlign::MiddleCenter, kGold, true);
    Label(cell, "Caption", p.caption, 24.0f, At({0.5f, 1.0f}, {0.0f, -14.0f}, {200.0f, 36.0f}),
          TextAlign::MiddleCenter, kTextDim, true);
  }
  // The cells are 220 wide and 260 apart, which leaves gaps of 40 centred at -130 and 130, just
  // the width of a colon's box.
  Label(clock, "Colon1", ":", 84.0f, Centre({40.0f, 110.0f}, {-130.0f, -20.0f}), TextAlign::MiddleCenter, kTextDim, true);
  Label(clock, "Colon2", ":", 84.0f, Centre({40.0f, 110.0f}, {130.0f, -20.0f}), TextAlign::MiddleCenter, kTextDim, true);

  // Plain text: the range isn't read from the controller, so a change of payout there needs a
  // change here.
  Label(card, "Explain", "A gift of 1000 to 2000 coins, once a day", kFontSmall,
        At({0.5f, 0.0f}, {0.0f, 500.0f}, {900.0f, 44.0f}), TextAlign::MiddleCenter, kTextDim);

  Button& claim = MakeButton(card, "EnabledGetReward", "CLAIM", At({0.5f, 1.0f}, {-200.0f, -50.0f}, {360.0f, 116.0f}),
                             {kGreen, 52.0f, UiIcon::Coin});
  Bind(claim, "GetDailyReward", OnLive(daily, [](DailyRewardController& d) { d.GetDailyReward(); }));
  daily.EnabledGetReward = &claim.gameObject();
  // A twin in the claim button's exact place. It gets no Bind here, so the claim handler stays on
  // the working button alone.
  daily.DisabledGetReward = &MakeDisabledButton(card, "DisabledGetReward", "CLAIM",
                                                At({0.5f, 1.0f}, {-200.0f, -50.0f}, {360.0f, 116.0f}),
                                                {kGreen, 52.0f, UiIcon::Coin})
                                 .gameObject();
  // The first frame sets the looks; until then only the available one shows.
  daily.DisabledGetReward->SetActive(false);
  daily.RewardDisabled->SetActive(false);

  Button& close = MakeButton(card, "Close", "BACK", At({0.5f, 1.0f}, {200.0f, -50.0f}, {360.0f, 116.0f}), {kBlue});
  BindSwitchPrevious(close, daily);

  Object& popCard = MakePopup(root, "RewardPopup", "YOU GOT", {820.0f, 460.0f});
  daily.RewardText = &Label(popCard, "RewardText", "$0", 110.0f, At({0.5f, 0.0f}, {0.0f, 140.0f}, {600.0f, 130.0f}),
                            TextAlign::MiddleCenter, kGold, true);
  Button& ok = MakeButton(popCard, "Collect", "COLLECT", At({0.5f, 1.0f}, {0.0f, -44.0f}, {340.0f, 104.0f}), {kGreen});
  Bind(ok, "RewardPopUpClose", OnLive(daily, [](DailyRewardController& d) { d.RewardPopUpClose(); }));
  daily.RewardPopup = popCard.parent();
  // Hidden on its own, apart from the root, so that opening the screen doesn't open this popup
  // too.
  popCard.parent()->SetActive(false);

  root.SetActive(false);
  return daily;
}

}  // namespace skyramp
