/*
 * Turns touch or mouse input into camera movement, choosing one input path per frame. Both paths
 * end in PanCamera and ZoomCamera, which apply the limits. The last pan and pinch positions are
 * kept between frames, because movement is computed from the difference to them.
 */
#include "garage/PinchTouch.hpp"

#include <algorithm>

#include "platform/core/Engine.hpp"
#include "platform/core/Object.hpp"
#include "platform/render/Camera.hpp"

namespace skyramp {

void PinchTouch::Awake() {
  if (!cam) cam = gameObject().GetComponent<Camera>();
}

void PinchTouch::Update() {
  const Input& input = Engine::Get().input();
  if (TouchSupported || input.touchCount() > 0)
    HandleTouch();
  else
    HandleMouse();
}

void PinchTouch::HandleTouch() {
  const Input& input = Engine::Get().input();
  if (input.touchCount() == 2) {
    const std::array<glm::vec2, 2> now{input.GetTouch(0).position, input.GetTouch(1).position};
    // The first frame of a pinch only stores the finger positions; there is no earlier distance to
    // compare with yet.
    if (wasZoomingLastFrame) {
      const float before = glm::distance(lastZoomPositions[0], lastZoomPositions[1]);
      ZoomCamera(glm::distance(now[0], now[1]) - before, ZoomSpeedTouch);
    }
    lastZoomPositions = now;
    wasZoomingLastFrame = true;
    // The finger left after a pinch pans only once a new touch begins.
    panFingerId = kNoFinger;
    return;
  }
  wasZoomingLastFrame = false;
  if (input.touchCount() != 1) return;
  const Touch touch = input.GetTouch(0);
  if (touch.phase == TouchPhase::Began) {
    lastPanPosition = glm::vec3(touch.position, 0.0f);
    // Only the finger that began the pan may continue it, so another finger cannot make the camera
    // jump.
    panFingerId = touch.fingerId;
  } else if (touch.phase == TouchPhase::Moved && touch.fingerId == panFingerId) {
    PanCamera(touch.position);
  }
}

void PinchTouch::HandleMouse() {
  const Input& input = Engine::Get().input();
  // The press frame just sets the starting point; panning begins while the button is held on later
  // frames.
  if (input.GetMouseButtonDown(0))
    lastPanPosition = glm::vec3(input.mousePosition(), 0.0f);
  else if (input.GetMouseButton(0))
    PanCamera(input.mousePosition());
  ZoomCamera(input.mouseScrollDelta(), ZoomSpeedMouse);
}

// Screen positions run y down; the pan works in the usual y-up viewport, so
// dragging up moves the camera towards lower z.
void PinchTouch::PanCamera(glm::vec2 screenPos) {
  const Input& input = Engine::Get().input();
  const glm::vec2 screen(std::max(1, input.screenWidth()), std::max(1, input.screenHeight()));
  const glm::vec2 last(lastPanPosition);
  // Dragging right by a tenth of the screen width gives -0.1, which moves the camera 2 units
  // towards lower x at PanSpeed 20.
  const glm::vec2 viewport((last.x - screenPos.x) / screen.x, (screenPos.y - last.y) / screen.y);

  Transform& t = transform();
  glm::vec3 p = t.position() + glm::vec3(viewport.x * PanSpeed, 0.0f, viewport.y * PanSpeed);
  p.x = std::clamp(p.x, BoundsX.x, BoundsX.y);
  p.z = std::clamp(p.z, BoundsZ.x, BoundsZ.y);
  t.SetPosition(p);
  lastPanPosition = glm::vec3(screenPos, 0.0f);
}

void PinchTouch::ZoomCamera(float offset, float speed) {
  if (offset == 0.0f) return;
  // A positive offset narrows the view and so zooms in: fingers 50 pixels further apart take off 5
  // degrees at the touch speed.
  if (Camera* c = cam.get()) c->fieldOfView = std::clamp(c->fieldOfView - offset * speed, ZoomBounds.x, ZoomBounds.y);
}

}  // namespace skyramp
