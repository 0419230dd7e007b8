#pragma once
// Follows a car from behind: smoothly, looking a little ahead of where it is
// going, and never from inside a wall or the track (it pulls in towards the
// car when something is in between). Needs a Camera on the same object.
// C on the keyboard or Y on a gamepad switches to the next view.
#include <vector>

#include <glm/glm.hpp>
#include <glm/gtc/quaternion.hpp>

#include "platform/core/Component.hpp"
#include "platform/core/Ref.hpp"

namespace skyramp {

class ChaseCamera : public Component {
 public:
  struct View {
    float distance;    // behind the car, m
    float height;      // above the car, m
    float lookHeight;  // the point looked at, above the car, m
    float lookAhead;   // s of the car's velocity to look ahead
    float fieldOfView; // degrees
  };

  // The car; when empty, the active object tagged "Player" (looked up while missing).
  Ref<Object> target;
  std::vector<View> views = {
      {6.5f, 2.2f, 1.0f, 0.25f, 60.0f},   // close chase
      {11.0f, 4.5f, 1.2f, 0.35f, 62.0f},  // far and high
  };
  float positionSharpness = 7.0f;  // 1/s; higher follows more tightly
  float rotationSharpness = 6.0f;  // 1/s, for the car's heading and tilt
  float wallMargin = 0.4f;         // kept between the camera and what it would be inside
  float minDistance = 1.2f;        // never closer to the car than this

  int view() const { return view_; }
  void SetView(int index);
  void NextView();
  // Jumps to the resting position behind the car (after a respawn).
  void Snap();

 protected:
  void LateUpdate() override;
  bool wantsLateUpdate() const override { return true; }
  bool wantsUpdate() const override { return false; }

 private:
  Object* Target();
  void Place(float dt, bool snap);

  int view_ = 0;
  bool placed_ = false;
  glm::vec3 position_{0.0f};
  glm::quat frame_{1.0f, 0.0f, 0.0f, 0.0f};
};

}  // namespace skyramp
