#pragma once
// A camera that orbits the chosen car at a fixed distance, looking at it.
// Dragging a finger or the mouse turns it (yaw freely, pitch within limits);
// left alone it turns slowly on its own. Drags that start on the UI are
// ignored, and a second finger ends a drag.
#include <vector>

#include <glm/glm.hpp>
#include <glm/gtc/quaternion.hpp>

#include "platform/core/Component.hpp"
#include "platform/core/Ref.hpp"

namespace skyramp {

class newcamerarotation : public Component {
 public:
  static inline Ref<newcamerarotation> Instance;
  Ref<Object> target;
  std::vector<Ref<Object>> Cars;
  float distance = 10.0f;
  float xSpeed = 250.0f;
  float ySpeed = 120.0f;
  float yMinLimit = -20.0f;
  float yMaxLimit = 80.0f;
  float rotationSpeed = 0.0f;
  float x = 0.0f;  // yaw, degrees
  float y = 0.0f;  // pitch, degrees
  glm::vec3 position{0.0f};
  glm::quat rotation{1.0f, 0.0f, 0.0f, 0.0f};
  static inline bool isDrag = false;
  static inline bool isMousePressed = false;
  float counter = 0.0f;
  glm::vec3 mouseDownPosition{0.0f}, mouseUpPosition{0.0f};
  float xMouseMoved = 0.0f, yMouseMoved = 0.0f;

  static constexpr float kTouchFactor = 0.008f;
  static constexpr float kMouseFactor = 0.02f;
  static constexpr float kClickSlop = 5.0f;        // pixels
  static constexpr float kReleaseTick = 0.02f;     // game seconds
  static constexpr float kReleaseHold = 0.01f;     // game seconds

  // Pitch, yaw and roll in degrees, applied roll, then pitch, then yaw.
  static glm::quat Euler(float pitch, float yaw, float roll = 0.0f);
  // Yaw and pitch (degrees) of an orientation's forward direction.
  static glm::vec2 YawPitch(const glm::quat& q);
  // Wraps the pitch once each way and holds it within the limits.
  float ClampPitch(float pitch) const;

  // The pointer events, as the frame's input produces them.
  void OnPress(glm::vec2 screen);
  void OnDrag();
  void OnRelease(glm::vec2 screen);
  void StartCounting();
  // One drag step: pixels moved (touch) or mouse axes (mouse).
  void DragBy(glm::vec2 amount, bool touch);
  void Place();

 protected:
  void Awake() override;
  void Start() override;
  void Update() override;
  void LateUpdate() override;
  bool wantsLateUpdate() const override { return true; }

 private:
  void ReadPointer();
  bool pressAccepted_ = false;
  glm::vec2 lastMouse_{0.0f};
};

}  // namespace skyramp
