#pragma once
// The car's event handler: entering the "Finish" volume completes the level,
// a collision with a "gameover" object fails it; the first of the two wins.
// It also removes checkpoints, picks up gifts and remembers where the car
// last stood safely on its wheels, so a paid revive can put it back there.
#include <vector>
#include <string>

#include <glm/glm.hpp>
#include <glm/gtc/quaternion.hpp>

#include "platform/core/Component.hpp"
#include "platform/core/Ref.hpp"

namespace skyramp {

class GameMaster;
class HUDMenuController;

class playercontroller : public Component {
 public:
  static inline Ref<playercontroller> instance;
  static inline std::string activeScene;  // name of the scene active when the car started
  static inline bool isFinish = false;
  Ref<GameMaster> gameMaster;
  Ref<HUDMenuController> hudmenuController;

  static constexpr float kFinishTimeScale = 0.2f;
  static constexpr float kGiftTimeScale = 0.3f;
  static constexpr float kGiftRewardDelay = 0.2f;  // game seconds
  static constexpr int32_t kGiftCoins = 250;

  // Kinematic and straight back to dynamic: the body stops and falls from rest.
  void Revive();

  // After a paid revive: clears the failure, starts the engine again and puts
  // the car upright and at rest on the track, behind where it crashed.
  void ReturnToTrack();

  // Where the car stood last on its wheels, far enough behind `crash`.
  struct Pose {
    glm::vec3 position{0.0f};
    glm::quat rotation{1.0f, 0.0f, 0.0f, 0.0f};
  };
  static constexpr float kReviveBackoff = 8.0f;       // metres from the crash
  static constexpr float kPoseInterval = 0.25f;       // game seconds between samples
  static constexpr std::size_t kPoseHistory = 60;
  void RememberPose(const Pose& p);
  Pose RevivePose(const glm::vec3& crash) const;
  const glm::vec3& crashPosition() const { return crash_; }

 protected:
  void Start() override;
  void Update() override;
  void OnTriggerEnter(const Contact& contact) override;
  void OnCollisionEnter(const Contact& contact) override;

 private:
  bool LevelHasResult() const;
  void FreeModeReward(Ref<Object> gift);
  void SampleSafePose();

  std::vector<Pose> safePoses_;
  float sinceSample_ = 0.0f;
  glm::vec3 crash_{0.0f};
};

// Gives the material of an object's mesh a colour (no mesh: nothing).
void TintObject(Object* o, const glm::vec4& color);

}  // namespace skyramp
