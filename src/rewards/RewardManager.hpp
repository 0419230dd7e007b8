#pragma once
// Every rewarded video pays through here. A screen writes a pending request
// into one of the request fields, then asks for a rewarded ad; each completed
// view (on either network) calls ManageAllRewards, which pays every pending
// request. Locks, reopened by delayed calls on game time, keep a completion
// reported twice from paying twice.
//
// Requests: RewardType (1-4 free-coin offer, 5 revive, 6 extra time) with the
// offers' flags is3000/is5000/is10000/is20000; RewardTypeVehicle_01..10 (car
// 0..9: 1 speed, 2 acceleration, 3 handling, 4 nitro); RewardType_Gift.
// Locks: abFreeCash1..4 and abFreeTime open at 0; abRewardTypeVehicle and
// abRewardTypeGiftCoins open at 1.
#include <cstdint>

#include "menus/Singleton.hpp"

namespace skyramp {

class RewardManager : public Singleton<RewardManager> {
 public:
  // The registered manager; when none is, the first active one found in the
  // loaded scenes is registered (and kept across loads). nullptr when none.
  static RewardManager* Instance();

  // ---- requests ----
  int32_t RewardType = 0;
  int32_t is3000 = 0;
  int32_t is5000 = 0;
  int32_t is10000 = 0;
  int32_t is20000 = 0;
  int32_t RewardTypeVehicle_01 = 0;
  int32_t RewardTypeVehicle_02 = 0;
  int32_t RewardTypeVehicle_03 = 0;
  int32_t RewardTypeVehicle_04 = 0;
  int32_t RewardTypeVehicle_05 = 0;
  int32_t RewardTypeVehicle_06 = 0;
  int32_t RewardTypeVehicle_07 = 0;
  int32_t RewardTypeVehicle_08 = 0;
  int32_t RewardTypeVehicle_09 = 0;
  int32_t RewardTypeVehicle_10 = 0;
  int32_t RewardType_Gift = 0;

  // ---- locks ----
  int32_t abFreeCash1 = 0;
  int32_t abFreeCash2 = 0;
  int32_t abFreeCash3 = 0;
  int32_t abFreeCash4 = 0;
  int32_t abFreeTime = 0;
  int32_t abRewardTypeVehicle = 1;
  int32_t abRewardTypeGiftCoins = 1;

  static constexpr int32_t kGiftCoins = 500;

  // A rewarded view has completed.
  void ManageAllRewards();
  void ManageFreeCoinsReward();
  void ManageVehicle01();
  void ManageVehicle02();
  void ManageVehicle03();
  void ManageVehicle04();
  void ManageVehicle05();
  void ManageVehicle06();
  void ManageVehicle07();
  void ManageVehicle08();
  void ManageVehicle09();
  void ManageVehicle10();
  void ManageGiftCoins();

  // Run by the delayed calls a payment schedules (under the same names).
  void ResetABFreeCash1() { abFreeCash1 = 0; }
  void ResetABFreeCash2() { abFreeCash2 = 0; }
  void ResetABFreeCash3() { abFreeCash3 = 0; }
  void ResetABFreeCash4() { abFreeCash4 = 0; }
  void ResetIS2000() { is3000 = 0; }
  void ResetIS5000() { is5000 = 0; }
  void ResetIS15000() { is10000 = 0; }
  void ResetIS50000() { is20000 = 0; }
  void ResetABFreeTime() { abFreeTime = 0; }
  void ResetRewardTypeVehicle() { abRewardTypeVehicle = 1; }
  void ResetRewardTypeGiftCoins() { abRewardTypeGiftCoins = 1; }

 protected:
  void Awake() override;
  bool wantsUpdate() const override { return false; }

 private:
  struct FreeCashOffer;
  void PayFreeCash(const FreeCashOffer& offer);
  void PayRevive(bool extraTime);
  // ManageVehicle01..10: the request field of car `car`.
  void ManageVehicle(int32_t& request, int car);
};

}  // namespace skyramp
