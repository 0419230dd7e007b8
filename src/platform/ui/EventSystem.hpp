#pragma once
// Turns mouse (button 0) and touches into pointer events on the UI, in the
// input phase of each frame. Every finger is its own pointer (id = fingerId),
// the mouse is kMousePointer; touches are handled first. A mouse press at the
// same place and frame as a new touch is taken for the touch's synthetic echo
// and dropped. The mouse pointer exists once the mouse has moved or clicked.
//
// Per pointer: the topmost raycast target under it (canvas order, then tree
// order) is hit; each event goes to the nearest enabled handler for that event
// at or above the hit widget:
//   enter / exit  when the hovered handler changes (touches hover while down)
//   down          on press; up on release, to the handler that got the down
//   click         on release over the same click handler that was pressed
//   begin drag / drag / end drag  once the pointer moves while down: at once
//                 when the drag handler is the pressed handler itself, else
//                 after kDragThreshold canvas units, which cancels the click
//                 (a list of buttons scrolls instead of clicking)
//   scroll        mouse wheel, to the handler under the mouse
#include <cstdint>
#include <vector>

#include <glm/glm.hpp>

#include "platform/core/Engine.hpp"
#include "platform/core/Ref.hpp"
#include "platform/ui/IPointerHandler.hpp"
#include "platform/ui/UiTree.hpp"

namespace skyramp {

class Component;
class Object;

class EventSystem : public EngineSystem {
 public:
  static constexpr float kDragThreshold = 12.0f;  // canvas units
  static constexpr int kSyntheticPointer = -100;  // pointer id of SimulateClick

  // The running engine's event system, or nullptr.
  static EventSystem* Current();

  void OnInput(Engine& engine) override;
  void OnSceneUnloading(Engine& engine, Scene& scene) override;

  // Whether the mouse, or any finger that is down, is over a raycast target.
  bool IsPointerOverGameObject() const;
  bool IsPointerOverUI(int pointerId) const;
  // The object hit by a pointer last frame (nullptr when none).
  Object* HoveredObject(int pointerId) const;

  struct ClickOutcome {
    bool clicked = false;      // a click handler took the click
    Ref<Component> handler;    // which one
    Ref<Object> hit;           // the widget under the point
  };
  // A press and a release at a window-pixel point, right now, through the same
  // hit-testing and delivery as real input.
  ClickOutcome SimulateClick(Engine& engine, glm::vec2 screenPx);

 private:
  struct Pointer {
    int id = 0;
    bool seen = false;          // present in this frame's input
    bool down = false;
    bool dragging = false;
    bool eligibleForClick = false;
    glm::vec2 screen{0.0f};
    glm::vec2 position{0.0f};   // canvas units
    glm::vec2 pressPosition{0.0f};
    int canvas = -1;            // canvas index in the current tree (for units)
    Ref<Canvas> pressCanvas;
    float pressScale = 1.0f;
    Ref<Object> hit;
    Ref<Component> hover, press, click, drag;
  };
  struct Sample {
    int id;
    glm::vec2 screen;
    bool pressed, released;
  };

  void Process(Engine& engine, const Sample& s);
  void Release(Pointer& p, bool overClick);
  void Cancel(Pointer& p);
  void UpdateHover(Pointer& p, Object* hit);
  void Press(Pointer& p, Object* hit);
  void Move(Pointer& p, glm::vec2 delta);
  void Scroll(Engine& engine, Pointer& p, float wheel);
  PointerEventData Data(const Pointer& p, glm::vec2 delta = glm::vec2(0.0f)) const;
  Pointer& Find(int id);
  Object* HitAt(Engine& engine, Pointer& p);
  void Refresh(Engine& engine);
  template <typename F>
  void Deliver(const Ref<Component>& target, std::uint32_t event, F&& call);

  UiTree tree_;
  bool treeFresh_ = false;
  std::vector<Pointer> pointers_;
  std::vector<Sample> samples_;
  Ref<Component> lastClick_;
  bool mouseActive_ = false;
};

}  // namespace skyramp
