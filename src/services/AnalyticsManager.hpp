#pragma once
// Starts the analytics service and sends the one design event of the game.
#include "platform/core/Component.hpp"

namespace skyramp {

class AnalyticsManager : public Component {
 public:
  static constexpr const char* kStartEvent = "Vantorel";
  static constexpr double kStartEventValue = 24.0;

 protected:
  void Start() override;
  bool wantsUpdate() const override { return false; }
};

}  // namespace skyramp
