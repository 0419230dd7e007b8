#pragma once
// Pans a camera by dragging (one finger, or the mouse's primary button) and
// zooms it by pinching (or the scroll wheel), inside fixed world bounds and
// field-of-view limits.
#include <array>

#include <glm/glm.hpp>

#include "platform/core/Component.hpp"
#include "platform/core/Ref.hpp"

namespace skyramp {

class Camera;

class PinchTouch : public Component {
 public:
  // Shared by every instance.
  static inline float PanSpeed = 20.0f;         // world units per screen width/height dragged
  static inline float ZoomSpeedTouch = 0.1f;    // degrees per pixel of pinch
  static inline float ZoomSpeedMouse = 0.5f;    // degrees per wheel unit
  static inline glm::vec2 BoundsX{-10.0f, 5.0f};
  static inline glm::vec2 BoundsZ{-18.0f, -4.0f};
  static inline glm::vec2 ZoomBounds{10.0f, 85.0f};
  // Whether the device has a touch screen; touches seen in a frame count too.
  static inline bool TouchSupported = false;

  Ref<Camera> cam;
  glm::vec3 lastPanPosition{0.0f};
  int panFingerId = kNoFinger;
  bool wasZoomingLastFrame = false;
  std::array<glm::vec2, 2> lastZoomPositions{};

  static constexpr int kNoFinger = -1000;

 protected:
  void Awake() override;
  void Update() override;

 private:
  void HandleTouch();
  void HandleMouse();
  void PanCamera(glm::vec2 screenPos);
  void ZoomCamera(float offset, float speed);
};

}  // namespace skyramp
