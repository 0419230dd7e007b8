#pragma once
// The garage: browse cars 0..8, buy a locked one with coins, upgrade the car
// on show for coins or a rewarded video, take a coin gift, and Play, which
// loads the scene of the chosen environment. Opened from the level screen on
// the way into a level, or from the main menu's garage button for browsing
// only (DataCentre::garage_btn; Play is hidden then).
//
// The car on show is DataCentre::CurrentVehicleinSelection; every opening
// starts again from SelectedVehicle, which only Play and the coin-shortage
// paths change.
#include <vector>

#include "garage/VehicleTuning.hpp"
#include "menus/IMenuController.hpp"

namespace skyramp {

class AllVehicles;
class Image;
class Object;
class Text;

class VehicalSelectionController : public IMenuController {
 public:
  // Per car, in car index order.
  std::vector<Ref<Object>> _allVehicals;
  std::vector<Ref<Object>> Properties;
  std::vector<Ref<Object>> upgrade_Buttons;
  std::vector<Ref<Object>> BuyVehicleButtons;  // first child holds the price text
  std::vector<Ref<Image>> speedFillBar, accelFillBar, nitroFillBar, handFillBar;

  Ref<Object> PlayButton, Lock, PriceObject;
  Ref<Text> price_Lockedvehical_txt;
  Ref<Text> TotalCoinsText, TotalScoreText, TotalStarText;
  Ref<Object> BuyPopUp_BuyVehicle, NotEnoughCoinsPopUp, freeCoinsController, Congratulation_Panel;
  Ref<Object> Tutorial_SpeedUpgrade, Tutorial_HandUpgrade;
  Ref<AllVehicles> allvehicleScript;
  Ref<Object> Upper_loadingImage;  // found at each opening: first child of the object tagged "Front"

  // Bar fill added per frame while a bar is below its value.
  static constexpr float kBarGrowthPerFrame = 0.02f;

  // Browse, buy, play.
  void NextVehicle();
  void PreviousVehicle();
  void BuyVehical(int VehicleId);
  void YesBuyVehicle();
  void NoBuyVehicle();
  void OkayDontHaveEnoughCoins();
  void Back_BtnFromGrage();
  void PlayButtonFunction();
  void Gift_Coins();
  void Tutorial_UpgradeHanding();

  // Coin upgrades (the pressed button is not read).
  void Speed_Upgrade(Object* button = nullptr);
  void Accel_Upgrade(Object* button = nullptr);
  void Nitro_Upgrade(Object* button = nullptr);
  void Handling_Upgrade(Object* button = nullptr);
  // Rewarded upgrades: a request on the reward manager, then a rewarded video.
  void Speed_AD();
  void Accel_AD();
  void Hand_AD();
  void Nitro_AD();

  // One-time derivation of the bar steps, in this order at the first opening.
  void upgrade_ACCEL_SETTER_START();
  void upgrade_SPPED_SETTER_START();
  void upgrade_NITRO_SETTER_START();
  void upgrade_HAND_SETTER_START();

  // The scene that Play loads for an environment; empty for an unknown one.
  static const char* SceneForEnvironment(int envId);
  // Browsing steps within 0..8, wrapping at both ends.
  static int BrowseStep(int car, int delta);

 protected:
  void OnEnable() override;
  void OnDisable() override;
  // Own per-frame work: the back key does nothing here.
  void Update() override;

 private:
  void ShowCarOnly(int car);
  void LayOutPriceAndButtons();
  void ResetBars(int car);
  void GrowBars(int car);
  void Browse(int delta);
  void CoinUpgrade(Stat stat);
  void RewardedUpgrade(int rewardCode);
  void OpenFreeCoinsFor(int car);
  void UnlockPurchaseAchievement(int car);

  bool firstOpeningDone_ = false;
};

}  // namespace skyramp
