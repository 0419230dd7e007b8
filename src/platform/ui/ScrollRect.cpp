/*
 * Moves the content's anchored position in response to drags, the wheel and leftover velocity.
 * Positions are handled in list direction: contentPosition() and Place() convert with Sign(),
 * while ContentRange() and Clamp() supply the limits. Drag events place the content directly and
 * LateUpdate samples its speed; after release LateUpdate uses that velocity_ to glide, or springs
 * elastic content back inside its limits.
 */
#include "platform/ui/ScrollRect.hpp"

#include <algorithm>
#include <cmath>

#include "platform/core/Object.hpp"
#include "platform/core/Time.hpp"
#include "platform/ui/RectMask.hpp"

namespace skyramp {

namespace {
// Critically damped spring towards a target (the usual game SmoothDamp).
float SmoothDamp(float current, float target, float& velocity, float smoothTime, float dt) {
  smoothTime = std::max(0.0001f, smoothTime);
  const float omega = 2.0f / smoothTime;
  const float x = omega * dt;
  // A rational approximation of exp(-x) that stays between 0 and 1 for positive steps, so a long
  // frame cannot blow the spring up.
  const float decay = 1.0f / (1.0f + x + 0.48f * x * x + 0.235f * x * x * x);
  const float change = current - target;
  const float temp = (velocity + omega * change) * dt;
  velocity = (velocity - omega * temp) * decay;
  float out = target + (change + temp) * decay;
  if ((target - current > 0.0f) == (out > target)) {  // no overshoot
    out = target;
    velocity = 0.0f;
  }
  return out;
}

// How far the content follows a drag beyond its limit: less the further it goes.
float RubberDelta(float over, float viewSize) {
  if (!(viewSize > 0.0f)) return 0.0f;
  // Past the limit by 100 in a 500-unit view: 100 * 0.55 / 500 = 0.11, and (1 - 1 / 1.11) * 500 is
  // about 49.5. The result levels off towards viewSize however far the drag goes.
  return (1.0f - 1.0f / (std::fabs(over) * 0.55f / viewSize + 1.0f)) * viewSize * (over < 0.0f ? -1.0f : 1.0f);
}
}  // namespace

void ScrollRect::Awake() {
  if (!viewport) viewport = gameObject().GetComponent<RectTransform>();
  if (RectTransform* vp = viewport.get(); vp && !vp->gameObject().GetComponent<RectMask>())
    vp->gameObject().AddComponent<RectMask>();
}

RectTransform* ScrollRect::Viewport() const {
  if (RectTransform* vp = viewport.get()) return vp;
  return gameObject().GetComponent<RectTransform>();
}

float ScrollRect::contentPosition() const {
  const RectTransform* c = content.get();
  return c ? Sign() * c->anchoredPosition[Index()] : 0.0f;
}

void ScrollRect::Place(float position) {
  if (RectTransform* c = content.get(); c && std::isfinite(position)) c->anchoredPosition[Index()] = Sign() * position;
}

ScrollRect::Range ScrollRect::ContentRange() const {
  const RectTransform* c = content.get();
  const RectTransform* vp = Viewport();
  const float p = contentPosition();
  if (!c || !vp) return {p, p};
  const int k = Index();
  const UiRect vr = vp->Frame().rect, cr = c->Frame().rect;
  const float a = c->anchoredPosition[k];
  // Anchored values (y down) where the content's end, or its start, meets the viewport's.
  float endAligned = a + (vr.max()[k] - cr.max()[k]);
  const float startAligned = a + (vr.min()[k] - cr.min()[k]);
  if (cr.size()[k] < vr.size()[k]) endAligned = startAligned;
  const float s = Sign();
  // Vertical example: content 1000 high, its top level with that of a 400-high viewport at
  // anchored 0, gives endAligned -600 and startAligned 0; the sign flip makes the range 0 to 600.
  // Sorting keeps min <= max, which std::clamp in Clamp() requires.
  const float lo = std::min(s * endAligned, s * startAligned), hi = std::max(s * endAligned, s * startAligned);
  return {lo, hi};
}

float ScrollRect::Clamp(float position) const {
  const Range r = ContentRange();
  return std::clamp(position, r.min, r.max);
}

float ScrollRect::ViewSize() const {
  const RectTransform* vp = Viewport();
  return vp ? vp->Frame().rect.size()[Index()] : 0.0f;
}

void ScrollRect::SetContentPosition(float position) {
  if (!std::isfinite(position)) return;
  StopMovement();
  Place(movementType == MovementType::Unrestricted ? position : Clamp(position));
  // Without this, LateUpdate would read the jump as drag speed if a drag is running.
  prevPosition_ = contentPosition();
}

void ScrollRect::OnBeginDrag(const PointerEventData& e) {
  // The first pointer owns the drag; a second finger is ignored until it ends.
  if (dragging_ || !content) return;
  dragging_ = true;
  dragPointer_ = e.pointerId;
  velocity_ = 0.0f;
  dragStartContent_ = contentPosition();
  dragStartPointer_ = e.position[Index()];
  prevPosition_ = dragStartContent_;
}

void ScrollRect::OnDrag(const PointerEventData& e) {
  if (!dragging_ || e.pointerId != dragPointer_) return;
  // Measured from the drag's start, not the last event, so limits applied on the way do not build
  // up an error. A vertical drag from 500 up to 450 gives -1 * -50, so the content position rises
  // by 50.
  float p = dragStartContent_ + Sign() * (e.position[Index()] - dragStartPointer_);
  if (movementType == MovementType::Elastic) {
    const float inside = Clamp(p);
    if (p != inside) p = inside + RubberDelta(p - inside, ViewSize());
  } else if (movementType == MovementType::Clamped) {
    p = Clamp(p);
  }
  Place(p);
}

void ScrollRect::OnEndDrag(const PointerEventData& e) {
  // velocity_ is kept, so LateUpdate can carry the motion on.
  if (e.pointerId == dragPointer_) dragging_ = false;
}

void ScrollRect::OnScroll(const PointerEventData& e) {
  if (!content) return;
  // Wheel away from the user goes back towards the start of the list.
  float p = contentPosition() + Sign() * e.scrollDelta.y * scrollSensitivity;
  if (movementType != MovementType::Unrestricted) p = Clamp(p);
  StopMovement();
  Place(p);
}

std::uint32_t ScrollRect::handledPointerEvents() const {
  using namespace pointer_events;
  return kBeginDrag | kDrag | kEndDrag | kScroll;
}

void ScrollRect::OnDisable() {
  dragging_ = false;
  velocity_ = 0.0f;
}

void ScrollRect::LateUpdate() {
  if (!content) return;
  const float dt = Time::unscaledDeltaTime();
  if (!(dt > 0.0f)) return;
  float p = contentPosition();
  const float offset = Clamp(p) - p;
  if (!dragging_ && (offset != 0.0f || velocity_ != 0.0f)) {
    if (movementType == MovementType::Elastic && offset != 0.0f) {
      const float target = p + offset;
      p = SmoothDamp(p, target, velocity_, elasticity, dt);
      if (std::fabs(p - target) < 0.01f) p = target, velocity_ = 0.0f;
      if (std::fabs(velocity_) < 1.0f && p == target) velocity_ = 0.0f;
    } else if (inertia) {
      // Raising to dt makes the decay independent of frame rate: at 0.135, two half-second steps
      // keep about 0.367 each, 0.135 together.
      velocity_ *= std::pow(std::clamp(decelerationRate, 0.0f, 1.0f), dt);
      if (std::fabs(velocity_) < 1.0f) velocity_ = 0.0f;
      p += velocity_ * dt;
    } else {
      velocity_ = 0.0f;
    }
    if (movementType == MovementType::Clamped) {
      const float inside = Clamp(p);
      if (inside != p) p = inside, velocity_ = 0.0f;
    }
    Place(p);
  }
  if (dragging_ && inertia) {
    // Blends towards this frame's speed, by a fifth at dt 0.02, which evens out jittery input; a
    // finger held still before release lets the speed fade.
    const float now = (contentPosition() - prevPosition_) / dt;
    velocity_ += (now - velocity_) * std::min(1.0f, dt * 10.0f);
  }
  prevPosition_ = contentPosition();
}

}  // namespace skyramp
