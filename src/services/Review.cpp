/*
 * Shows the rating card in two steps inside one coroutine: request a review flow, wait for it,
 * then launch with the info that request produced.
 */
#include "services/Review.hpp"

#include "platform/core/Log.hpp"
#include "platform/kits/Kits.hpp"

namespace skyramp {

void Review::ShowInAppReview() { StartSequence(ReviewFlow()); }

Sequence Review::ReviewFlow() {
  // This sequence keeps its own manager: a later request replaces the field.
  std::shared_ptr<ReviewManager> manager = Kits::review().CreateManager();
  _reviewManager = manager;
  std::shared_ptr<ReviewOperation> request = manager->RequestReviewFlow();
  WaitUntil requested{[request] { return request->isDone; }};
  co_await requested;
  // The error is read only once isDone is true; any text there ends the sequence before
  // request->info is used.
  if (!request->error.empty()) {
    log::Debug("review request: {}", request->error);
    co_return;
  }
  std::shared_ptr<ReviewOperation> launch = manager->LaunchReviewFlow(request->info);
  WaitUntil launched{[launch] { return launch->isDone; }};
  co_await launched;
  if (!launch->error.empty()) {
    log::Debug("review launch: {}", launch->error);
    co_return;
  }
  co_await NextFrame{};
}

}  // namespace skyramp
