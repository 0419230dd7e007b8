/*
 * Turns anchors, pivot and offsets into rects, and scale and rotation into affine maps. FrameOf
 * climbs from an object to its root canvas, then applies FrameIn on the way back down: RectIn
 * places the rect in the parent's untransformed space, and LocalAffine adds the turn about its
 * pivot. Nothing is cached, so each query walks the parent chain again.
 */
#include "platform/ui/RectTransform.hpp"

#include <cmath>

#include "platform/core/Object.hpp"
#include "platform/ui/Canvas.hpp"

namespace skyramp {

void RectTransform::Stretch(float inset) { SetInsets(inset, inset, inset, inset); }

void RectTransform::SetInsets(float left, float top, float right, float bottom) {
  anchorMin = {0.0f, 0.0f};
  anchorMax = {1.0f, 1.0f};
  pivot = {0.5f, 0.5f};
  // Left 10 and right 30 in a 200-wide parent give sizeDelta -40 and offset -10: width 160, pivot
  // at 90, left edge at 10.
  sizeDelta = {-(left + right), -(top + bottom)};
  anchoredPosition = {(left - right) * 0.5f, (top - bottom) * 0.5f};
}

void RectTransform::SetAnchoredRect(glm::vec2 anchor, glm::vec2 position, glm::vec2 size) {
  SetAnchoredRect(anchor, anchor, position, size);
}

void RectTransform::SetAnchoredRect(glm::vec2 anchor, glm::vec2 pivotPoint, glm::vec2 position, glm::vec2 size) {
  anchorMin = anchorMax = anchor;
  pivot = pivotPoint;
  anchoredPosition = position;
  sizeDelta = size;
}

UiRect RectTransform::RectIn(const UiRect& parent) const {
  const glm::vec2 pmin = parent.min(), psize = parent.size();
  const glm::vec2 amin = pmin + anchorMin * psize;
  const glm::vec2 amax = pmin + anchorMax * psize;
  const glm::vec2 size = (amax - amin) + sizeDelta;
  const glm::vec2 pivotAt = amin + (amax - amin) * pivot + anchoredPosition;
  const glm::vec2 origin = pivotAt - size * pivot;
  return {origin.x, origin.y, size.x, size.y};
}

UiAffine RectTransform::LocalAffine(const Object& o, glm::vec2 p) {
  const glm::vec3 s = o.transform().localScale;
  const glm::quat q = o.transform().localRotation;
  if (s.x == 1.0f && s.y == 1.0f && q.z == 0.0f) return {};
  // Where the rotation sends the x axis, seen from the front (y up): its angle.
  const glm::vec3 xAxis = q * glm::vec3(1.0f, 0.0f, 0.0f);
  const float a = std::atan2(xAxis.y, xAxis.x);
  const float c = std::cos(a), sn = std::sin(a);
  // Counter-clockwise on a y-down screen; columns are the images of x and y.
  const glm::mat2 rot(c, -sn, sn, c);
  const glm::mat2 m = rot * glm::mat2(s.x, 0.0f, 0.0f, s.y);
  // The offset maps p to itself, so the pivot stays put while the rest turns and scales around it.
  return {m, p - m * p, false};
}

UiFrame RectTransform::FrameIn(const UiFrame& parent) const {
  UiFrame f;
  f.rect = RectIn(parent.rect);
  const glm::vec2 pivotAt = f.rect.min() + f.rect.size() * pivot;
  // Own map first, then the parent's, so a parent's turn carries the already turned child along.
  f.toCanvas = LocalAffine(gameObject(), pivotAt).Then(parent.toCanvas);
  return f;
}

UiFrame RectTransform::FrameOf(const Object& o) {
  if (const Canvas* c = o.GetComponent<Canvas>(); c && c->isRootCanvas()) {
    const glm::vec2 s = c->size();
    return {{0.0f, 0.0f, s.x, s.y}, {}};
  }
  UiFrame parent;
  if (o.parent()) {
    parent = FrameOf(*o.parent());
  } else {
    // With no root canvas above, layout falls back to the reference size.
    parent.rect = {0.0f, 0.0f, Canvas::kReferenceWidth, Canvas::kReferenceHeight};
  }
  if (const RectTransform* rt = o.GetComponent<RectTransform>()) return rt->FrameIn(parent);
  return parent;
}

UiFrame RectTransform::Frame() const { return FrameOf(gameObject()); }

UiRect RectTransform::WorldRect() const {
  const UiFrame f = Frame();
  return f.toCanvas.Bounds(f.rect);
}

}  // namespace skyramp
