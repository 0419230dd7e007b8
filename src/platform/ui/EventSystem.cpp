/*
 * Turns each frame's touches and mouse state into samples, runs every sample through a hit test,
 * and sends the resulting events to widget handlers. Process drives one pointer: it refreshes the
 * hit and hover first, then presses or moves, then releases. The Pointer records persist between
 * frames and remember which handlers took the press, click and drag, so later events go to those
 * and not to whatever lies underneath by then. The widget tree is rebuilt lazily, on the first hit
 * test after new input, a delivered event or a scene unload.
 */
#include "platform/ui/EventSystem.hpp"

#include <algorithm>
#include <exception>

#include "platform/core/Log.hpp"
#include "platform/core/Object.hpp"

namespace skyramp {

namespace {
using namespace pointer_events;

// The nearest enabled handler of an event at or above an object.
Component* NearestHandler(Object* o, std::uint32_t event) {
  for (; o; o = o->parent()) {
    // An inactive object or disabled component is passed over, but the climb goes on, so an
    // ancestor can still take the event.
    if (!o->activeInHierarchy()) continue;
    for (const auto& c : o->components()) {
      if (c->destroyed() || !c->enabled()) continue;
      if (auto* h = dynamic_cast<IPointerHandler*>(c.get()); h && (h->handledPointerEvents() & event)) return c.get();
    }
  }
  return nullptr;
}

const char* EventName(std::uint32_t e) {
  switch (e) {
    case kDown: return "OnPointerDown";
    case kUp: return "OnPointerUp";
    case kEnter: return "OnPointerEnter";
    case kExit: return "OnPointerExit";
    case kClick: return "OnPointerClick";
    case kBeginDrag: return "OnBeginDrag";
    case kDrag: return "OnDrag";
    case kEndDrag: return "OnEndDrag";
    case kScroll: return "OnScroll";
    default: return "pointer event";
  }
}
}  // namespace

EventSystem* EventSystem::Current() { return Engine::Exists() ? Engine::Get().system<EventSystem>() : nullptr; }

void EventSystem::Refresh(Engine& engine) {
  if (treeFresh_) return;
  const Input& in = engine.input();
  tree_.Build(engine, in.screenWidth(), in.screenHeight());
  treeFresh_ = true;
}

EventSystem::Pointer& EventSystem::Find(int id) {
  for (Pointer& p : pointers_)
    if (p.id == id) return p;
  Pointer p;
  p.id = id;
  pointers_.push_back(p);
  return pointers_.back();
}

// Delivers one event; a throwing handler is logged, and the tree is rebuilt
// before the next hit test because a handler may have changed it.
template <typename F>
void EventSystem::Deliver(const Ref<Component>& target, std::uint32_t event, F&& call) {
  Component* comp = target.get();
  if (!comp || !comp->isActiveAndEnabled()) return;
  auto* handler = dynamic_cast<IPointerHandler*>(comp);
  if (!handler) return;
  // Cleared before the call, so the tree also counts as stale when the handler throws or runs a
  // hit test itself.
  treeFresh_ = false;
  try {
    call(*handler);
  } catch (const std::exception& e) {
    log::Error("{} on '{}' failed: {}", EventName(event), comp->gameObject().path(), e.what());
  } catch (...) {
    log::Error("{} on '{}' failed", EventName(event), comp->gameObject().path());
  }
}

void EventSystem::OnInput(Engine& engine) {
  treeFresh_ = false;
  const Input& in = engine.input();
  samples_.clear();
  bool touchBegan = false;
  for (const Touch& t : in.touches()) {
    const bool ended = t.phase == TouchPhase::Ended || t.phase == TouchPhase::Canceled;
    // A finger with no pressed pointer counts as beginning whatever its phase, so a touch first
    // seen while moving, or already ended, still gets its press before its release.
    const bool known = std::any_of(pointers_.begin(), pointers_.end(), [&](const Pointer& p) { return p.id == t.fingerId && p.down; });
    const bool began = t.phase == TouchPhase::Began || !known;
    touchBegan = touchBegan || began;
    samples_.push_back({t.fingerId, t.position, began, ended});
  }
  // Until a real mouse moves or clicks, there is no mouse pointer (phones):
  // a cursor parked at (0, 0) must not hover the corner's back button.
  mouseActive_ = mouseActive_ || in.mouseDelta() != glm::vec2(0.0f) || in.GetMouseButton(0) || in.GetMouseButtonUp(0) ||
                 in.mouseScrollDelta() != 0.0f;
  Sample mouse{kMousePointer, in.mousePosition(), in.GetMouseButtonDown(0), in.GetMouseButtonUp(0)};
  if (mouse.pressed && touchBegan) {
    // Only touches are in samples_ at this point. Just the press is dropped: the mouse still
    // hovers, and its later release does nothing because its pointer never went down.
    for (const Sample& s : samples_)
      if (s.pressed && glm::length(s.screen - mouse.screen) < 2.0f) mouse.pressed = false;  // a touch's echo
  }
  if (mouseActive_) samples_.push_back(mouse);

  for (Pointer& p : pointers_) p.seen = false;
  for (const Sample& s : samples_) Process(engine, s);
  // Fingers that vanished without an end (input cleared, window lost focus).
  for (std::size_t i = pointers_.size(); i-- > 0;) {
    // The mouse pointer outlives frames without a mouse sample. Walking backwards keeps the erase
    // from shifting entries not yet visited.
    if (pointers_[i].seen || pointers_[i].id == kMousePointer) continue;
    Cancel(pointers_[i]);
    pointers_.erase(pointers_.begin() + static_cast<std::ptrdiff_t>(i));
  }
  if (const float wheel = in.mouseScrollDelta(); wheel != 0.0f && mouseActive_) Scroll(engine, Find(kMousePointer), wheel);
}

Object* EventSystem::HitAt(Engine& engine, Pointer& p) {
  Refresh(engine);
  const int idx = tree_.HitTest(p.screen);
  // With nothing hit, the first canvas still supplies units for the position; -1 means there is no
  // canvas at all.
  p.canvas = idx >= 0 ? tree_.nodes()[static_cast<std::size_t>(idx)].canvas : (tree_.canvases().empty() ? -1 : 0);
  if (p.down) {
    // A held pointer keeps the scale it was pressed with, so drag distances stay in one unit even
    // over a canvas with another scale. At scale 0.5, pixel 300 is unit 600.
    p.position = p.screen / p.pressScale;
  } else {
    p.position = p.canvas >= 0 ? tree_.mapping(p.canvas).ToCanvas(p.screen) : p.screen;
  }
  return idx >= 0 ? tree_.nodes()[static_cast<std::size_t>(idx)].object : nullptr;
}

void EventSystem::Process(Engine& engine, const Sample& s) {
  // Pointers may be added below; work on an index, not a reference. Handlers
  // may destroy objects at once, so the hit is held by handle between events.
  const auto at = static_cast<std::size_t>(&Find(s.id) - pointers_.data());
  auto ptr = [&]() -> Pointer& { return pointers_[at]; };
  ptr().seen = true;
  // Read before HitAt overwrites the position, as the drag delta is the difference between the
  // two.
  const glm::vec2 oldPosition = ptr().position;
  ptr().screen = s.screen;
  const Ref<Object> hit = HitAt(engine, ptr());
  const bool touchLike = s.id != kMousePointer;

  // Fingers hover only while they are down.
  if (!touchLike || s.pressed || ptr().down) UpdateHover(ptr(), hit.get());
  // Press and release are separate checks, so a tap that starts and ends within one frame goes
  // through both. The press frame itself sends no drag.
  if (s.pressed && !ptr().down) {
    Press(ptr(), hit.get());
  } else if (ptr().down) {
    const glm::vec2 delta = ptr().position - oldPosition;
    if (delta.x != 0.0f || delta.y != 0.0f) Move(ptr(), delta);
  }
  if (s.released && ptr().down) {
    // Tested again because the hover, press or drag handlers above may have moved or removed
    // widgets.
    const Ref<Object> over = HitAt(engine, ptr());
    Release(ptr(), over && NearestHandler(over.get(), kClick) == ptr().click.get());
    // A lifted finger hovers over nothing, so its handler gets an exit. This also clears the hit,
    // which the next line puts back.
    if (touchLike) UpdateHover(ptr(), nullptr);
    ptr().hit = over;  // a finger lifted this frame still reads as over what it left
  }
}

PointerEventData EventSystem::Data(const Pointer& p, glm::vec2 delta) const {
  PointerEventData d;
  d.pointerId = p.id;
  d.position = p.position;
  d.delta = delta;
  d.pressPosition = p.pressPosition;
  d.screenPosition = p.screen;
  d.dragging = p.dragging;
  // While held, events name the canvas that was pressed, matching the units of the position.
  if (p.down && p.pressCanvas) {
    d.canvas = p.pressCanvas.get();
  } else if (p.canvas >= 0 && static_cast<std::size_t>(p.canvas) < tree_.canvases().size()) {
    d.canvas = tree_.canvases()[static_cast<std::size_t>(p.canvas)];
  }
  return d;
}

void EventSystem::UpdateHover(Pointer& p, Object* hit) {
  // Stored even when the handler stays the same, because the IsPointerOver queries also count
  // widgets that have no handler.
  p.hit = hit;
  Component* now = NearestHandler(hit, kEnter);
  // Moving between two children of one button resolves to the same handler, so neither exit nor
  // enter is sent.
  if (now == p.hover.get()) return;
  const PointerEventData d = Data(p);
  const Ref<Component> old = p.hover;
  p.hover = now;
  Deliver(old, kExit, [&](IPointerHandler& h) { h.OnPointerExit(d); });
  Deliver(p.hover, kEnter, [&](IPointerHandler& h) { h.OnPointerEnter(d); });
}

void EventSystem::Press(Pointer& p, Object* hit) {
  p.down = true;
  p.dragging = false;
  p.eligibleForClick = true;
  p.pressPosition = p.position;
  p.pressScale = p.canvas >= 0 ? tree_.mapping(p.canvas).scale : 1.0f;
  p.pressCanvas = p.canvas >= 0 ? tree_.canvases()[static_cast<std::size_t>(p.canvas)] : nullptr;
  p.press = NearestHandler(hit, kDown);
  p.click = NearestHandler(hit, kClick);
  // The handler is chosen by kDrag alone; begin and end of the drag go to this same component
  // without consulting its event mask again.
  p.drag = NearestHandler(hit, kDrag);
  const PointerEventData d = Data(p);
  Deliver(p.press, kDown, [&](IPointerHandler& h) { h.OnPointerDown(d); });
}

void EventSystem::Move(Pointer& p, glm::vec2 delta) {
  if (!p.drag) return;
  if (!p.dragging) {
    const bool self = p.drag.get() == p.press.get();
    // Measured from the press point, not per frame, so slow movement adds up. At scale 0.5 the 12
    // units are 6 window pixels.
    if (!self && glm::length(p.position - p.pressPosition) < kDragThreshold) return;
    p.dragging = true;
    const PointerEventData d = Data(p, delta);
    if (!self) {
      // The drag belongs to an ancestor (a list): the press is over, no click.
      p.eligibleForClick = false;
      const Ref<Component> press = p.press;
      // Forgotten before the up is delivered, so Release or Cancel cannot send the same handler a
      // second up.
      p.press.reset();
      Deliver(press, kUp, [&](IPointerHandler& h) { h.OnPointerUp(d); });
    }
    Deliver(p.drag, kBeginDrag, [&](IPointerHandler& h) { h.OnBeginDrag(d); });
  }
  // The frame that starts the drag sends both begin and drag. Its delta covers that frame's step
  // only; the whole distance is position minus pressPosition.
  const PointerEventData d = Data(p, delta);
  Deliver(p.drag, kDrag, [&](IPointerHandler& h) { h.OnDrag(d); });
}

void EventSystem::Release(Pointer& p, bool overClick) {
  // The event data and handlers are copied first and the pointer is reset before any delivery.
  // Handlers thus see the press canvas and dragging flag as they were, while the pointer itself is
  // already up.
  const PointerEventData d = Data(p);
  const Ref<Component> press = p.press, click = p.click, drag = p.drag;
  const bool clicks = overClick && p.eligibleForClick;
  const bool dragging = p.dragging;
  p.down = false;
  p.dragging = false;
  p.press.reset();
  p.click.reset();
  p.drag.reset();
  p.pressCanvas.reset();
  Deliver(press, kUp, [&](IPointerHandler& h) { h.OnPointerUp(d); });
  if (clicks && click) {
    // SimulateClick reads this afterwards to learn which handler took the click.
    lastClick_ = click;
    Deliver(click, kClick, [&](IPointerHandler& h) { h.OnPointerClick(d); });
  }
  if (dragging) Deliver(drag, kEndDrag, [&](IPointerHandler& h) { h.OnEndDrag(d); });
}

// Ends a pointer without a click: the pressed handler gets its up, a running drag its end, and the
// hovered handler its exit, so none is left believing the pointer is still there.
void EventSystem::Cancel(Pointer& p) {
  const PointerEventData d = Data(p);
  const Ref<Component> press = p.press, drag = p.drag;
  const bool dragging = p.down && p.dragging;
  const bool wasDown = p.down;
  p.down = p.dragging = false;
  p.press.reset();
  p.click.reset();
  p.drag.reset();
  p.pressCanvas.reset();
  if (wasDown) Deliver(press, kUp, [&](IPointerHandler& h) { h.OnPointerUp(d); });
  if (dragging) Deliver(drag, kEndDrag, [&](IPointerHandler& h) { h.OnEndDrag(d); });
  UpdateHover(p, nullptr);
}

void EventSystem::Scroll(Engine& engine, Pointer& p, float wheel) {
  Object* hit = HitAt(engine, p);
  const Ref<Component> target = NearestHandler(hit, kScroll);
  PointerEventData d = Data(p);
  d.scrollDelta = {0.0f, wheel};
  Deliver(target, kScroll, [&](IPointerHandler& h) { h.OnScroll(d); });
}

EventSystem::ClickOutcome EventSystem::SimulateClick(Engine& engine, glm::vec2 screenPx) {
  treeFresh_ = false;
  ClickOutcome out;
  lastClick_.reset();
  Process(engine, {kSyntheticPointer, screenPx, true, false});
  // Read between the two steps, so it names the widget under the press, before the release runs a
  // click handler that may change the screen. Find looks the pointer up again by id.
  out.hit = Find(kSyntheticPointer).hit;
  Process(engine, {kSyntheticPointer, screenPx, false, true});
  out.handler = lastClick_;
  out.clicked = static_cast<bool>(lastClick_);
  lastClick_.reset();
  for (std::size_t i = 0; i < pointers_.size(); ++i)
    if (pointers_[i].id == kSyntheticPointer) {
      // The synthetic pointer has no sample in the next frame, so it is ended and removed at once.
      // The search goes by id because handlers may have altered the list.
      Cancel(pointers_[i]);
      pointers_.erase(pointers_.begin() + static_cast<std::ptrdiff_t>(i));
      break;
    }
  return out;
}

void EventSystem::OnSceneUnloading(Engine&, Scene&) {
  // Presses do not carry over into the next scene's widgets.
  for (Pointer& p : pointers_) {
    // State is dropped silently: no up, exit or end of drag is delivered to the widgets of the
    // scene going away.
    p.down = p.dragging = p.eligibleForClick = false;
    p.press.reset();
    p.click.reset();
    p.drag.reset();
    p.hover.reset();
    p.pressCanvas.reset();
  }
  treeFresh_ = false;
}

bool EventSystem::IsPointerOverUI(int pointerId) const {
  for (const Pointer& p : pointers_)
    if (p.id == pointerId) return p.hit.alive();
  return false;
}

bool EventSystem::IsPointerOverGameObject() const {
  for (const Pointer& p : pointers_)
    if (p.id != kSyntheticPointer && p.hit.alive()) return true;
  return false;
}

Object* EventSystem::HoveredObject(int pointerId) const {
  for (const Pointer& p : pointers_)
    if (p.id == pointerId) return p.hit.get();
  return nullptr;
}

}  // namespace skyramp
