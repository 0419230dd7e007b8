/*
 * Pays a lump of coins once enough rewarded videos have been counted for an offer. The four
 * subclasses differ only in the terms they hand to the shared base. WatchAd leaves a request that
 * RewardManager later turns into a step of the counter, and Check, run from either Update or
 * LateUpdate, compares that counter with the target.
 */
#include "rewards/FreeCashOffer.hpp"

#include <string>

#include "garage/SceneRefs.hpp"
#include "menus/AudioManager.hpp"
#include "platform/ui/Text.hpp"
#include "rewards/AdManager.hpp"
#include "rewards/RewardManager.hpp"
#include "state/DataCentre.hpp"

namespace skyramp {

namespace {
using DC = DataCentre;
constexpr float kPayoutLockSeconds = 1.0f;
}  // namespace

FreeCash1::FreeCash1() : FreeCashOffer({1, &RewardManager::is3000, &DC::AdsIncrement2000, 5, 5000, "5000", true}) {}
FreeCash2::FreeCash2() : FreeCashOffer({2, &RewardManager::is5000, &DC::AdsIncrement5000, 10, 10000, "10000", true}) {}
FreeCash3::FreeCash3()
    : FreeCashOffer({3, &RewardManager::is10000, &DC::AdsIncrement15000, 15, 15000, "15000", false}) {}
FreeCash4::FreeCash4()
    : FreeCashOffer({4, &RewardManager::is20000, &DC::AdsIncrement50000, 20, 20000, "20000", false}) {}

void FreeCashOffer::WatchAd() {
  AudioManager::Play("Click");
  if (RewardManager* rm = RewardManager::Instance()) {
    // Both fields are needed: RewardType picks the offer and the flag lets RewardManager count the
    // view.
    rm->*terms_.requestFlag = 1;
    rm->RewardType = terms_.rewardType;
  }
  if (AdManager* ads = AdManager::Instance()) ads->ShowSequence(AdManager::kRewardedVideo);
}

void FreeCashOffer::Update() {
  if (!terms_.checkAfterUpdates) Check();
}

void FreeCashOffer::LateUpdate() {
  if (terms_.checkAfterUpdates) Check();
}

void FreeCashOffer::Check() {
  // A reference, so the reset below reaches the DataCentre counter and not a copy.
  int32_t& count = *terms_.count;
  if (count >= terms_.target && ad == 0) {
    ad = 1;
    DC::AddCoins(terms_.payout);
    DC::Save();
    count = 0;
    if (Text* t = FreeCashText.get()) t->text = terms_.popupText;
    refs::Show(FreeCashPopup, true);
    // Saves again because the count was reset after the first save.
    DC::Save();
    Invoke("ResetAD", kPayoutLockSeconds, [this] { ResetAD(); });
  }
  if (Text* t = AdsText.get()) t->text = std::to_string(count);
}

}  // namespace skyramp
