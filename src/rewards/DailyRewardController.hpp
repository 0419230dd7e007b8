#pragma once
// The daily reward screen: once every 24 hours a coin reward drawn from
// DataCentre::DailyRewardArray. Shows the countdown to the next claim, the
// available or unavailable look of its controls, and a popup with the amount
// after a claim. The first claim of an install is available at once.
//
// The remaining time is worked out from the stored claim moment when the
// screen is first shown and right after a claim; in between it counts down
// only while the screen is shown.
#include <cstdint>

#include "menus/IMenuController.hpp"
#include "platform/device/LocalClock.hpp"

namespace skyramp {

class Object;
class Text;

class DailyRewardController : public IMenuController {
 public:
  Ref<Text> RewardHoursText, RewardMintsText, RewardSecondText;
  Ref<Object> RewardEnabled, RewardDisabled, EnabledGetReward, DisabledGetReward;
  Ref<Text> RewardText;
  Ref<Object> RewardPopup;
  Ref<Text> TotalCoinsText, TotalScoreText;

  float daySeconds1 = 86400.0f;
  LocalDateTime currentDate;
  int64_t difference = 0;  // seconds
  int32_t hours = 0, min = 0, sec = 0;

  // Claims the reward; the screen offers it only while it is available.
  void GetDailyReward();
  void RewardPopUpClose();
  void OnGameStartTime1();
  void Timer1();

  // The keyboard claim (L) is a developer aid: it works only when the
  // configuration enables developer keys.
  static bool KeyboardClaimEnabled();

 protected:
  void Awake() override;
  // Own per-frame work: the back key does nothing here.
  void Update() override;

 private:
  void ShowLook(bool available);
};

}  // namespace skyramp
