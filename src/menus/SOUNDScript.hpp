#pragma once
// Gives its object's audio player the effects volume once, when it starts.
#include "platform/core/Component.hpp"

namespace skyramp {

class SOUNDScript : public Component {
 protected:
  void Start() override;
  bool wantsUpdate() const override { return false; }
};

}  // namespace skyramp
