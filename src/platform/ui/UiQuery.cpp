/*
 * Lists the visible widgets, finds buttons by their bindings and clicks them. Each engine query
 * builds its own UiTree at the current screen size, so node indices and references hold only
 * within that call. The listing walks the nodes forwards and the button search walks them
 * backwards, with the same visibility test. A click repeats the checks on a new tree, then sends
 * the press through the EventSystem or runs the bindings itself.
 */
#include "platform/ui/UiQuery.hpp"

#include <nlohmann/json.hpp>

#include "platform/core/Engine.hpp"
#include "platform/core/Object.hpp"
#include "platform/ui/Button.hpp"
#include "platform/ui/EventSystem.hpp"
#include "platform/ui/Text.hpp"
#include "platform/ui/UiTree.hpp"

namespace skyramp {

namespace {
void BuildTree(const Engine& engine, UiTree& tree) {
  auto& in = const_cast<Engine&>(engine).input();
  tree.Build(engine, in.screenWidth(), in.screenHeight());
}

Button* ActiveButton(const Object& o) {
  Button* b = o.GetComponent<Button>();
  return b && b->isActiveAndEnabled() ? b : nullptr;
}

bool IsSelfOrDescendant(const Object* o, const Object* ancestor) {
  for (; o; o = o->parent())
    if (o == ancestor) return true;
  return false;
}

// The first click handler at or above `o`.
const Component* ClickHandlerOf(const Object* o) {
  // Starts at the object itself and climbs, so a press on a button's label resolves to the button.
  // Disabled handlers and those that don't take clicks are passed over.
  for (; o; o = o->parent())
    for (const auto& c : o->components())
      if (auto* h = dynamic_cast<const IPointerHandler*>(c.get());
          h && c->isActiveAndEnabled() && (h->handledPointerEvents() & pointer_events::kClick))
        return c.get();
  return nullptr;
}

// Whether a press at the node's centre lands on it (or below it in its subtree).
bool Reachable(const UiTree& tree, std::size_t index, const Button* button) {
  const UiNode& n = tree.nodes()[index];
  const glm::vec2 px = tree.mapping(n.canvas).ToScreen(n.bounds.center());
  const int hit = tree.HitTest(px);
  // A hit on a child still counts when the nearest click handler above it is this button; a child
  // that handles clicks itself takes the press away.
  if (button) return hit >= 0 && ClickHandlerOf(tree.nodes()[static_cast<std::size_t>(hit)].object) == button;
  // Nodes are in draw order, so a hit at or before this index means nothing drawn later took the
  // press. For index 5, a hit on 3 passes here, while a hit on 7 passes only if node 7 lies in
  // this widget's subtree.
  if (hit < 0 || static_cast<std::size_t>(hit) <= index) return true;
  return IsSelfOrDescendant(tree.nodes()[static_cast<std::size_t>(hit)].object, n.object);
}

bool Visible(const UiTree& tree, const UiNode& n) { return n.alpha > 0.0f && tree.IsOnScreen(n); }

std::string LabelOf(const Object& o) {
  if (const Text* t = o.GetComponentInChildren<Text>(); t && t->isActiveAndEnabled()) return t->text;
  return {};
}

int NodeOf(const UiTree& tree, const Object* o) {
  for (std::size_t i = 0; i < tree.nodes().size(); ++i)
    if (tree.nodes()[i].object == o) return static_cast<int>(i);
  return -1;
}
}  // namespace

std::vector<UiWidgetInfo> UiQuery::Widgets(const Engine& engine) {
  UiTree tree;
  BuildTree(engine, tree);
  std::vector<UiWidgetInfo> out;
  for (std::size_t i = 0; i < tree.nodes().size(); ++i) {
    const UiNode& n = tree.nodes()[i];
    if (!Visible(tree, n)) continue;
    auto add = [&](const char* kind, std::string text, const Button* b) {
      UiWidgetInfo w;
      w.object = n.object;
      w.path = n.object->path();
      w.kind = kind;
      w.text = std::move(text);
      w.rect = n.bounds;
      w.reachable = Reachable(tree, i, b);
      if (b) {
        w.interactable = b->IsInteractable() && n.interactable;
        for (const UiBinding& bind : b->onClick.bindings()) w.bindings.emplace_back(bind.operation, bind.argument);
      }
      out.push_back(std::move(w));
    };
    if (const Button* b = ActiveButton(*n.object)) {
      add("button", LabelOf(*n.object), b);
      continue;
    }
    // Not exclusive: an object with both a visible image and a visible text gives two entries with
    // the same path.
    if (n.image && n.image->drawColor().a > 0.0f) add("image", {}, nullptr);
    if (n.text && n.text->drawColor().a > 0.0f && !n.text->text.empty()) add("text", n.text->text, nullptr);
  }
  return out;
}

std::vector<Button*> UiQuery::FindButtonsBoundTo(const Engine& engine, std::string_view operation,
                                                 std::string_view argument) {
  UiTree tree;
  BuildTree(engine, tree);
  std::vector<Button*> out;
  // Testing before decrementing keeps the unsigned index in range: three nodes are visited as 2,
  // 1, 0, and an empty tree is skipped.
  for (std::size_t i = tree.nodes().size(); i-- > 0;) {
    const UiNode& n = tree.nodes()[i];
    Button* b = ActiveButton(*n.object);
    if (!b || !Visible(tree, n) || !n.interactable || !b->IsInteractable()) continue;
    if (b->onClick.Has(operation, argument)) out.push_back(b);
  }
  return out;
}

ClickResult UiQuery::ClickButton(Engine& engine, Button& button, ClickMode mode) {
  UiTree tree;
  BuildTree(engine, tree);
  const int index = NodeOf(tree, &button.gameObject());
  // The negative index must be tested first, because the last test indexes the node list with it.
  // A button that is both hidden and disabled reports Invisible.
  if (index < 0 || !button.isActiveAndEnabled() || !Visible(tree, tree.nodes()[static_cast<std::size_t>(index)]))
    return {ClickResult::Status::Invisible, button.gameObject().path()};
  const UiNode& n = tree.nodes()[static_cast<std::size_t>(index)];
  if (!button.IsInteractable() || !n.interactable) return {ClickResult::Status::NotInteractable, n.object->path()};
  EventSystem* es = engine.system<EventSystem>();
  if (mode == ClickMode::Invoke || !es) {
    button.onClick.Invoke();
    return {ClickResult::Status::Clicked, es ? "invoked" : "invoked (no event system)"};
  }
  const glm::vec2 px = tree.mapping(n.canvas).ToScreen(n.bounds.center());
  const EventSystem::ClickOutcome outcome = es->SimulateClick(engine, px);
  // The click may have run handlers that changed the UI, so from here the button is only compared
  // by address and the tree's nodes are not read again.
  if (outcome.clicked && outcome.handler.get() == &button) return {ClickResult::Status::Clicked, {}};
  const Object* hit = outcome.hit.get();
  return {ClickResult::Status::Covered, hit ? hit->path() : std::string("nothing")};
}

nlohmann::json UiQuery::ToJson(const std::vector<UiWidgetInfo>& widgets) {
  nlohmann::json arr = nlohmann::json::array();
  for (const UiWidgetInfo& w : widgets) {
    nlohmann::json j{{"path", w.path}, {"kind", w.kind}, {"reachable", w.reachable},
                     {"rect", {w.rect.x, w.rect.y, w.rect.w, w.rect.h}}};
    if (!w.text.empty()) j["text"] = w.text;
    if (w.kind == "button") {
      j["interactable"] = w.interactable;
      nlohmann::json b = nlohmann::json::array();
      // An empty argument is left out rather than written as an empty string, so readers must
      // treat the key as optional.
      for (const auto& [op, arg] : w.bindings) b.push_back(arg.empty() ? nlohmann::json{{"operation", op}}
                                                                        : nlohmann::json{{"operation", op}, {"argument", arg}});
      j["bindings"] = std::move(b);
    }
    arr.push_back(std::move(j));
  }
  return arr;
}

}  // namespace skyramp
