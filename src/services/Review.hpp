#pragma once
// Asks the store for its in-app rating card. Each request is its own timed
// sequence with its own review manager; a failure at any step ends it
// silently, and nothing is retried or reported back.
#include <memory>

#include "platform/core/Component.hpp"
#include "platform/kits/ReviewKit.hpp"

namespace skyramp {

class Review : public Component {
 public:
  std::shared_ptr<ReviewManager> _reviewManager;  // made by the last request

  // Starts the review flow and returns at once.
  void ShowInAppReview();

 protected:
  bool wantsUpdate() const override { return false; }

 private:
  Sequence ReviewFlow();
};

}  // namespace skyramp
