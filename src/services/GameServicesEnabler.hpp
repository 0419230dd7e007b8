#pragma once
// On the sign-in button: signs in again at start when an earlier sign-in
// succeeded, and on a press.
#include "platform/core/Component.hpp"

namespace skyramp {

class GameServicesEnabler : public Component {
 public:
  void signinbtn_click();

 protected:
  void Start() override;
  bool wantsUpdate() const override { return false; }
};

}  // namespace skyramp
