#pragma once
// A flat snapshot of every active UI object under the root canvases, in draw
// order (canvas order, then depth-first tree order: a parent before its
// children, later siblings on top), with each object's frame, clip, alpha and
// raycast flags worked out. The painter, the event system and the automation
// queries all read the same snapshot, so what is drawn is what is hit.
//
// The snapshot holds raw pointers: use it right after Build and rebuild it
// after anything that can change the tree (event handlers, frames).
#include <vector>

#include <glm/glm.hpp>

#include "platform/ui/Canvas.hpp"
#include "platform/ui/UiMath.hpp"

namespace skyramp {

class Engine;
class Object;
class RectTransform;
class Image;
class Text;
class Graphic;

struct UiNode {
  Object* object = nullptr;
  RectTransform* rect = nullptr;  // null: takes the parent's rect
  Image* image = nullptr;         // enabled graphics only
  Text* text = nullptr;
  UiFrame frame;
  UiRect bounds;                  // canvas-unit bounds of the frame
  UiRect clip;                    // from masks above; valid when clipped
  bool clipped = false;
  float alpha = 1.0f;             // product of the CanvasGroups above and on it
  bool blocksRaycasts = true;
  bool interactable = true;       // no CanvasGroup above locks it
  int canvas = 0;                 // index into canvases()
  int parent = -1;                // node index, -1 for a canvas root
};

class UiTree {
 public:
  void Build(const Engine& engine, int windowW, int windowH);

  const std::vector<UiNode>& nodes() const { return nodes_; }
  const std::vector<Canvas*>& canvases() const { return canvases_; }
  const Canvas::Mapping& mapping(int canvasIndex) const { return mappings_[static_cast<std::size_t>(canvasIndex)]; }

  // The topmost raycast target under a window-pixel point; -1 when none.
  int HitTest(glm::vec2 screenPx) const;
  // Whether a node's graphics catch pointers at all.
  bool IsRaycastTarget(const UiNode& n) const;
  // Whether a canvas-unit point is on the node (inside its clip and its rect).
  bool Contains(const UiNode& n, glm::vec2 canvasPoint) const;
  // Whether any part of the node is inside its clip and its canvas.
  bool IsOnScreen(const UiNode& n) const;

 private:
  void Walk(Object& o, int parent, int canvas);

  std::vector<Canvas*> canvases_;
  std::vector<Canvas::Mapping> mappings_;
  std::vector<UiNode> nodes_;
};

}  // namespace skyramp
