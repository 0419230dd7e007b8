/*
 * Turns a completed rewarded view into whatever was asked for. ManageAllRewards tries the
 * free-coin or revive request, then the ten cars, then the gift; a step pays only when its request
 * is set and its lock is open, and it closes the lock before paying. A delayed call opens the lock
 * again. Vehicle, gift and revive requests are cleared during the payment, while a free-coin flag
 * is cleared by a delayed call of its own.
 */
#include "rewards/RewardManager.hpp"

#include <array>
#include <limits>

#include "garage/VehicleTuning.hpp"
#include "menus/IMenuController.hpp"
#include "platform/core/Engine.hpp"
#include "platform/core/Time.hpp"
#include "rewards/RewardHooks.hpp"
#include "state/DataCentre.hpp"

namespace skyramp {

namespace {

constexpr float kFreeCashReset = 1.0f;
constexpr float kFreeTimeReset = 1.0f;
constexpr float kSpeedReset = 0.1f;
constexpr float kOtherStatReset = 0.2f;
constexpr float kGiftReset = 0.1f;

// A counter step that stops at the largest 32-bit value.
void CountUp(int32_t& counter) {
  if (counter < std::numeric_limits<int32_t>::max()) ++counter;
}

// The request codes of the garage's rewarded upgrade buttons.
Stat StatOfRewardCode(int code) {
  switch (code) {
    case 1: return Stat::Speed;
    case 2: return Stat::Accel;
    case 3: return Stat::Hand;
    // ManageVehicle lets only codes 1 to 4 through, so this case stands for 4.
    default: return Stat::Nitro;
  }
}

}  // namespace

// One row of the offer table: member pointers to the lock and the flag, the counter to raise, and
// the two resets with the names they are scheduled under. This lets PayFreeCash serve all four
// offers without a branch for each.
struct RewardManager::FreeCashOffer {
  int32_t RewardManager::*lock;
  int32_t RewardManager::*flag;
  int32_t* counter;
  const char* resetLockName;
  void (RewardManager::*resetLock)();
  const char* resetFlagName;
  void (RewardManager::*resetFlag)();
};

// Lets callers reach a manager that has not registered itself yet. One that is already being
// destroyed is passed over, and the registry is asked again at the end, so the result can still be
// nullptr.
RewardManager* RewardManager::Instance() {
  if (RewardManager* r = Singleton<RewardManager>::Instance()) return r;
  if (!Engine::Exists()) return nullptr;
  RewardManager* found = Engine::Get().FindObjectOfType<RewardManager>();
  if (found && !found->gameObject().pendingDestroy()) found->SingletonAwake();
  return Singleton<RewardManager>::Instance();
}

void RewardManager::Awake() { SingletonAwake(); }

void RewardManager::ManageAllRewards() {
  ManageFreeCoinsReward();
  ManageVehicle01();
  ManageVehicle02();
  ManageVehicle03();
  ManageVehicle04();
  ManageVehicle05();
  ManageVehicle06();
  ManageVehicle07();
  ManageVehicle08();
  ManageVehicle09();
  ManageVehicle10();
  ManageGiftCoins();
}

void RewardManager::ManageFreeCoinsReward() {
  static const std::array<FreeCashOffer, 4> kOffers{{
      {&RewardManager::abFreeCash1, &RewardManager::is3000, &DataCentre::AdsIncrement2000, "ResetABFreeCash1",
       &RewardManager::ResetABFreeCash1, "ResetIS2000", &RewardManager::ResetIS2000},
      {&RewardManager::abFreeCash2, &RewardManager::is5000, &DataCentre::AdsIncrement5000, "ResetABFreeCash2",
       &RewardManager::ResetABFreeCash2, "ResetIS5000", &RewardManager::ResetIS5000},
      {&RewardManager::abFreeCash3, &RewardManager::is10000, &DataCentre::AdsIncrement15000, "ResetABFreeCash3",
       &RewardManager::ResetABFreeCash3, "ResetIS15000", &RewardManager::ResetIS15000},
      {&RewardManager::abFreeCash4, &RewardManager::is20000, &DataCentre::AdsIncrement50000, "ResetABFreeCash4",
       &RewardManager::ResetABFreeCash4, "ResetIS50000", &RewardManager::ResetIS50000},
  }};
  // Offers 1 to 4 use rows 0 to 3. A value of 0, as left by a revive, pays nothing.
  switch (RewardType) {
    case 1:
    case 2:
    case 3:
    case 4: PayFreeCash(kOffers[static_cast<std::size_t>(RewardType - 1)]); break;
    case 5: PayRevive(false); break;
    case 6: PayRevive(true); break;
    default: break;
  }
}

void RewardManager::PayFreeCash(const FreeCashOffer& offer) {
  // RewardType keeps its value after a free-coin payment, so the flag is what stops a later view
  // from counting again. For the first second the closed lock holds off a repeat; after that the
  // flag is back at 0 until the next request.
  if (this->*offer.lock != 0 || this->*offer.flag != 1) return;
  this->*offer.lock = 1;
  CountUp(*offer.counter);
  DataCentre::Save();
  Invoke(offer.resetLockName, kFreeCashReset, [this, fn = offer.resetLock] { (this->*fn)(); });
  Invoke(offer.resetFlagName, kFreeCashReset, [this, fn = offer.resetFlag] { (this->*fn)(); });
}

void RewardManager::PayRevive(bool extraTime) {
  if (abFreeTime != 0) return;
  abFreeTime = 1;
  // Game time has to run before the reset is scheduled: at a time scale of 0 the delayed call
  // would not come due and abFreeTime would stay closed.
  Time::SetTimeScale(1.0f);
  // Calling an empty std::function throws, so the hook is tested before use; without a screen the
  // request is still used up.
  IMenuController* panel = RewardHooks::revivePanel ? RewardHooks::revivePanel() : nullptr;
  if (!extraTime) {
    if (panel) panel->SwitchPreviousMenu();
    // Set once more after the menu switch, so that time runs at normal speed whatever the switch
    // did to the scale.
    Time::SetTimeScale(1.0f);
  } else if (panel && RewardHooks::afterRewardTimeup) {
    RewardHooks::afterRewardTimeup(*panel);
  }
  RewardType = 0;
  Invoke("ResetABFreeTime", kFreeTimeReset, [this] { ResetABFreeTime(); });
}

// Cars count from 0, one below the number in the field's name: RewardTypeVehicle_10 is car 9.
void RewardManager::ManageVehicle01() { ManageVehicle(RewardTypeVehicle_01, 0); }
void RewardManager::ManageVehicle02() { ManageVehicle(RewardTypeVehicle_02, 1); }
void RewardManager::ManageVehicle03() { ManageVehicle(RewardTypeVehicle_03, 2); }
void RewardManager::ManageVehicle04() { ManageVehicle(RewardTypeVehicle_04, 3); }
void RewardManager::ManageVehicle05() { ManageVehicle(RewardTypeVehicle_05, 4); }
void RewardManager::ManageVehicle06() { ManageVehicle(RewardTypeVehicle_06, 5); }
void RewardManager::ManageVehicle07() { ManageVehicle(RewardTypeVehicle_07, 6); }
void RewardManager::ManageVehicle08() { ManageVehicle(RewardTypeVehicle_08, 7); }
void RewardManager::ManageVehicle09() { ManageVehicle(RewardTypeVehicle_09, 8); }
void RewardManager::ManageVehicle10() { ManageVehicle(RewardTypeVehicle_10, 9); }

// The upgrade goes to the car whose field holds the request, not to the car
// the garage happens to show when the ad completes: the player may have
// browsed on while the ad ran.
void RewardManager::ManageVehicle(int32_t& request, int car) {
  // The ten cars share abRewardTypeVehicle, so one pass upgrades at most one car. A request on a
  // second car stays set and waits for a view that completes after the lock has reopened.
  if (request < 1 || request > 4 || abRewardTypeVehicle != 1) return;
  // Copied first because request refers to the field itself, which is zeroed below while the code
  // is still needed for the stat and the delay.
  const int statCode = request;
  abRewardTypeVehicle = 2;
  request = 0;
  // Below level 4: bar + step, level + 1; at level 4 nothing changes.
  tuning::ApplyUpgrade(StatOfRewardCode(statCode), car, /*paidWithCoins=*/false);
  // Not saved here: the garage's next save writes it.
  Invoke("ResetRewardTypeVehicle", statCode == 1 ? kSpeedReset : kOtherStatReset, [this] { ResetRewardTypeVehicle(); });
}

void RewardManager::ManageGiftCoins() {
  // A second call straight after a payment finds the request already 0 and the lock at 2, so the
  // 500 coins are added once.
  if (RewardType_Gift != 1 || abRewardTypeGiftCoins != 1) return;
  abRewardTypeGiftCoins = 2;
  RewardType_Gift = 0;
  DataCentre::AddCoins(kGiftCoins);  // stops at the largest 32-bit value
  Invoke("ResetRewardTypeGiftCoins", kGiftReset, [this] { ResetRewardTypeGiftCoins(); });
}

}  // namespace skyramp
