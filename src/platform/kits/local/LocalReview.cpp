/*
 * Simulates a store review flow in memory, with one state object behind the public class and the
 * managers it hands out. A request gets a token through the scheduler; a launch with that token
 * puts up the card and parks its operation there until a button, Rate, Dismiss or the destructor
 * closes it. Managers and button callbacks hold the state weakly, so they may outlive the kit and
 * then fail or do nothing.
 */
#include "platform/kits/local/LocalReview.hpp"

#include <string>

#include "platform/core/Log.hpp"
#include "platform/core/Object.hpp"
#include "platform/kits/local/KitScheduler.hpp"
#include "platform/kits/local/KitUi.hpp"

namespace skyramp {

struct LocalReview::Shared : std::enable_shared_from_this<LocalReview::Shared> {
  bool requestFails = false;
  bool launchFails = false;
  int managers = 0;
  int launches = 0;
  std::uint64_t nextToken = 1;
  std::shared_ptr<ReviewOperation> cardOp;  // the launch waiting on the card
  Ref<Object> card;

  // The operation is moved out before it is marked done, so a second close finds nothing and has
  // no effect. Rating, dismissing and shutting down all complete it without an error; the text
  // goes only to the log.
  void CloseCard(const char* how) {
    if (Object* o = card.get()) Object::Destroy(o);
    card.reset();
    if (auto op = std::move(cardOp)) {
      log::Debug("review card {}", how);
      op->isDone = true;
    }
  }

  // The operation is stored before the canvas is made. If no canvas comes back, the launch still
  // counts as waiting and Rate or Dismiss can finish it.
  void ShowCard(std::shared_ptr<ReviewOperation> op) {
    cardOp = std::move(op);
    Object* canvas = kitui::MakeCanvas("ReviewCard", kitui::kReviewOrder);
    if (!canvas) return;
    Object& box = kitui::Box(*canvas, "Card", {{0.5f, 1.0f}, {0.5f, 1.0f}, {900.0f, 380.0f}, {0.0f, -260.0f}},
                             {0.98f, 0.98f, 0.98f, 1.0f}, 28.0f);
    kitui::Label(box, "Title", "Enjoying Skyramp?", 52.0f, {{0.0f, 0.0f}, {1.0f, 0.0f}, {-60.0f, 80.0f}, {0.0f, 60.0f}},
                 {0.1f, 0.1f, 0.1f, 1.0f});
    std::weak_ptr<Shared> weak = weak_from_this();
    for (int i = 1; i <= 5; ++i) {
      // Centres the row on star 3: stars 1 to 5 land at -260, -130, 0, 130 and 260.
      const float x = (static_cast<float>(i) - 3.0f) * 130.0f;
      kitui::MakeButton(box, "Star" + std::to_string(i), "\u2605", "RateReview",
                        [weak] {
                          if (auto s = weak.lock()) s->CloseCard("rated");
                        },
                        {{0.5f, 0.5f}, {0.5f, 0.5f}, {110.0f, 110.0f}, {x, 0.0f}}, {0.95f, 0.75f, 0.1f, 1.0f});
    }
    kitui::MakeButton(box, "NotNow", "Not now", "DismissReview",
                      [weak] {
                        if (auto s = weak.lock()) s->CloseCard("dismissed");
                      },
                      {{0.5f, 1.0f}, {0.5f, 1.0f}, {300.0f, 90.0f}, {0.0f, -70.0f}}, {0.6f, 0.6f, 0.65f, 1.0f});
    card = canvas;
  }
};

namespace {

class LocalReviewManager : public ReviewManager {
 public:
  explicit LocalReviewManager(std::weak_ptr<LocalReview::Shared> kit) : kit_(std::move(kit)) {}

  std::shared_ptr<ReviewOperation> RequestReviewFlow() override {
    auto op = std::make_shared<ReviewOperation>();
    std::weak_ptr<LocalReview::Shared> kit = kit_;
    // The kit is locked when the callback runs, not when the request is made, so a kit destroyed
    // in between gives an error instead of a token.
    KitScheduler::After(0.0f, [op, kit] {
      auto s = kit.lock();
      if (!s || s->requestFails)
        op->error = "the review request failed";
      else
        op->info.token = s->nextToken++;
      op->isDone = true;
    });
    return op;
  }

  std::shared_ptr<ReviewOperation> LaunchReviewFlow(const ReviewInfo& info) override {
    auto op = std::make_shared<ReviewOperation>();
    auto s = kit_.lock();
    if (s) ++s->launches;
    // Tokens count up from 1, so 0 marks an info that did not come from a successful request.
    if (!s || s->launchFails || info.token == 0) {
      KitScheduler::After(0.0f, [op] {
        op->error = "the review flow could not be launched";
        op->isDone = true;
      });
      return op;
    }
    if (s->cardOp) {
      KitScheduler::After(0.0f, [op] { op->isDone = true; });  // one card at a time
      return op;
    }
    s->ShowCard(op);
    return op;
  }

 private:
  std::weak_ptr<LocalReview::Shared> kit_;
};

}  // namespace

LocalReview::LocalReview(bool requestFails, bool launchFails) : shared_(std::make_shared<Shared>()) {
  shared_->requestFails = requestFails;
  shared_->launchFails = launchFails;
}

// Completes a launch still waiting on the card, so a caller polling isDone is not left waiting.
LocalReview::~LocalReview() { shared_->CloseCard("closed"); }

std::shared_ptr<ReviewManager> LocalReview::CreateManager() {
  ++shared_->managers;
  return std::make_shared<LocalReviewManager>(shared_);
}

bool LocalReview::Rate(int stars) {
  // A count outside 1 to 5, such as 0 or 6, leaves the card up and its operation pending.
  if (!shared_->cardOp || stars < 1 || stars > 5) return false;
  shared_->CloseCard("rated");
  return true;
}

bool LocalReview::Dismiss() {
  if (!shared_->cardOp) return false;
  shared_->CloseCard("dismissed");
  return true;
}

bool LocalReview::cardShown() const { return static_cast<bool>(shared_->cardOp); }
int LocalReview::managersCreated() const { return shared_->managers; }
int LocalReview::launches() const { return shared_->launches; }

}  // namespace skyramp
