#pragma once
// Pointer events for widgets that want them (on-screen pedals, drag cameras,
// the steering wheel, scroll lists). A component implements IPointerHandler
// next to Component; the event system delivers each event to the nearest
// enabled handler for that event at or above the widget under the pointer, so
// a button inside a scroll list takes the clicks while the list takes the drags.
//
// Pointer ids: the mouse is kMousePointer; each finger is its touch fingerId.
#include <cstdint>

#include <glm/glm.hpp>

namespace skyramp {

class Canvas;

constexpr int kMousePointer = -1;

struct PointerEventData {
  int pointerId = kMousePointer;
  glm::vec2 position{0.0f};       // canvas units
  glm::vec2 delta{0.0f};          // canvas units since the last event of this pointer
  glm::vec2 pressPosition{0.0f};  // canvas units where it went down
  glm::vec2 screenPosition{0.0f}; // window pixels
  glm::vec2 scrollDelta{0.0f};    // mouse wheel notches (OnScroll; y > 0 away from the user)
  bool dragging = false;
  const Canvas* canvas = nullptr; // whose units the positions are in
};

namespace pointer_events {
constexpr std::uint32_t kDown = 1u << 0, kUp = 1u << 1, kEnter = 1u << 2, kExit = 1u << 3, kClick = 1u << 4,
                        kBeginDrag = 1u << 5, kDrag = 1u << 6, kEndDrag = 1u << 7, kScroll = 1u << 8;
constexpr std::uint32_t kAll = 0x1FFu;
}  // namespace pointer_events

class IPointerHandler {
 public:
  virtual ~IPointerHandler() = default;
  virtual void OnPointerDown(const PointerEventData&) {}
  virtual void OnPointerUp(const PointerEventData&) {}
  virtual void OnPointerEnter(const PointerEventData&) {}
  virtual void OnPointerExit(const PointerEventData&) {}
  virtual void OnPointerClick(const PointerEventData&) {}
  virtual void OnBeginDrag(const PointerEventData&) {}
  virtual void OnDrag(const PointerEventData&) {}
  virtual void OnEndDrag(const PointerEventData&) {}
  virtual void OnScroll(const PointerEventData&) {}
  // Which of the events above this handler takes (pointer_events bits); the
  // others go on to its ancestors.
  virtual std::uint32_t handledPointerEvents() const { return pointer_events::kAll; }
};

}  // namespace skyramp
