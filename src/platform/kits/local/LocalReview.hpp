#pragma once
// The store's in-app review, played locally. A request answers a frame
// later; a launch shows a small rating card and completes when the player
// rates or dismisses it (a launch while a card is up completes at once, as
// the store shows at most one). Either step can be configured to fail.
#include <memory>

#include "platform/kits/ReviewKit.hpp"

namespace skyramp {

class LocalReview : public ReviewKit {
 public:
  LocalReview(bool requestFails, bool launchFails);
  ~LocalReview() override;

  std::shared_ptr<ReviewManager> CreateManager() override;

  // The card on show: rate it 1 to 5 stars, or dismiss it. False when none.
  bool Rate(int stars);
  bool Dismiss();
  bool cardShown() const;
  int managersCreated() const;
  int launches() const;  // launch attempts, failed ones included

  struct Shared;

 private:
  std::shared_ptr<Shared> shared_;
};

}  // namespace skyramp
