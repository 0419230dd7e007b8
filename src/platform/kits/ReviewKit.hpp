#pragma once
// The store's in-app review: a manager requests a review flow (an operation
// that yields review information or an error), then launches it with that
// information (an operation that completes or reports an error). Whether a
// rating card was shown, or the player rated, is never reported.
#include <cstdint>
#include <memory>
#include <string>

namespace skyramp {

struct ReviewInfo {
  std::uint64_t token = 0;
};

struct ReviewOperation {
  bool isDone = false;
  std::string error;  // empty when it succeeded
  ReviewInfo info;    // a request's result
};

class ReviewManager {
 public:
  virtual ~ReviewManager() = default;
  virtual std::shared_ptr<ReviewOperation> RequestReviewFlow() = 0;
  virtual std::shared_ptr<ReviewOperation> LaunchReviewFlow(const ReviewInfo& info) = 0;
};

class ReviewKit {
 public:
  virtual ~ReviewKit() = default;
  virtual std::shared_ptr<ReviewManager> CreateManager() = 0;
};

}  // namespace skyramp
