/*
 * Runs the daily reward screen from one number, the seconds left in daySeconds1. Awake loads the
 * saved data and, unless the first reward is still waiting, takes off the time since the stored
 * claim. Update then lowers the rest each frame through Timer1 and redraws the totals, the digits
 * and the controls. GetDailyReward stores a new claim moment, pays a random table entry and starts
 * the count again.
 */
#include "rewards/DailyRewardController.hpp"

#include <string>

#include "garage/SceneRefs.hpp"
#include "platform/core/Engine.hpp"
#include "platform/core/Log.hpp"
#include "platform/core/Random.hpp"
#include "platform/core/Time.hpp"
#include "platform/device/GameConfig.hpp"
#include "platform/ui/Text.hpp"
#include "rewards/DailyRewardClock.hpp"
#include "state/DataCentre.hpp"

namespace skyramp {

namespace {

using DC = DataCentre;
using refs::Show;

using refs::SetText;

}  // namespace

bool DailyRewardController::KeyboardClaimEnabled() { return GameConfig::Active().developerKeys; }

void DailyRewardController::Awake() {
  DC::Load();
  if (DC::FirstTimeReward) return;
  OnGameStartTime1();
  log::Debug("Total Sec {}", difference);
}

void DailyRewardController::OnGameStartTime1() {
  currentDate = LocalClock::Now();
  const auto claimed = daily::FromStoredText(DC::LastDateAd1);
  if (!claimed) {
    log::Warn("daily reward: the stored claim moment is not readable; counting a full day");
    return;
  }
  difference = daily::SecondsBetween(currentDate, *claimed);
  // A claim made 30 hours ago gives 86400 - 108000 = -21600, which the next Step turns into 0, so
  // the reward shows as available.
  daySeconds1 -= static_cast<float>(difference);
}

void DailyRewardController::Update() {
  SetText(TotalCoinsText, std::to_string(DC::Coins));
  SetText(TotalScoreText, std::to_string(DC::Score));
  if (DC::FirstTimeReward) {
    for (const auto* label : {&RewardHoursText, &RewardMintsText, &RewardSecondText}) SetText(*label, "00");
    Show(EnabledGetReward, true);
    Show(DisabledGetReward, false);
    Show(RewardEnabled, true);
  } else {
    // Comes before the labels because it refreshes hours, min and sec. The count stands still
    // while the first reward waits, since that branch does not call it.
    Timer1();
    SetText(RewardHoursText, std::to_string(hours));
    SetText(RewardMintsText, std::to_string(min));
    SetText(RewardSecondText, std::to_string(sec));
  }
  if (KeyboardClaimEnabled() && Engine::Get().input().GetKeyDown(Key::L)) GetDailyReward();
}

void DailyRewardController::Timer1() {
  daySeconds1 = daily::Step(daySeconds1, Time::deltaTime());
  const daily::Countdown c = daily::Split(daySeconds1);
  hours = c.hours;
  min = c.minutes;
  sec = c.seconds;
  ShowLook(c.available);
}

void DailyRewardController::ShowLook(bool available) {
  Show(RewardEnabled, available);
  Show(RewardDisabled, !available);
  Show(DisabledGetReward, !available);
  Show(EnabledGetReward, available);
}

void DailyRewardController::GetDailyReward() {
  DC::LastDateAd1.clear();
  DC::LastDateAd1 = daily::ToStoredText(LocalClock::Now());
  DC::Save();
  const auto& table = DC::DailyRewardArray;
  // The index is used unchecked, so the table needs at least one entry and Range has to leave out
  // its upper bound.
  const int index = Random::Range(0, static_cast<int>(table.size()));
  const int32_t amount = table[static_cast<std::size_t>(index)];
  DC::AddCoins(amount);
  DC::FirstTimeReward = false;
  DC::Save();
  log::Debug("Daily Reward Cash {}", amount);
  SetText(RewardText, "$" + std::to_string(amount));
  Show(RewardPopup, true);
  // The full day must be put back first, because OnGameStartTime1 subtracts from whatever the
  // field holds. It reads the moment stored above, so almost nothing comes off and about 86400
  // seconds remain.
  daySeconds1 = daily::kDaySeconds;
  OnGameStartTime1();
}

void DailyRewardController::RewardPopUpClose() { Show(RewardPopup, false); }

}  // namespace skyramp
