// Reading the visible widgets and pressing buttons through the same
// hit-testing as the mouse.
#include <string>
#include <vector>

#include "app/CommandTable.hpp"
#include "platform/core/Engine.hpp"
#include "platform/core/Object.hpp"
#include "platform/ui/Button.hpp"
#include "platform/ui/UiQuery.hpp"

namespace skyramp {

namespace {

Json BindingsJson(const std::vector<std::pair<std::string, std::string>>& bindings) {
  Json a = Json::array();
  for (const auto& [op, arg] : bindings) a.push_back(Json{{"operation", op}, {"argument", arg}});
  return a;
}

// Gives the form the click command takes, so a binding named in a message can be typed back:
// "SwitchNextMenu EvirementSelection", or the operation alone when there is no argument.
std::string BindingText(const std::string& op, const std::string& arg) { return arg.empty() ? op : op + " " + arg; }

// The interaction fields and bindings are added for buttons alone, so a reader must not expect
// them on other kinds. The rectangle is given for each widget.
Json Ui(CommandContext& ctx) {
  Json list = Json::array();
  for (const UiWidgetInfo& w : UiQuery::Widgets(ctx.engine())) {
    Json j{{"path", w.path}, {"kind", w.kind}, {"text", w.text}};
    if (w.kind == "button") {
      j["interactable"] = w.interactable;
      j["reachable"] = w.reachable;
      j["bindings"] = BindingsJson(w.bindings);
    }
    j["rect"] = Json{{"x", w.rect.x}, {"y", w.rect.y}, {"w", w.rect.w}, {"h", w.rect.h}};
    list.push_back(std::move(j));
  }
  return Json{{"widgets", std::move(list)}};
}

// "Canvas/Menu/Play (StartBtn_Click; SwitchNextMenu EvirementSelection)", for errors.
std::string ButtonsOnScreen(const Engine& engine) {
  // Buttons that cannot be pressed are listed too and marked, which helps explain why Click found
  // no match. An empty screen gives "none", so the message never ends in a blank.
  std::string out;
  for (const UiWidgetInfo& w : UiQuery::Widgets(engine)) {
    if (w.kind != "button") continue;
    std::string ops;
    for (const auto& [op, arg] : w.bindings) ops += (ops.empty() ? "" : "; ") + BindingText(op, arg);
    out += (out.empty() ? "" : ", ") + w.path + " (" + (ops.empty() ? "no bindings" : ops) +
           (w.interactable ? "" : ", not interactable") + ")";
  }
  return out.empty() ? "none" : out;
}

// There is no default case, so a compiler that warns about unhandled enum values can point out a
// new status; the return after the switch covers it at run time.
std::string ClickFailure(const ClickResult& r) {
  switch (r.status) {
    case ClickResult::Status::Clicked: return {};
    case ClickResult::Status::Covered: return "the press landed on " + r.detail + " instead";
    case ClickResult::Status::NotInteractable: return "the button is not interactable";
    case ClickResult::Status::Invisible: return "the button is not visible";
    case ClickResult::Status::NoEventSystem: return "there is no event system";
  }
  return "the click failed";
}

Json Press(CommandContext& ctx, Button& button, const std::string& operation, const std::string& argument) {
  // The path is copied before the click, because the click or the frame after it may destroy the
  // button.
  const std::string path = button.gameObject().path();
  // Pointer mode sends the press through hit-testing, so a button that lies under another widget
  // fails with Covered and names what was hit.
  const ClickResult r = UiQuery::ClickButton(ctx.engine(), button, ClickMode::Pointer);
  if (!r.ok()) ctx.Fail(path + ": " + ClickFailure(r));
  int frames = 0;
  if (ctx.Frame()) frames = 1;
  Json j{{"clicked", path}};
  // ClickObject passes an empty operation, which leaves both fields out of its answer.
  if (!operation.empty()) {
    j["operation"] = operation;
    j["argument"] = argument;
  }
  j["frames"] = frames;
  return j;
}

Json Click(CommandContext& ctx) {
  const std::string& operation = ctx.arg(0);
  const std::string argument = ctx.has(1) ? ctx.arg(1) : std::string();
  const std::string what = BindingText(operation, argument);
  std::vector<Button*> found = UiQuery::FindButtonsBoundTo(ctx.engine(), operation, argument);
  // An empty result must stop here, since the last line takes the front element.
  if (found.empty())
    ctx.Fail("no visible, interactable button is bound to " + what + "; buttons on screen: " +
             ButtonsOnScreen(ctx.engine()));
  // Two or more matches fail instead of pressing the first one, so a script does not depend on
  // search order. The listed paths can be given to click-object to choose one.
  if (found.size() > 1) {
    std::string paths;
    for (Button* b : found) paths += (paths.empty() ? "" : ", ") + b->gameObject().path();
    ctx.Fail(std::to_string(found.size()) + " buttons are bound to " + what + ": " + paths +
             " (use click-object PATH)");
  }
  return Press(ctx, *found.front(), operation, argument);
}

Json ClickObject(CommandContext& ctx) {
  const std::string& path = ctx.arg(0);
  // Finds the object by path alone, so it can reach a button with no bindings. Whether the button
  // can be pressed is left to Press, which reports a disabled or covered one.
  Object* obj = ctx.engine().Find(path);
  if (!obj) ctx.Fail("no active object at '" + path + "'");
  Button* button = obj->GetComponent<Button>();
  if (!button) ctx.Fail("'" + path + "' is not a button");
  return Press(ctx, *button, {}, {});
}

}  // namespace

// The last two numbers are the argument limits: click takes one or two, so Click tests has(1)
// before reading ARG.
void AddUiCommands(CommandTable& t) {
  t.Add({"ui", "ui", "The visible widgets: object path, kind, text, interactable, bound operations.", 0, 0, Ui});
  t.Add({"click", "click OPERATION [ARG]",
         "Presses and releases the one visible, interactable button bound to OPERATION (with ARG).", 1, 2, Click});
  t.Add({"click-object", "click-object PATH", "Presses and releases the button at an object path.", 1, 1,
         ClickObject});
}

}  // namespace skyramp
