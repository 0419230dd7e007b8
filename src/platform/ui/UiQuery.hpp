#pragma once
// What the automation driver sees of the UI: the visible widgets in draw
// order, buttons found by the operations they are bound to, and clicks that
// go through real hit-testing.
//
// Visible: active and enabled, not faded out by a CanvasGroup, with a
// non-empty rect that is at least partly inside its clip and its canvas.
// Images and texts must also have some alpha; a button counts however its
// image looks (a clear hit area is still a button). An object with a Button is
// listed once, as the button.
#include <string>
#include <utility>
#include <vector>

#include <nlohmann/json_fwd.hpp>

#include "platform/ui/UiMath.hpp"

namespace skyramp {

class Engine;
class Button;
class Object;

struct UiWidgetInfo {
  Object* object = nullptr;  // valid until the tree changes
  std::string path;          // Object::path()
  std::string kind;          // "button", "text" or "image"
  std::string text;          // a text's string; a button's first Text below it
  bool interactable = false; // buttons only
  bool reachable = false;    // a press at its centre lands on it (not covered)
  std::vector<std::pair<std::string, std::string>> bindings;  // operation, argument
  UiRect rect;               // canvas units
};

enum class ClickMode { Pointer, Invoke };

struct ClickResult {
  enum class Status { Clicked, Covered, NotInteractable, Invisible, NoEventSystem };
  Status status = Status::Invisible;
  std::string detail;  // for Covered: the path of what took the press
  bool ok() const { return status == Status::Clicked; }
};

class UiQuery {
 public:
  static std::vector<UiWidgetInfo> Widgets(const Engine& engine);
  // Visible, interactable buttons with a binding to `operation` (and to
  // `argument`, unless it is empty), topmost first.
  static std::vector<Button*> FindButtonsBoundTo(const Engine& engine, std::string_view operation,
                                                 std::string_view argument = {});
  // Pointer: a press and release at the button's centre through the event
  // system, so whatever covers the button takes it instead. Invoke: runs the
  // bindings directly (still refused for an invisible or disabled button).
  // Pointer mode without an EventSystem falls back to Invoke.
  static ClickResult ClickButton(Engine& engine, Button& button, ClickMode mode = ClickMode::Pointer);
  // The widget list as JSON (an array of objects with the fields above).
  static nlohmann::json ToJson(const std::vector<UiWidgetInfo>& widgets);
};

}  // namespace skyramp
