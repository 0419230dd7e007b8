/*
 * Assembles panels from objects and UI components. MakeCanvas makes the root of a panel under the
 * host, Box and Label add children placed by Apply, and MakeButton puts a Button and a caption on
 * a Box.
 */
#include "platform/kits/local/KitUi.hpp"

#include "platform/core/Object.hpp"
#include "platform/core/Scene.hpp"
#include "platform/kits/local/LocalKitHost.hpp"
#include "platform/ui/Button.hpp"
#include "platform/ui/Canvas.hpp"
#include "platform/ui/Image.hpp"
#include "platform/ui/RectTransform.hpp"
#include "platform/ui/Text.hpp"

namespace skyramp::kitui {

namespace {
// The pivot is the middle, so offset moves the centre of the rect. Where both anchors meet, size
// is the full size: anchored to the right edge, a width of 260 with offset -170 covers the strip
// from 300 to 40 units left of that edge.
void Apply(RectTransform& rt, const Place& p) {
  rt.anchorMin = p.anchorMin;
  rt.anchorMax = p.anchorMax;
  rt.pivot = {0.5f, 0.5f};
  rt.sizeDelta = p.size;
  rt.anchoredPosition = p.offset;
}
}  // namespace

// Returns nullptr when the host has no root, so callers test the result before adding children.
Object* MakeCanvas(const std::string& name, int sortOrder) {
  Object* root = LocalKitHost::Root();
  if (!root) return nullptr;
  Object& o = root->CreateChild(name);
  Canvas& c = o.AddComponent<Canvas>();
  c.sortOrder = sortOrder;
  return &o;
}

Place Centered(glm::vec2 size, glm::vec2 offset) { return Place{{0.5f, 0.5f}, {0.5f, 0.5f}, size, offset}; }

Object& Box(Object& parent, const std::string& name, const Place& place, glm::vec4 color, float cornerRadius) {
  Object& o = parent.CreateChild(name);
  Apply(o.AddComponent<RectTransform>(), place);
  Image& img = o.AddComponent<Image>();
  img.color = color;
  img.cornerRadius = cornerRadius;
  return o;
}

Text& Label(Object& parent, const std::string& name, const std::string& text, float fontSize, const Place& place,
            glm::vec4 color) {
  Object& o = parent.CreateChild(name);
  Apply(o.AddComponent<RectTransform>(), place);
  Text& t = o.AddComponent<Text>(text, fontSize);
  t.color = color;
  t.bestFit = true;
  return t;
}

// The handler is bound under the operation name, not the caption. The caption is a child with the
// default Place, so it covers the whole button whatever size that has.
Button& MakeButton(Object& parent, const std::string& name, const std::string& caption, const std::string& operation,
                   std::function<void()> onClick, const Place& place, glm::vec4 color) {
  Object& o = Box(parent, name, place, color, 18.0f);
  Button& b = o.AddComponent<Button>();
  b.onClick.Add(operation, std::move(onClick));
  Label(o, "Caption", caption, 44.0f, Place{});
  return b;
}

}  // namespace skyramp::kitui
