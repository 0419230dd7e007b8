#pragma once
// On an environment button: every frame, the play prompt while the
// environment is unlocked, the lock badge and its information otherwise.
#include "platform/core/Component.hpp"
#include "platform/core/Ref.hpp"

namespace skyramp {

class Object;

class EnvironmentLocking : public Component {
 public:
  int buttonID = 0;  // 0..2
  Ref<Object> TaptoPlay, Locked, Info;

 protected:
  void Update() override;
};

}  // namespace skyramp
