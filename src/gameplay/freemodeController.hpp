#pragma once
// The free-roam scene's controller: activates the chosen car where the scene
// put it, shows the driving controls half a second later and runs the
// elapsed-time label. No track, no result flags: free roam never ends on its
// own.
#include <cstdint>
#include <vector>

#include "platform/core/Component.hpp"
#include "platform/core/Ref.hpp"

namespace skyramp {

class HUDMenuController;

class freemodeController : public Component {
 public:
  std::vector<Ref<Object>> Cars;
  int32_t mints = 0;
  int32_t sec = 0;
  bool isTimerRunning = true;
  float timer = 0.0f;
  Ref<HUDMenuController> hudmenuController;
  Ref<Object> CarControlsHUD;
  SequenceHandle stopcanvas_false;

  void SpawnMyCar();
  Sequence CanvasEnable_Delay();

 protected:
  void Start() override;
  void Update() override;
};

}  // namespace skyramp
