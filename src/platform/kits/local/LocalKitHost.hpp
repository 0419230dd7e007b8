#pragma once
// The local stand-ins' foothold in the running engine: one persistent object
// ("LocalKits") whose Update drives their timers and the advertisement on
// show, and under which their panels (ads, banners, dialogs, cards, service
// screens) are built.
#include "platform/core/Component.hpp"

namespace skyramp {

class Object;

class LocalKitHost : public Component {
 public:
  // Creates the host in the running engine when it has none; nullptr when no
  // engine is running.
  static LocalKitHost* Ensure();
  // The host's object, to build panels under; nullptr when no engine runs.
  static Object* Root();

 protected:
  void Update() override;
};

}  // namespace skyramp
