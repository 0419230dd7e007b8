#pragma once
// The anchored rectangle of a UI object, in canvas units (reference canvas
// 1920×1080, origin top-left, y down).
//
// The rect is placed inside its parent's rect: anchorMin/anchorMax pick a
// region of the parent (0..1 each way, (0,0) the parent's top-left corner);
// sizeDelta is how much bigger than that region the rect is; pivot is the
// rect's own reference point (0..1 of its size) and anchoredPosition puts that
// point relative to the anchors' matching point. So:
//   point anchors (min == max): sizeDelta is the size, anchoredPosition the offset;
//   stretched anchors (0,0)-(1,1): sizeDelta (-20,-20) is a 10-unit margin.
//
// The object's Transform localScale (x, y) and rotation about z scale and turn
// the rect about its pivot, children included; positive z angles turn it
// counter-clockwise on screen, as in the usual engines. localPosition is not used:
// anchoredPosition is the position.
//
// An object without a RectTransform inside a canvas takes its parent's rect.
#include <glm/glm.hpp>

#include "platform/core/Component.hpp"
#include "platform/ui/UiMath.hpp"

namespace skyramp {

class Object;

class RectTransform : public Component {
 public:
  glm::vec2 anchorMin{0.5f, 0.5f};
  glm::vec2 anchorMax{0.5f, 0.5f};
  glm::vec2 pivot{0.5f, 0.5f};
  glm::vec2 anchoredPosition{0.0f, 0.0f};
  glm::vec2 sizeDelta{100.0f, 100.0f};

  // Fills the parent, less an equal margin on every side.
  void Stretch(float inset = 0.0f);
  // Fills the parent less the given margins.
  void SetInsets(float left, float top, float right, float bottom);
  // Point anchor: `position` is from the anchor point to the same point of the
  // rect (pivot = anchor), e.g. anchor (1,0), position (-20,20), size (200,80)
  // keeps the rect 20 units in from the top-right corner.
  void SetAnchoredRect(glm::vec2 anchor, glm::vec2 position, glm::vec2 size);
  void SetAnchoredRect(glm::vec2 anchor, glm::vec2 pivotPoint, glm::vec2 position, glm::vec2 size);

  // The rect inside a given parent rect, before this object's scale/rotation.
  UiRect RectIn(const UiRect& parentRect) const;
  // The frame inside a parent frame, with this object's scale and rotation.
  UiFrame FrameIn(const UiFrame& parent) const;

  // This rect's frame from its canvas down (computed on each call).
  UiFrame Frame() const;
  // Axis-aligned bounds in canvas units, after scales and rotations.
  UiRect WorldRect() const;
  // Size of the laid-out rect in canvas units.
  glm::vec2 size() const { return Frame().rect.size(); }

  // The frame of any object in a UI tree (with or without a RectTransform).
  static UiFrame FrameOf(const Object& o);
  // The object's own scale/rotation about a point, as a map.
  static UiAffine LocalAffine(const Object& o, glm::vec2 pivotPoint);

 protected:
  bool wantsUpdate() const override { return false; }
};

}  // namespace skyramp
