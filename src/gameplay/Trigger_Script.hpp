#pragma once
// Marks what a "gameover" object touched: the object turns blue.
#include "platform/core/Component.hpp"

namespace skyramp {

class Trigger_Script : public Component {
 protected:
  void OnCollisionEnter(const Contact& contact) override;
  void OnTriggerEnter(const Contact& contact) override;
  bool wantsUpdate() const override { return false; }
};

}  // namespace skyramp
