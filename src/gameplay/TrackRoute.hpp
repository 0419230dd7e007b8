#pragma once
// The line a bot drives on a track, carried by the track's root object so a
// level can hand it to the car's autopilot (tests, demos, content checks).
#include <vector>

#include "platform/core/Component.hpp"
#include "platform/vehicle/Autopilot.hpp"

namespace skyramp {

class TrackRoute : public Component {
 public:
  std::vector<RoutePoint> route;

 protected:
  bool wantsUpdate() const override { return false; }
};

}  // namespace skyramp
