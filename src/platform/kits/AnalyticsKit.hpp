#pragma once
// The analytics service: started once, then design events with a value. The
// kit holds its own keys; the game never handles them.
#include <string>

namespace skyramp {

class AnalyticsKit {
 public:
  virtual ~AnalyticsKit() = default;
  virtual void Initialize() = 0;
  virtual void SendDesignEvent(const std::string& eventId, double value) = 0;
};

}  // namespace skyramp
