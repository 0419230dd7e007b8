/*
 * Turns pointer events into a button's look and its click callback. The events only keep two lists
 * of pointer ids, pressed and hovering; the state is worked out from them on each request, and
 * Update fades the image's tint towards that state's colour.
 */
#include "platform/ui/Button.hpp"

#include <algorithm>

#include "platform/core/Object.hpp"
#include "platform/core/Time.hpp"
#include "platform/ui/CanvasGroup.hpp"

namespace skyramp {

namespace {
void AddId(std::vector<int>& v, int id) {
  if (std::find(v.begin(), v.end(), id) == v.end()) v.push_back(id);
}
bool HasId(const std::vector<int>& v, int id) { return std::find(v.begin(), v.end(), id) != v.end(); }
}  // namespace

bool Button::IsInteractable() const {
  if (!interactable || !isActiveAndEnabled()) return false;
  // Starts at the button's own object, so a blocking group there counts as much as one on a
  // parent.
  for (const Object* o = &gameObject(); o; o = o->parent())
    if (const CanvasGroup* g = o->GetComponent<CanvasGroup>(); g && g->isActiveAndEnabled() && !g->interactable)
      return false;
  return true;
}

Button::State Button::state() const {
  if (!IsInteractable()) return State::Disabled;
  // The same pointer must be pressing and hovering. Dragging off ends the pressed look, and
  // dragging back restores it, because leaving does not clear the press.
  for (int id : pressedBy_)
    if (HasId(hoveredBy_, id)) return State::Pressed;
  return hoveredBy_.empty() ? State::Normal : State::Highlighted;
}

glm::vec4 Button::StateColor() const {
  switch (state()) {
    case State::Highlighted: return highlightedColor;
    case State::Pressed: return pressedColor;
    case State::Disabled: return disabledColor;
    case State::Normal: break;
  }
  return normalColor;
}

Image* Button::Target() {
  // Resolved late too: an Image added after the Button on a live object still counts.
  if (!targetGraphic.hasType()) targetGraphic = gameObject().GetComponent<Image>();
  return targetGraphic.get();
}

void Button::Awake() { Target(); }

void Button::OnEnable() {
  tint_ = StateColor();
  if (Image* img = Target()) img->stateTint = tint_;
}

void Button::OnDisable() {
  // Otherwise a button enabled again could start out pressed or highlighted by old pointers.
  pressedBy_.clear();
  hoveredBy_.clear();
}

void Button::Update() {
  Image* img = Target();
  if (!img) return;
  const glm::vec4 want = StateColor();
  if (fadeDuration <= 0.0f) {
    tint_ = want;
  } else {
    // Linear fade in real time, so menus shown at time scale 0 still respond.
    const float step = Time::unscaledDeltaTime() / fadeDuration;
    const glm::vec4 d = want - tint_;
    const float dist = glm::length(d);
    // Snaps when the rest fits in one step, so it cannot overshoot: with step 0.16 a distance of
    // 0.4 goes to 0.24, 0.08, then 0.
    tint_ = dist <= step || dist < 1e-4f ? want : tint_ + d * (step / dist);
  }
  img->stateTint = tint_;
}

void Button::OnPointerDown(const PointerEventData& e) {
  if (IsInteractable()) AddId(pressedBy_, e.pointerId);
}

// Not tied to IsInteractable: a button disabled during a press must still forget the pointer.
void Button::OnPointerUp(const PointerEventData& e) { std::erase(pressedBy_, e.pointerId); }

void Button::OnPointerEnter(const PointerEventData& e) { AddId(hoveredBy_, e.pointerId); }

void Button::OnPointerExit(const PointerEventData& e) { std::erase(hoveredBy_, e.pointerId); }

void Button::OnPointerClick(const PointerEventData&) {
  if (IsInteractable()) onClick.Invoke();
}

std::uint32_t Button::handledPointerEvents() const {
  using namespace pointer_events;
  return kDown | kUp | kEnter | kExit | kClick;
}

}  // namespace skyramp
