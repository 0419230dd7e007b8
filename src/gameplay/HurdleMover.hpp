#pragma once
// Spins a moving obstacle about its own vertical axis by `speed` degrees a
// frame (so the spin follows the frame rate).
#include "platform/core/Component.hpp"

namespace skyramp {

class HurdleMover : public Component {
 public:
  float speed = 0.0f;

 protected:
  void Update() override;
};

}  // namespace skyramp
