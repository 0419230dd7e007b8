/*
 * Flattens the active objects under the root canvases into one vector of nodes and answers pointer
 * queries on it. Build maps each canvas to the window, then Walk recurses depth first and appends
 * a node before its children, so a parent's index is smaller than its child's. Frame, clip, alpha
 * and flags are inherited from the parent node, and a mask narrows the clip of the nodes below it
 * once they have been added. HitTest reads the vector backwards, so the last node in draw order
 * wins.
 */
#include "platform/ui/UiTree.hpp"

#include <algorithm>

#include "platform/core/Engine.hpp"
#include "platform/core/Object.hpp"
#include "platform/ui/CanvasGroup.hpp"
#include "platform/ui/Image.hpp"
#include "platform/ui/RectMask.hpp"
#include "platform/ui/RectTransform.hpp"
#include "platform/ui/Text.hpp"

namespace skyramp {

void UiTree::Build(const Engine& engine, int windowW, int windowH) {
  nodes_.clear();
  mappings_.clear();
  Canvas::CollectRoots(engine, canvases_);
  for (std::size_t i = 0; i < canvases_.size(); ++i) {
    // Must be pushed before Walk, which reads this canvas's size for the root frame.
    mappings_.push_back(canvases_[i]->MappingFor(windowW, windowH));
    Walk(canvases_[i]->gameObject(), -1, static_cast<int>(i));
  }
}

void UiTree::Walk(Object& o, int parent, int canvas) {
  UiNode n;
  n.object = &o;
  n.canvas = canvas;
  n.parent = parent;
  bool mask = false;
  const CanvasGroup* group = nullptr;
  for (const auto& c : o.components()) {
    Component* comp = c.get();
    if (comp->destroyed()) continue;
    // Tested before the enabled check, so a disabled RectTransform still positions its node. The
    // first component of each kind wins.
    if (auto* rt = dynamic_cast<RectTransform*>(comp)) {
      if (!n.rect) n.rect = rt;
    } else if (!comp->enabled()) {
      continue;
    } else if (auto* img = dynamic_cast<Image*>(comp)) {
      if (!n.image) n.image = img;
    } else if (auto* txt = dynamic_cast<Text*>(comp)) {
      if (!n.text) n.text = txt;
    } else if (auto* g = dynamic_cast<CanvasGroup*>(comp)) {
      if (!group) group = g;
    } else if (dynamic_cast<RectMask*>(comp)) {
      mask = true;
    }
  }
  if (parent < 0) {
    const glm::vec2 s = mappings_[static_cast<std::size_t>(canvas)].size;
    n.frame = {{0.0f, 0.0f, s.x, s.y}, {}};
  } else {
    const UiNode& p = nodes_[static_cast<std::size_t>(parent)];
    n.frame = n.rect ? n.rect->FrameIn(p.frame) : p.frame;
    n.clip = p.clip;
    n.clipped = p.clipped;
    n.alpha = p.alpha;
    n.blocksRaycasts = p.blocksRaycasts;
    n.interactable = p.interactable;
  }
  n.bounds = n.frame.toCanvas.Bounds(n.frame.rect);
  if (group) {
    n.alpha *= std::clamp(group->alpha, 0.0f, 1.0f);
    n.blocksRaycasts = n.blocksRaycasts && group->blocksRaycasts;
    n.interactable = n.interactable && group->interactable;
  }
  const int self = static_cast<int>(nodes_.size());
  // This and the recursive calls can reallocate the vector, so the parent is passed on as an
  // index, not a reference.
  nodes_.push_back(n);
  if (mask) {
    // Clip applies to the children only; the node keeps its own clip.
    const UiRect childClip = n.clipped ? n.clip.Intersect(n.bounds) : n.bounds;
    for (Object* ch : o.children()) {
      if (!ch->activeSelf() || ch->destroyed()) continue;
      // Walk appends the child's whole subtree in one run, so the nodes from here to the end are
      // exactly that subtree.
      const std::size_t at = nodes_.size();
      Walk(*ch, self, canvas);
      // The child's subtree inherited the parent's clip; narrow it.
      for (std::size_t k = at; k < nodes_.size(); ++k) {
        UiNode& d = nodes_[k];
        d.clip = d.clipped ? d.clip.Intersect(childClip) : childClip;
        d.clipped = true;
      }
    }
    return;
  }
  for (Object* ch : o.children())
    if (ch->activeSelf() && !ch->destroyed()) Walk(*ch, self, canvas);
}

bool UiTree::IsRaycastTarget(const UiNode& n) const {
  if (!n.blocksRaycasts) return false;
  return (n.image && n.image->raycastTarget) || (n.text && n.text->raycastTarget);
}

bool UiTree::Contains(const UiNode& n, glm::vec2 p) const {
  if (n.clipped && !n.clip.Contains(p)) return false;
  UiAffine inv;
  // A frame squashed to zero size has no inverse and cannot be hit.
  if (!n.frame.toCanvas.Invert(inv)) return false;
  return n.frame.rect.Contains(inv.Apply(p));
}

bool UiTree::IsOnScreen(const UiNode& n) const {
  if (n.bounds.empty()) return false;
  const glm::vec2 s = mapping(n.canvas).size;
  UiRect visible{0.0f, 0.0f, s.x, s.y};
  if (n.clipped) visible = visible.Intersect(n.clip);
  return visible.Overlaps(n.bounds);
}

int UiTree::HitTest(glm::vec2 screenPx) const {
  for (std::size_t i = nodes_.size(); i-- > 0;) {
    const UiNode& n = nodes_[i];
    if (!IsRaycastTarget(n)) continue;
    if (Contains(n, mapping(n.canvas).ToCanvas(screenPx))) return static_cast<int>(i);
  }
  return -1;
}

}  // namespace skyramp
