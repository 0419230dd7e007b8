/*
 * Assembles ready-styled widgets out of objects and components. Each helper creates a child
 * object, gives it a RectTransform and then a graphic, and returns a reference to the component
 * the caller will most likely adjust. The larger widgets build on the smaller ones: panels,
 * buttons and scroll lists start from AddImage, and a button's label comes from AddText.
 */
#include "platform/ui/UiFactory.hpp"

#include "platform/core/Object.hpp"
#include "platform/core/Scene.hpp"
#include "platform/ui/Button.hpp"
#include "platform/ui/Canvas.hpp"
#include "platform/ui/Image.hpp"
#include "platform/ui/RectTransform.hpp"

namespace skyramp {

Canvas& UiFactory::CreateCanvas(Scene& scene, std::string name, int sortOrder) {
  Object& o = scene.CreateObject(std::move(name));
  Canvas& c = o.AddComponent<Canvas>();
  c.sortOrder = sortOrder;
  return c;
}

Image& UiFactory::AddPanel(Object& parent, std::string name, glm::vec4 color, float cornerRadius, float inset) {
  Image& img = AddImage(parent, std::move(name), color, cornerRadius);
  img.gameObject().GetComponent<RectTransform>()->Stretch(inset);
  return img;
}

Image& UiFactory::AddImage(Object& parent, std::string name, glm::vec4 color, float cornerRadius) {
  Object& o = parent.CreateChild(std::move(name));
  o.AddComponent<RectTransform>();
  Image& img = o.AddComponent<Image>();
  img.color = color;
  img.cornerRadius = cornerRadius;
  return img;
}

Text& UiFactory::AddText(Object& parent, std::string name, std::string text, float fontSize, TextAlign align,
                         glm::vec4 color) {
  Object& o = parent.CreateChild(std::move(name));
  // The height leaves room for one line plus some slack: a font size of 40 gives a 600 by 56 box.
  o.AddComponent<RectTransform>().sizeDelta = {600.0f, fontSize * 1.4f};
  Text& t = o.AddComponent<Text>(std::move(text), fontSize);
  t.alignment = align;
  t.color = color;
  return t;
}

Button& UiFactory::AddButton(Object& parent, std::string name, std::string label, glm::vec4 color) {
  Image& img = AddImage(parent, std::move(name), color, uistyle::kRadius);
  Object& o = img.gameObject();
  o.GetComponent<RectTransform>()->sizeDelta = uistyle::kButtonSize;
  Button& b = o.AddComponent<Button>();
  // The button tints its own background image. The label is a separate child that lets pointers
  // through, so it does not cover the hit area.
  b.targetGraphic = &img;
  Text& t = AddText(o, "Text", std::move(label), uistyle::kFontButton);
  t.gameObject().GetComponent<RectTransform>()->Stretch(12.0f);
  t.fontStyle = FontStyle::Bold;
  // A long label shrinks towards minFontSize to fit the button less its 12-unit inset.
  t.bestFit = true;
  t.shadow = true;
  t.shadowColor = uistyle::kShadow;
  return b;
}

ScrollRect& UiFactory::AddScrollList(Object& parent, std::string name, ScrollRect::Axis axis, float contentLength) {
  // With zero alpha the painter emits nothing for this image; it exists to give the list a surface
  // that receives drags.
  Image& hitArea = AddImage(parent, std::move(name), glm::vec4(0.0f));
  Object& viewport = hitArea.gameObject();
  viewport.GetComponent<RectTransform>()->Stretch();
  Object& content = viewport.CreateChild("Content");
  RectTransform& rt = content.AddComponent<RectTransform>();
  // Across the scroll axis the anchors span the viewport and sizeDelta adds nothing. Along it,
  // anchors and pivot sit at 0 and sizeDelta carries contentLength.
  if (axis == ScrollRect::Axis::Vertical) {
    rt.anchorMin = {0.0f, 0.0f};
    rt.anchorMax = {1.0f, 0.0f};
    rt.pivot = {0.5f, 0.0f};
    rt.sizeDelta = {0.0f, contentLength};
  } else {
    rt.anchorMin = {0.0f, 0.0f};
    rt.anchorMax = {0.0f, 1.0f};
    rt.pivot = {0.0f, 0.5f};
    rt.sizeDelta = {contentLength, 0.0f};
  }
  rt.anchoredPosition = {0.0f, 0.0f};
  ScrollRect& s = viewport.AddComponent<ScrollRect>();
  s.axis = axis;
  s.content = &rt;
  return s;
}

}  // namespace skyramp
