/*
 * Places the camera in LateUpdate from smoothed state: the car's frame, the camera position and
 * the field of view. Place eases each towards the current view's values, then shortens the line
 * from car to camera when a ray hits something. placed_ is false at the start and after Snap,
 * which makes the next Place jump instead of ease.
 */
#include "platform/vehicle/ChaseCamera.hpp"

#include <algorithm>
#include <cmath>

#include "platform/core/Engine.hpp"
#include "platform/core/Log.hpp"
#include "platform/core/Object.hpp"
#include "platform/physics/PhysicsWorld.hpp"
#include "platform/physics/Rigidbody.hpp"
#include "platform/render/Camera.hpp"

namespace skyramp {

namespace {

constexpr float kMaxLookAhead = 8.0f;  // m

// Share of the remaining gap to close in dt, the same at any frame rate: sharpness 7 over 0.1 s
// gives 1 - exp(-0.7), about 0.5.
float Follow(float sharpness, float dt) { return dt > 0.0f ? 1.0f - std::exp(-sharpness * dt) : 0.0f; }

}  // namespace

void ChaseCamera::SetView(int index) {
  if (views.empty()) return;
  const int n = static_cast<int>(views.size());
  // The second modulo brings negatives back into range: with 2 views, -1 gives (-1 + 2) % 2 = 1.
  view_ = ((index % n) + n) % n;
}

void ChaseCamera::NextView() { SetView(view_ + 1); }

void ChaseCamera::Snap() { placed_ = false; }

Object* ChaseCamera::Target() {
  if (!target && Engine::Exists()) target = Engine::Get().FindWithTag("Player");
  return target.get();
}

void ChaseCamera::LateUpdate() {
  const Input& in = Engine::Get().input();
  if (in.GetKeyDown(Key::C) || in.GetPadButtonDown(PadButton::Y)) NextView();
  Place(Time::deltaTime(), !placed_);
}

void ChaseCamera::Place(float dt, bool snap) {
  Object* car = Target();
  if (!car || views.empty()) return;
  // Wraps the stored index again, as the public views list may have shrunk since.
  SetView(view_);
  const View& v = views[static_cast<std::size_t>(view_)];
  const Transform& ct = car->transform();
  const glm::vec3 pos = ct.position();

  // The car's frame, smoothed: the camera leans into loops and banks with it.
  frame_ = snap ? ct.rotation() : glm::normalize(glm::slerp(frame_, ct.rotation(), Follow(rotationSharpness, dt)));
  const glm::vec3 fwd = frame_ * glm::vec3(0, 0, 1);
  const glm::vec3 up = frame_ * glm::vec3(0, 1, 0);

  glm::vec3 ahead(0.0f);
  if (const auto* rb = car->GetComponent<Rigidbody>()) {
    ahead = rb->velocity() * v.lookAhead;
    const float len = glm::length(ahead);
    if (len > kMaxLookAhead) ahead *= kMaxLookAhead / len;
  }
  const glm::vec3 lookAt = pos + up * v.lookHeight + ahead;
  const glm::vec3 desired = pos - fwd * v.distance + up * v.height;
  // Keeps the unobstructed position; the wall check below moves only a copy.
  position_ = snap ? desired : glm::mix(position_, desired, Follow(positionSharpness, dt));

  // Line of sight from the car: anything in between pulls the camera in.
  glm::vec3 cam = position_;
  const glm::vec3 pivot = pos + up * v.lookHeight;
  const glm::vec3 toCam = cam - pivot;
  const float dist = glm::length(toCam);
  if (PhysicsWorld* world = PhysicsWorld::Current(); world && dist > 1e-3f) {
    RaycastHit hit;
    RaycastFilter filter;
    filter.ignore = car;
    if (world->Raycast(pivot, toCam, dist + wallMargin, hit, filter)) {
      // With the defaults, a hit at 5 m leaves 4.6 m, and one at 0.5 m leaves max(0.1, 0.25) =
      // 0.25 m, still short of the wall.
      const float keep = std::max(hit.distance - wallMargin, std::min(minDistance, hit.distance * 0.5f));
      cam = pivot + toCam / dist * keep;
    }
  }

  transform().SetPosition(cam);
  const glm::vec3 view = lookAt - cam;
  if (glm::dot(view, view) > 1e-6f) transform().SetRotation(glm::quatLookAtLH(glm::normalize(view), up));
  if (auto* camera = gameObject().GetComponent<Camera>()) {
    const float k = snap ? 1.0f : Follow(positionSharpness, dt);
    camera->fieldOfView += (v.fieldOfView - camera->fieldOfView) * k;
  }
  placed_ = true;
}

}  // namespace skyramp
