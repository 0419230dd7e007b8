#pragma once
// At the finish line: once the car has finished the level, starts the
// finish effect (the first child of "FinishParticals") and wakes the effect's
// controller, which ends it a little later.
#include "platform/core/Component.hpp"
#include "platform/core/Ref.hpp"

namespace skyramp {

class FinishCelebration : public Component {
 public:
  Ref<Object> finishParticals;  // tagged "FinishParticals"
  Ref<Object> controller;       // carries FinishParticalEnabler, inactive until the finish

  bool started() const { return started_; }

 protected:
  void Update() override;

 private:
  bool started_ = false;
};

// Bits of coloured paper thrown up from the finish line: each child flies up,
// tumbles and falls back, over and over while the effect is shown.
class ConfettiBurst : public Component {
 public:
  float height = 6.0f;  // how high the pieces fly, metres
  float period = 1.6f;  // seconds of one throw (real time)

 protected:
  void OnEnable() override;
  void Update() override;

 private:
  float t_ = 0.0f;
};

}  // namespace skyramp
