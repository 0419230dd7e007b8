/*
 * Initializes the analytics kit at Start, before the start event is sent through it.
 */
#include "services/AnalyticsManager.hpp"

#include "platform/kits/Kits.hpp"

namespace skyramp {

void AnalyticsManager::Start() {
  AnalyticsKit& analytics = Kits::analytics();
  analytics.Initialize();
  analytics.SendDesignEvent(kStartEvent, kStartEventValue);
}

}  // namespace skyramp
