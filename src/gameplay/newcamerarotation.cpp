/*
 * Orbits a target in two stages. Update turns touch or mouse input into press, drag and release
 * calls, which settle whether isDrag is set. LateUpdate then changes the yaw x and the pitch y, by
 * the pointer's movement during a drag and by the idle rotation otherwise, and Place derives the
 * camera's position and orientation from them. The drag flags are static, so they are shared
 * between instances and Start resets them.
 */
#include "gameplay/newcamerarotation.hpp"

#include <algorithm>
#include <cmath>

#include "gameplay/GameMaster.hpp"
#include "platform/core/Engine.hpp"
#include "platform/core/Object.hpp"
#include "platform/core/Time.hpp"
#include "platform/physics/Rigidbody.hpp"
#include "platform/ui/EventSystem.hpp"
#include "state/DataCentre.hpp"

namespace skyramp {

namespace {

constexpr float kStartPitch = 45.0f;
constexpr float kStartYaw = 90.0f;

bool OverUi() {
  const EventSystem* es = EventSystem::Current();
  return es && es->IsPointerOverGameObject();
}

}  // namespace

glm::quat newcamerarotation::Euler(float pitch, float yaw, float roll) {
  const glm::vec3 X{1.0f, 0.0f, 0.0f}, Y{0.0f, 1.0f, 0.0f}, Z{0.0f, 0.0f, 1.0f};
  return glm::angleAxis(glm::radians(yaw), Y) * glm::angleAxis(glm::radians(pitch), X) *
         glm::angleAxis(glm::radians(roll), Z);
}

// Looking down gives a negative f.y and so a positive pitch. The clamp keeps a rounding error just
// past 1 from making asin return NaN.
glm::vec2 newcamerarotation::YawPitch(const glm::quat& q) {
  const glm::vec3 f = q * glm::vec3(0.0f, 0.0f, 1.0f);
  return {glm::degrees(std::atan2(f.x, f.z)), glm::degrees(std::asin(std::clamp(-f.y, -1.0f, 1.0f)))};
}

// With the default limits 400 wraps to 40 and stays, while 100 is held at 80. Taking min and max
// lets the limits be set in either order, as std::clamp needs low before high.
float newcamerarotation::ClampPitch(float pitch) const {
  if (pitch < -360.0f) pitch += 360.0f;
  if (pitch > 360.0f) pitch -= 360.0f;
  return std::clamp(pitch, std::min(yMinLimit, yMaxLimit), std::max(yMinLimit, yMaxLimit));
}

void newcamerarotation::Awake() {
  ActivateChosenCar(Cars, DataCentre::CurrentVehicleinSelection);
  if (!Instance) Instance = this;
  // The car is activated first, so the tag lookup runs with the chosen one already in the scene.
  target = Engine::Get().FindWithTag("Player");
  transform().SetRotation(Euler(kStartPitch, kStartYaw));
}

void newcamerarotation::Start() {
  transform().SetRotation(Euler(kStartPitch, kStartYaw));
  isDrag = false;
  isMousePressed = false;
  // Reads the angles back (yaw 90, pitch 45), so the orbit goes on from the starting view without
  // a jump.
  const glm::vec2 yp = YawPitch(transform().rotation());
  x = yp.x;
  y = yp.y;
  if (auto* rb = gameObject().GetComponent<Rigidbody>()) rb->SetFreezeRotation(true);
  if (!target) target = Engine::Get().FindWithTag("Player");
  if (target) Place();
}

void newcamerarotation::Update() { ReadPointer(); }

void newcamerarotation::ReadPointer() {
  const Input& in = Engine::Get().input();
  if (in.touchCount() > 1) isDrag = false;
  if (in.touchCount() > 0) {
    const Touch t = in.GetTouch(0);
    const bool over = OverUi();
    if (t.phase == TouchPhase::Began) {
      // Decided once per press: a finger that lands on the UI stays ignored even after it slides
      // off.
      pressAccepted_ = !over;
      if (pressAccepted_) OnPress(t.position);
    } else if (t.phase == TouchPhase::Moved && pressAccepted_) {
      OnDrag();
    } else if ((t.phase == TouchPhase::Ended || t.phase == TouchPhase::Canceled) && pressAccepted_) {
      pressAccepted_ = false;
      OnRelease(t.position);
    }
    // While a finger is down the mouse is not read, so one gesture is not handled twice.
    return;
  }
  const glm::vec2 mouse = in.mousePosition();
  if (in.GetMouseButtonDown(0)) {
    pressAccepted_ = !OverUi();
    if (pressAccepted_) OnPress(mouse);
  } else if (in.GetMouseButton(0) && pressAccepted_ && mouse != lastMouse_) {
    OnDrag();
  }
  // Not an else branch, so a press and release within one frame are both handled.
  if (in.GetMouseButtonUp(0) && pressAccepted_) {
    pressAccepted_ = false;
    OnRelease(mouse);
  }
  lastMouse_ = mouse;
}

void newcamerarotation::OnPress(glm::vec2 screen) {
  mouseDownPosition = glm::vec3(screen, 0.0f);
  isMousePressed = true;
}

void newcamerarotation::OnDrag() {
  // Stops the countdown left by an earlier release, which would otherwise clear isDrag in the
  // middle of this drag.
  CancelInvoke("StartCounting");
  counter = 0.0f;
  isDrag = true;
}

void newcamerarotation::OnRelease(glm::vec2 screen) {
  isMousePressed = false;
  mouseUpPosition = glm::vec3(screen, 0.0f);
  xMouseMoved = std::fabs(mouseUpPosition.x - mouseDownPosition.x);
  yMouseMoved = std::fabs(mouseUpPosition.y - mouseDownPosition.y);
  if (xMouseMoved < kClickSlop || yMouseMoved < kClickSlop) {
    isDrag = false;
    return;
  }
  Ref<newcamerarotation> self = this;
  InvokeRepeating("StartCounting", kReleaseTick, kReleaseTick, [self] {
    if (newcamerarotation* c = self.get()) c->StartCounting();
  });
}

void newcamerarotation::StartCounting() {
  counter += Time::deltaTime();
  // At 60 frames a second one tick adds about 0.017, already past the 0.01 hold; with 0.006 second
  // frames it takes two.
  if (counter > kReleaseHold) isDrag = false;
}

void newcamerarotation::DragBy(glm::vec2 amount, bool touch) {
  const float f = touch ? kTouchFactor : kMouseFactor;
  // At the default speeds a finger moving 10 pixels right adds 10 * 250 * 0.008 = 20 degrees of
  // yaw; a mouse axis of 1 adds 5.
  x += amount.x * xSpeed * f;
  y -= amount.y * ySpeed * f;
}

void newcamerarotation::LateUpdate() {
  if (!target) return;
  const Input& in = Engine::Get().input();
  if (isDrag) {
    if (in.touchCount() > 0) {
      // Screen y grows downwards; a finger moving up is a positive dy.
      const glm::vec2 d = in.GetTouch(0).deltaPosition;
      DragBy({d.x, -d.y}, true);
    } else if (in.touchCount() == 0) {
      DragBy({in.GetAxis("Mouse X"), in.GetAxis("Mouse Y")}, false);
    }
  } else {
    // A rotationSpeed of 1 gives 1 * 250 * 0.02 = 5 degrees per game second; the default 0 stands
    // still.
    x += rotationSpeed * (Time::deltaTime() * xSpeed * kMouseFactor);
  }
  // The stored pitch itself is clamped, so dragging past a limit builds up nothing that must be
  // dragged back first.
  y = ClampPitch(y);
  Place();
}

void newcamerarotation::Place() {
  Object* t = target.get();
  if (!t) return;
  rotation = Euler(y, x);
  // Steps back from the target along the view direction. At yaw 90, pitch 45 and distance 10 the
  // camera sits about 7.07 to the -x side and 7.07 above.
  position = t->transform().position() + rotation * glm::vec3(0.0f, 0.0f, -distance);
  transform().SetPositionAndRotation(position, rotation);
}

}  // namespace skyramp
