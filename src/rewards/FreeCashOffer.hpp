#pragma once
// The free-coin offers: each counts the rewarded videos watched for it and,
// once the count reaches its target, pays a lump of coins (1000 per video),
// resets the count and shows a popup. A video never pays by itself: the
// reward manager raises the count, and the offer's widget pays while the
// panel is on screen.
//
//   offer  class      watch operation   count (DataCentre)  target  payout  checked
//   1      FreeCash1  WatchAdFor2000    AdsIncrement2000      5      5000   after the updates
//   2      FreeCash2  WatchAdFor5000    AdsIncrement5000     10     10000   after the updates
//   3      FreeCash3  WatchAdFor15000   AdsIncrement15000    15     15000   every frame
//   4      FreeCash4  WatchAdFor50000   AdsIncrement50000    20     20000   every frame
#include <cstdint>

#include "platform/core/Component.hpp"
#include "platform/core/Ref.hpp"

namespace skyramp {

class Object;
class RewardManager;
class Text;

struct FreeCashTerms {
  int rewardType;                      // RewardManager::RewardType for this offer
  int32_t RewardManager::*requestFlag; // is3000, is5000, is10000 or is20000
  int32_t* count;                      // the DataCentre counter
  int32_t target;
  int32_t payout;
  const char* popupText;
  bool checkAfterUpdates;
};

class FreeCashOffer : public Component {
 public:
  explicit FreeCashOffer(const FreeCashTerms& terms) : terms_(terms) {}

  Ref<Text> AdsText;
  Ref<Object> FreeCashPopup;
  Ref<Text> FreeCashText;
  int32_t ad = 0;  // 1 for a second after a payout

  // The watch button: a pending request on the reward manager, then a video.
  void WatchAd();
  // Reopens the payout lock; run a second after a payout.
  void ResetAD() { ad = 0; }

  const FreeCashTerms& terms() const { return terms_; }

 protected:
  void Update() override;
  void LateUpdate() override;
  bool wantsLateUpdate() const override { return true; }

 private:
  void Check();
  FreeCashTerms terms_;
};

class FreeCash1 : public FreeCashOffer {
 public:
  FreeCash1();
  void WatchAdFor2000() { WatchAd(); }
};
class FreeCash2 : public FreeCashOffer {
 public:
  FreeCash2();
  void WatchAdFor5000() { WatchAd(); }
};
class FreeCash3 : public FreeCashOffer {
 public:
  FreeCash3();
  void WatchAdFor15000() { WatchAd(); }
};
class FreeCash4 : public FreeCashOffer {
 public:
  FreeCash4();
  void WatchAdFor50000() { WatchAd(); }
};

}  // namespace skyramp
