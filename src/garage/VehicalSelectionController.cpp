/*
 * Runs the garage: browsing cars, buying them, upgrading them and starting the drive. DataCentre
 * holds the shared state; CurrentVehicleinSelection is the car on show, while SelectedVehicle is
 * the stored choice that the garage opens on. Actions change that state, refresh the affected
 * buttons and then save. Coin purchases are settled here, whereas video rewards are only requested
 * by setting a field on the reward manager before the video is shown. The stat bars are reset when
 * a car appears and grow in Update.
 */
#include "garage/VehicalSelectionController.hpp"

#include <algorithm>
#include <string>

#include "garage/AllVehicles.hpp"
#include "garage/SceneRefs.hpp"
#include "menus/AudioManager.hpp"
#include "menus/MenuManager.hpp"
#include "platform/core/Engine.hpp"
#include "platform/core/Log.hpp"
#include "platform/ui/Image.hpp"
#include "platform/ui/Text.hpp"
#include "rewards/AdManager.hpp"
#include "rewards/RewardManager.hpp"
#include "services/GameServicesManager.hpp"
#include "state/DataCentre.hpp"

namespace skyramp {

namespace {

using DC = DataCentre;
using refs::Show;

using refs::SetText;

// Indexes the table without a check, so callers must have passed the car through tuning::IsCar
// first.
float& BarValue(Stat stat, int car) { return (*tuning::TablesOf(stat).bar)[static_cast<std::size_t>(car)]; }

// The reward manager's request field for a car: RewardTypeVehicle_01 is car 0.
int32_t* VehicleRequest(RewardManager& rm, int car) {
  switch (car) {
    case 0: return &rm.RewardTypeVehicle_01;
    case 1: return &rm.RewardTypeVehicle_02;
    case 2: return &rm.RewardTypeVehicle_03;
    case 3: return &rm.RewardTypeVehicle_04;
    case 4: return &rm.RewardTypeVehicle_05;
    case 5: return &rm.RewardTypeVehicle_06;
    case 6: return &rm.RewardTypeVehicle_07;
    case 7: return &rm.RewardTypeVehicle_08;
    case 8: return &rm.RewardTypeVehicle_09;
    case 9: return &rm.RewardTypeVehicle_10;
    // The caller tests for null and then leaves the request fields untouched.
    default: return nullptr;
  }
}

void ShowRewardedVideo() {
  if (AdManager* ads = AdManager::Instance()) ads->ShowSequence(AdManager::kRewardedVideo);
}

void GarageBanners() {
  if (AdManager* ads = AdManager::Instance()) {
    if (ads->ShowAdsForTimeCheck()) ads->ShowBanner();
    ads->HideBanner02();
    ads->HideRectangleBanner();
  }
}

// A save may name a car the garage cannot show; it then opens on car 0.
int ShowableCar(int car) {
  if (car >= 0 && car < tuning::kBrowsableCars) return car;
  log::Warn("garage: car {} cannot be shown, showing car 0", car);
  return 0;
}

}  // namespace

const char* VehicalSelectionController::SceneForEnvironment(int envId) {
  switch (envId) {
    case 1: return "GamePlay01";
    case 2: return "GamePlay02";
    case 3: return "FreeRoam";
    // PlayButtonFunction takes the empty name to mean that there is nothing to load.
    default: return "";
  }
}

int VehicalSelectionController::BrowseStep(int car, int delta) {
  constexpr int n = tuning::kBrowsableCars;
  // Clamping first brings an index from outside the browsable range back to its nearest end before
  // stepping.
  const int from = std::clamp(car, 0, n - 1);
  // In C++ the remainder of a negative number is negative, so n is added before the second
  // remainder. From car 0, a step of -1 gives -1, then n - 1, the last car.
  return ((from + delta) % n + n) % n;
}

// ---- opening and closing ----

void VehicalSelectionController::OnEnable() {
  // Loading comes first, because the car to open on and the tutorial and button states below are
  // read from the loaded data.
  DC::Load();
  DC::CurrentVehicleinSelection = ShowableCar(DC::SelectedVehicle);
  if (Object* front = Engine::Get().FindWithTag("Front")) Upper_loadingImage = front->child(0);
  if (DC::TutorialState == 3) Show(Tutorial_SpeedUpgrade, true);
  refs::ShowAll(BuyVehicleButtons, false);

  if (!allvehicleScript) allvehicleScript = Engine::Get().FindObjectOfType<AllVehicles>(true);
  if (const AllVehicles* all = allvehicleScript.get()) {
    // Copies only as many models as both lists have room for; further slots keep what they already
    // hold.
    const std::size_t n = std::min(_allVehicals.size(), all->allVehicles.size());
    for (std::size_t i = 0; i < n; ++i) _allVehicals[i] = all->allVehicles[i];
  }

  const int car = DC::CurrentVehicleinSelection;
  ShowCarOnly(car);
  ResetBars(car);
  // Reads CurrentVehicleinSelection itself, so that must be set before this call, here and in
  // Browse.
  LayOutPriceAndButtons();
  DC::Save();
  Show(PlayButton, !DC::garage_btn);
  GarageBanners();

  // The setters run at most once per controller, and only while the saved flag asks for them. The
  // HAND setter has to stay last: it clears the flag and saves.
  if (!firstOpeningDone_) {
    firstOpeningDone_ = true;
    if (DC::Upgrade_Level_Increment) {
      upgrade_ACCEL_SETTER_START();
      upgrade_SPPED_SETTER_START();
      upgrade_NITRO_SETTER_START();
      upgrade_HAND_SETTER_START();
    }
  }
}

void VehicalSelectionController::OnDisable() {
  ResetBars(DC::CurrentVehicleinSelection);
  // The object holding the models is kept across scene loads, so the cars are hidden explicitly
  // when the garage closes.
  refs::ShowAll(_allVehicals, false);
  refs::ShowAll(Properties, false);
}

void VehicalSelectionController::Update() {
  SetText(TotalCoinsText, std::to_string(DC::Coins));
  SetText(TotalScoreText, std::to_string(DC::Score));
  SetText(TotalStarText, std::to_string(DC::TotalStars));
  GrowBars(DC::CurrentVehicleinSelection);
}

void VehicalSelectionController::ShowCarOnly(int car) {
  refs::ShowAll(_allVehicals, false);
  refs::ShowAll(Properties, false);
  // At returns null for an index without an entry, and Show ignores null, so a missing model or
  // panel simply stays blank.
  Show(refs::At(_allVehicals, car), true);
  Show(refs::At(Properties, car), true);
}

// Empties just this car's four bars, so that GrowBars fills them again from zero.
void VehicalSelectionController::ResetBars(int car) {
  for (const auto* bars : {&speedFillBar, &accelFillBar, &nitroFillBar, &handFillBar})
    if (Image* bar = refs::At(*bars, car)) bar->fillAmount = 0.0f;
}

void VehicalSelectionController::GrowBars(int car) {
  if (!tuning::IsCar(car)) return;
  const std::pair<const std::vector<Ref<Image>>*, Stat> order[] = {
      {&speedFillBar, Stat::Speed}, {&nitroFillBar, Stat::Nitro}, {&accelFillBar, Stat::Accel}, {&handFillBar, Stat::Hand}};
  // Adds a fixed amount per frame, not scaled by time, so the fill speed follows the frame rate.
  // Since the test is <=, a bar sitting exactly on its value still takes one more step and comes
  // to rest just above it, capped at 1.
  for (const auto& [bars, stat] : order) {
    Image* bar = refs::At(*bars, car);
    if (bar && bar->fillAmount <= BarValue(stat, car))
      bar->fillAmount = std::clamp(bar->fillAmount + kBarGrowthPerFrame, 0.0f, 1.0f);
  }
}

// Switches between two layouts. An owned car gets its upgrade buttons and no price; a locked one
// gets the buy button, lock and price, and no play button.
void VehicalSelectionController::LayOutPriceAndButtons() {
  const int car = DC::CurrentVehicleinSelection;
  if (!tuning::IsCar(car)) return;
  const bool owned = DC::VehicleUnlocked[static_cast<std::size_t>(car)];
  Object* buy = refs::At(BuyVehicleButtons, car);
  Show(buy, !owned);
  Show(Lock, !owned);
  Show(PriceObject, !owned);
  Show(refs::At(upgrade_Buttons, car), owned);
  if (owned) {
    // The play button stays hidden while garage_btn is set, even for an owned car.
    Show(PlayButton, !DC::garage_btn);
    SetText(price_Lockedvehical_txt, "");
    return;
  }
  const std::string price = std::to_string(DC::VehiclePrice[static_cast<std::size_t>(car)]);
  SetText(price_Lockedvehical_txt, price);
  // The buy button carries its own price label as its first child, if it has one.
  if (buy && buy->child(0)) {
    if (Text* t = buy->child(0)->GetComponent<Text>()) t->text = price;
  }
  Show(PlayButton, false);
}

// ---- browsing ----

void VehicalSelectionController::Browse(int delta) {
  AudioManager::Play("Click");
  DC::CurrentVehicleinSelection = BrowseStep(DC::CurrentVehicleinSelection, delta);
  // LayOutPriceAndButtons touches only the current car's buy button, so the previous car's must be
  // hidden here or it would stay on screen.
  refs::ShowAll(BuyVehicleButtons, false);
  ShowCarOnly(DC::CurrentVehicleinSelection);
  AudioManager::Play("Click2");
  LayOutPriceAndButtons();
  ResetBars(DC::CurrentVehicleinSelection);
}

void VehicalSelectionController::NextVehicle() { Browse(+1); }
void VehicalSelectionController::PreviousVehicle() { Browse(-1); }

// ---- buying ----

void VehicalSelectionController::OpenFreeCoinsFor(int car) {
  Show(freeCoinsController, true);
  // Storing the car as selected makes the garage open on it again next time. The callers do the
  // saving.
  DC::SelectedVehicle = car;
}

void VehicalSelectionController::BuyVehical(int VehicleId) {
  if (!tuning::IsCar(VehicleId)) {
    log::Warn("garage: no car {} to buy", VehicleId);
    return;
  }
  // Only decides which panel to open; no coins move until YesBuyVehicle. A balance equal to the
  // price is enough.
  if (DC::Coins < DC::VehiclePrice[static_cast<std::size_t>(VehicleId)]) {
    OpenFreeCoinsFor(DC::CurrentVehicleinSelection);
    DC::Save();
  } else {
    AudioManager::Play("Click");
    Show(BuyPopUp_BuyVehicle, true);
  }
  AudioManager::Play("Click");
}

void VehicalSelectionController::YesBuyVehicle() {
  AudioManager::Play("Click");
  const int car = DC::CurrentVehicleinSelection;
  if (!tuning::IsCar(car)) return;
  const auto i = static_cast<std::size_t>(car);
  const int32_t price = DC::VehiclePrice[i];
  // With a price of 500, a balance of 499 stops here and one of 500 goes through, leaving 0.
  if (DC::Coins < price) return;  // the balance fell since the popup opened
  // The charge and the unlock are changed together and written by the single save below, so a save
  // does not hold one without the other.
  DC::Coins -= price;
  DC::VehicleUnlocked[i] = true;
  Show(refs::At(BuyVehicleButtons, car), false);
  Show(PlayButton, !DC::garage_btn);
  UnlockPurchaseAchievement(car);
  Show(refs::At(upgrade_Buttons, car), true);
  Show(Lock, false);
  Show(PriceObject, false);
  SetText(price_Lockedvehical_txt, "");
  DC::Save();
  Show(BuyPopUp_BuyVehicle, false);
}

void VehicalSelectionController::UnlockPurchaseAchievement(int car) {
  GameServicesManager* gs = GameServicesManager::Instance();
  if (!gs) return;
  // Car indices count from 0, so these are the fourth, eighth and tenth cars.
  switch (car) {
    case 3: gs->UnlockAchievment06(); break;
    case 7: gs->UnlockAchievment07(); break;
    case 9: gs->UnlockAchievment08(); break;
    default: break;
  }
}

void VehicalSelectionController::NoBuyVehicle() {
  AudioManager::Play("Click");
  Show(BuyPopUp_BuyVehicle, false);
}

void VehicalSelectionController::OkayDontHaveEnoughCoins() {
  AudioManager::Play("Click");
  Show(NotEnoughCoinsPopUp, false);
}

// ---- leaving ----

void VehicalSelectionController::Back_BtnFromGrage() {
  // Clearing the flag lets the play button show again for owned cars at the next layout.
  DC::garage_btn = false;
  AudioManager::Play("Click");
}

void VehicalSelectionController::PlayButtonFunction() {
  AudioManager::Play("Click");
  // Browsing alone does not change the stored choice; it is set and saved here, before the scene
  // load is requested.
  DC::SelectedVehicle = DC::CurrentVehicleinSelection;
  DC::Save();
  if (GameServicesManager* gs = GameServicesManager::Instance()) gs->UnlockAchievment04();
  Show(Upper_loadingImage, true);
  const std::string scene = SceneForEnvironment(DC::EnvID);
  if (scene.empty()) {
    log::Warn("garage: no scene for environment {}", DC::EnvID);
    return;
  }
  if (MenuManager* mm = MenuManager::Instance()) mm->LoadScene(scene);
}

void VehicalSelectionController::Gift_Coins() {
  // The request is set before the video starts; no coins are added here.
  if (RewardManager* rm = RewardManager::Instance()) rm->RewardType_Gift = 1;
  ShowRewardedVideo();
}

void VehicalSelectionController::Tutorial_UpgradeHanding() {
  // Acts only in step 3 and moves on to step 4, so repeated calls do nothing.
  if (DC::TutorialState != 3) return;
  Show(Tutorial_HandUpgrade, true);
  DC::TutorialState = 4;
  DC::Save();
}

// ---- upgrades ----

void VehicalSelectionController::CoinUpgrade(Stat stat) {
  AudioManager::Play("Click");
  const int car = DC::CurrentVehicleinSelection;
  // Too few coins leads to the free-coins panel and leaves the stat alone; a balance equal to the
  // cost is enough.
  if (DC::Coins < tuning::kUpgradeCost) {
    OpenFreeCoinsFor(car);
  } else if (tuning::ApplyUpgrade(stat, car, /*paidWithCoins=*/true)) {
    // A stat at the top level is neither charged nor congratulated.
    DC::Coins -= tuning::kUpgradeCost;
    Show(Congratulation_Panel, true);
    // Step 3 only loses its hint here; Tutorial_UpgradeHanding makes the move to step 4. A
    // handling upgrade in step 4 ends at step 5, which the save below stores.
    if (stat == Stat::Speed && DC::TutorialState == 3) Show(Tutorial_SpeedUpgrade, false);
    if (stat == Stat::Hand && DC::TutorialState == 4) {
      Show(Tutorial_HandUpgrade, false);
      DC::TutorialState = 5;
    }
  }
  DC::Save();
}

void VehicalSelectionController::Speed_Upgrade(Object*) { CoinUpgrade(Stat::Speed); }
void VehicalSelectionController::Accel_Upgrade(Object*) { CoinUpgrade(Stat::Accel); }
void VehicalSelectionController::Nitro_Upgrade(Object*) { CoinUpgrade(Stat::Nitro); }
void VehicalSelectionController::Handling_Upgrade(Object*) { CoinUpgrade(Stat::Hand); }

void VehicalSelectionController::RewardedUpgrade(int rewardCode) {
  AudioManager::Play("Click");
  const int car = DC::CurrentVehicleinSelection;
  if (!tuning::IsCar(car)) return;
  // The code goes into the field of the car on show, so the request names both the car and the
  // upgrade. Neither coins nor stats change here.
  if (RewardManager* rm = RewardManager::Instance())
    if (int32_t* field = VehicleRequest(*rm, car)) *field = rewardCode;
  ShowRewardedVideo();
}

// The numbers are stored as they are in the request field, so they must agree with what reads it.
// Note that handling is 3 and nitro 4.
void VehicalSelectionController::Speed_AD() { RewardedUpgrade(1); }
void VehicalSelectionController::Accel_AD() { RewardedUpgrade(2); }
void VehicalSelectionController::Hand_AD() { RewardedUpgrade(3); }
void VehicalSelectionController::Nitro_AD() { RewardedUpgrade(4); }

void VehicalSelectionController::upgrade_ACCEL_SETTER_START() { tuning::DeriveSteps(Stat::Accel); }
void VehicalSelectionController::upgrade_SPPED_SETTER_START() { tuning::DeriveSteps(Stat::Speed); }
void VehicalSelectionController::upgrade_NITRO_SETTER_START() { tuning::DeriveSteps(Stat::Nitro); }
void VehicalSelectionController::upgrade_HAND_SETTER_START() {
  tuning::DeriveSteps(Stat::Hand);
  // Clearing and saving the flag keeps later openings from deriving the steps again, which is why
  // this setter closes the sequence.
  DC::Upgrade_Level_Increment = false;
  DC::Save();
}

}  // namespace skyramp
