#pragma once
// Short-hands for building screens in code with the default look. Every widget
// gets a RectTransform (centred, 100×100 unless stated); place it afterwards
// through its RectTransform.
//
//   Object& root = UiFactory::CreateCanvas(scene, "Canvas").gameObject();
//   Button& start = UiFactory::AddButton(root, "StartBtn", "PLAY");
//   start.gameObject().GetComponent<RectTransform>()->SetAnchoredRect({0.5f, 1.0f}, {0, -80}, {420, 130});
//   start.onClick.Add("StartBtn_Click", [] { ... });
#include <string>

#include <glm/glm.hpp>

#include "platform/ui/ScrollRect.hpp"
#include "platform/ui/Text.hpp"
#include "platform/ui/UiStyle.hpp"

namespace skyramp {

class Scene;
class Object;
class Canvas;
class Image;
class Button;

class UiFactory {
 public:
  static Canvas& CreateCanvas(Scene& scene, std::string name, int sortOrder = 0);
  // A rounded panel filling its parent less `inset`.
  static Image& AddPanel(Object& parent, std::string name, glm::vec4 color = uistyle::kPanel,
                         float cornerRadius = uistyle::kRadius, float inset = 0.0f);
  static Image& AddImage(Object& parent, std::string name, glm::vec4 color = glm::vec4(1.0f),
                         float cornerRadius = 0.0f);
  static Text& AddText(Object& parent, std::string name, std::string text, float fontSize = uistyle::kFontBody,
                       TextAlign align = TextAlign::MiddleCenter, glm::vec4 color = uistyle::kText);
  // A rounded button with a bold, shadowed label filling it ("Text" child).
  static Button& AddButton(Object& parent, std::string name, std::string label,
                           glm::vec4 color = uistyle::kAccent);
  // A viewport (clear hit area, clipping) filling the parent, with a "Content"
  // child of the given length along the axis, starting at the list's start.
  static ScrollRect& AddScrollList(Object& parent, std::string name, ScrollRect::Axis axis, float contentLength);
};

}  // namespace skyramp
