#pragma once
// Analytics kept on the desktop: every event becomes one JSON line in
// analytics.jsonl in the data folder. The keys are held to check that the
// game is configured, and never written or logged.
#include <string>

#include "platform/device/Secret.hpp"
#include "platform/kits/AnalyticsKit.hpp"

namespace skyramp {

class LocalAnalytics : public AnalyticsKit {
 public:
  static constexpr const char* kFileName = "analytics.jsonl";

  LocalAnalytics(Secret gameKey, Secret secretKey, bool sandbox)
      : gameKey_(std::move(gameKey)), secretKey_(std::move(secretKey)), sandbox_(sandbox) {}

  void Initialize() override;
  void SendDesignEvent(const std::string& eventId, double value) override;

  bool initialized() const { return initialized_; }

 private:
  void Append(const std::string& line);

  Secret gameKey_;
  Secret secretKey_;
  bool sandbox_;
  bool initialized_ = false;
};

}  // namespace skyramp
