#pragma once
// On the finish effect's controller object: once the car has finished, the
// controller switches itself off after three seconds, and switching it off
// ends the finish effect (the first child of "FinishParticals").
#include "platform/core/Component.hpp"
#include "platform/core/Ref.hpp"

namespace skyramp {

class FinishParticalEnabler : public Component {
 public:
  Ref<Object> finishParticals;
  static constexpr float kShowSeconds = 3.0f;  // real time

 protected:
  void OnEnable() override;
  void OnDisable() override;
  bool wantsUpdate() const override { return false; }

 private:
  Sequence SwitchOffLater();
};

}  // namespace skyramp
