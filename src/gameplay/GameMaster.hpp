#pragma once
// The level controller of a level scene: builds the chosen level's track,
// puts the chosen car on its spawn point and releases it, shows the driving
// controls half a second later, counts the elapsed time for the HUD's label
// and holds the level's result flags and time allowance.
#include <cstdint>
#include <vector>

#include "gameplay/ElapsedTime.hpp"
#include "platform/core/Component.hpp"
#include "platform/core/Engine.hpp"
#include "platform/core/Ref.hpp"

namespace skyramp {

class HUDMenuController;

class GameMaster : public Component {
 public:
  std::vector<Ref<Object>> Cars;     // car index 0..9, inactive as loaded
  std::vector<Prefab> LevelTracks;   // level index 0..count-1
  Ref<Object> SpawnPoint;            // in the created track
  float totalGameTime = 0.0f;
  float currentGameTime = 0.0f;
  int32_t mints = 0;
  int32_t sec = 0;
  bool isTimerRunning = true;
  float timer = 0.0f;
  bool isLevelComplete = false;
  Ref<HUDMenuController> hudmenuController;
  Ref<Object> CarControlsHUD;
  std::vector<Ref<Object>> Tutorial_States;  // element 1: the nitro hint
  SequenceHandle stopcanvas_false;
  static inline Ref<GameMaster> instance;
  bool _LOAD = false;
  bool isFail = false;

  static constexpr float kControlsDelay = 0.5f;  // real seconds
  static constexpr float kBannerDelay = 4.0f;    // real seconds
  static constexpr float kLevelSwitchDelay = 3.0f;

  void EnableMyTrack();
  void SpawnMyCar();
  void Awake01();
  Sequence CanvasEnable_Delay();
  Sequence ShowBanner2();

  // The track made by EnableMyTrack, and the car placed by SpawnMyCar.
  Object* track() const { return track_.get(); }
  Object* car() const { return car_.get(); }

 protected:
  void Start() override;
  void Update() override;

 private:
  Ref<Object> track_;
  Ref<Object> car_;
};

// Activates car `index` of a car list (index 0 when it is out of range, with
// an error) and returns it; nullptr when the list holds no such car.
Object* ActivateChosenCar(const std::vector<Ref<Object>>& cars, int32_t index);

}  // namespace skyramp
