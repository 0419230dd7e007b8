/*
 * Builds the menu widgets as trees of objects carrying rects, images, texts and buttons. Node and
 * FullNode create an object with its rect, Box, Label and IconImage put one graphic on it, and the
 * buttons, header, popup, hint and stars are assembled from those. Creation order matters, since
 * earlier siblings are drawn first: shadows come before faces and the dim layer before the card.
 * The y axis points down, so a positive offset lowers a widget. Gradients and icons are shared
 * through UiTextures.
 */
#include "content/screens/UiStyle.hpp"

#include "platform/core/Object.hpp"
#include "platform/ui/Button.hpp"
#include "platform/ui/Image.hpp"
#include "platform/ui/RectTransform.hpp"
#include "platform/ui/UiTextures.hpp"

namespace skyramp::style {

namespace {

// Reuses a rect the object already has, so placing it twice moves it instead of adding a second
// RectTransform.
RectTransform& Rect(Object& o) {
  auto* rt = o.GetComponent<RectTransform>();
  return rt ? *rt : o.AddComponent<RectTransform>();
}

void Apply(Object& o, const Place& p) { Rect(o).SetAnchoredRect(p.anchor, p.position, p.size); }

UiTextureId Gradient(glm::vec4 top, glm::vec4 bottom) {
  // One texture per colour pair; the name keeps repeated builds from adding copies.
  const std::string name = "gradient-" + std::to_string(top.r) + std::to_string(top.g) + std::to_string(top.b) +
                           std::to_string(top.a) + "-" + std::to_string(bottom.r) + std::to_string(bottom.g) +
                           std::to_string(bottom.b) + std::to_string(bottom.a);
  UiTextures& textures = UiTextures::Default();
  // Find answers kUiWhite for an unknown name, so that id means the gradient still has to be made.
  if (UiTextureId id = textures.Find(name); id != kUiWhite) return id;
  return textures.Add(name, 4, 256, uishapes::VerticalGradient(4, 256, top, bottom));
}

// The state colours multiply the face's own colour: white leaves it as set and pressed takes it to
// 80 percent. To recolour a button, change face.color and leave these alone.
void ApplyLook(Button& b, Image& face, glm::vec4 color) {
  face.color = color;
  b.targetGraphic = &face;
  b.normalColor = {1, 1, 1, 1};
  b.highlightedColor = {1.08f, 1.08f, 1.08f, 1.0f};
  b.pressedColor = {0.80f, 0.80f, 0.80f, 1.0f};
  b.disabledColor = {0.55f, 0.55f, 0.60f, 0.75f};
}

}  // namespace

Place At(glm::vec2 anchor, glm::vec2 position, glm::vec2 size) { return {anchor, position, size}; }
Place Centre(glm::vec2 size, glm::vec2 offset) { return {{0.5f, 0.5f}, offset, size}; }

Object& Node(Object& parent, const std::string& name, const Place& place) {
  Object& o = parent.CreateChild(name);
  Apply(o, place);
  return o;
}

Object& FullNode(Object& parent, const std::string& name, float inset) {
  Object& o = parent.CreateChild(name);
  Rect(o).Stretch(inset);
  return o;
}

// The shadow is a second Box of the same size, made first and 8 units lower; passing false for it
// ends the recursion after one level.
Image& Box(Object& parent, const std::string& name, const Place& place, glm::vec4 color, float radius, bool shadow) {
  if (shadow) {
    Place s = place;
    s.position.y += kShadowDrop;
    Image& sh = Box(parent, name + "Shadow", s, kShadow, radius, false);
    sh.raycastTarget = false;
  }
  Object& o = Node(parent, name, place);
  Image& img = o.AddComponent<Image>();
  img.color = color;
  img.cornerRadius = radius;
  return img;
}

Image& Backdrop(Object& parent, const std::string& name, glm::vec4 top, glm::vec4 bottom) {
  Object& o = FullNode(parent, name);
  Image& img = o.AddComponent<Image>();
  img.sprite = Gradient(top, bottom);
  img.raycastTarget = false;
  return img;
}

Image& Dim(Object& parent) {
  Object& o = FullNode(parent, "Dim");
  Image& img = o.AddComponent<Image>();
  img.color = kDim;
  return img;  // catches pointers: nothing under an open popup is pressed
}

Text& Label(Object& parent, const std::string& name, const std::string& text, float size, const Place& place,
            TextAlign align, glm::vec4 color, bool bold) {
  Object& o = Node(parent, name, place);
  Text& t = o.AddComponent<Text>(text, size);
  t.alignment = align;
  t.color = color;
  t.fontStyle = bold ? FontStyle::Bold : FontStyle::Normal;
  t.bestFit = true;
  // Best fit may shrink the text to 28 units but no further. A label that starts smaller has its
  // own size as the floor, so 22 stays 22.
  t.minFontSize = std::min(size, kFontSmall);
  t.shadow = true;
  t.shadowColor = {0, 0, 0, 0.35f};
  t.shadowOffset = {0.0f, 2.0f};
  return t;
}

Image& IconImage(Object& parent, const std::string& name, UiIcon icon, const Place& place, glm::vec4 color) {
  Object& o = Node(parent, name, place);
  Image& img = o.AddComponent<Image>();
  img.sprite = UiTextures::Default().Icon(icon, 128);
  img.color = color;
  img.preserveAspect = true;
  img.raycastTarget = false;
  return img;
}

// The tree is Shadow, then Face, with Shine, Icon and Label inside the face. MakeDisabledButton
// finds these parts by name, so renaming one here breaks its dimming.
Button& MakeButton(Object& parent, const std::string& name, const std::string& label, const Place& place,
                   const ButtonLook& look) {
  Object& o = Node(parent, name, place);
  Button& b = o.AddComponent<Button>();

  Object& shadow = FullNode(o, "Shadow");
  Rect(shadow).anchoredPosition = {0.0f, kShadowDrop};
  Image& sh = shadow.AddComponent<Image>();
  sh.color = kShadow;
  // Half the height caps the radius: an 80-unit button gets the full 26, a 40-unit one gets 20 and
  // round ends.
  sh.cornerRadius = std::min(kRadius, place.size.y / 2.0f);
  sh.raycastTarget = false;

  Object& faceObj = FullNode(o, "Face");
  Image& face = faceObj.AddComponent<Image>();
  face.cornerRadius = std::min(kRadius, place.size.y / 2.0f);
  ApplyLook(b, face, look.color);

  // A lighter top half gives the face a little depth.
  Object& shine = faceObj.CreateChild("Shine");
  RectTransform& sr = shine.AddComponent<RectTransform>();
  // The bottom inset of half the height keeps the shine in the upper half. Its radius is the
  // face's less the 6-unit side inset, so the two curves run parallel.
  sr.SetInsets(6.0f, 5.0f, 6.0f, place.size.y * 0.5f);
  Image& shineImg = shine.AddComponent<Image>();
  shineImg.color = {1.0f, 1.0f, 1.0f, 0.10f};
  shineImg.cornerRadius = std::max(0.0f, face.cornerRadius - 6.0f);
  shineImg.raycastTarget = false;

  float textLeft = 16.0f;
  // An icon alone is centred and slightly larger; beside a label it sits at the left and pushes
  // the text over. At height 100 it is 50 wide and starts at 25, so the label starts at 25 + 50 +
  // 6 = 81.
  if (look.icon != UiIcon::Count) {
    const bool iconOnly = label.empty();
    const float s = std::min(place.size.y * (iconOnly ? 0.56f : 0.5f), 64.0f);
    const float left = std::min(place.size.y * 0.25f, 30.0f);
    IconImage(faceObj, "Icon", look.icon, iconOnly ? Centre({s, s}) : At({0.0f, 0.5f}, {left, 0.0f}, {s, s}),
              look.icon == UiIcon::Coin ? kGold : kText);
    if (!iconOnly) textLeft = left + s + 6.0f;
  }
  if (!label.empty()) {
    Object& textObj = faceObj.CreateChild("Label");
    textObj.AddComponent<RectTransform>().SetInsets(textLeft, 8.0f, 16.0f, 8.0f);
    Text& t = textObj.AddComponent<Text>(label, look.fontSize);
    t.fontStyle = FontStyle::Bold;
    t.bestFit = true;
    t.minFontSize = kFontSmall * 0.8f;
    t.shadow = true;
    t.shadowColor = {0, 0, 0, 0.40f};
    t.shadowOffset = {0.0f, 3.0f};
  }
  return b;
}

Button& MakeDisabledButton(Object& parent, const std::string& name, const std::string& label, const Place& place,
                           const ButtonLook& look) {
  ButtonLook grey = look;
  grey.color = kGrey;
  Button& b = MakeButton(parent, name, label, place, grey);
  b.interactable = false;
  // Dimmed text and icon, so it does not read as a working button.
  if (Object* face = b.gameObject().FindChild("Face")) {
    for (const char* part : {"Label", "Icon"}) {
      Object* o = face->FindChild(part);
      // An icon-only button has no Label and a plain one no Icon, so either part may be missing.
      if (!o) continue;
      if (Text* t = o->GetComponent<Text>()) t->color = kTextDim;
      if (Image* i = o->GetComponent<Image>()) i->color = kTextDim;
    }
  }
  return b;
}

// Null when no Label object is found, as with an icon-only button, so check the result before use.
Text* ButtonLabel(Button& b) {
  Object* label = b.gameObject().FindChild("Label");
  return label ? label->GetComponent<Text>() : nullptr;
}

void Bind(Button& b, const std::string& operation, std::function<void()> fn) { b.onClick.Add(operation, std::move(fn)); }

void Bind(Button& b, const std::string& operation, const std::string& argument, std::function<void()> fn) {
  b.onClick.Add(operation, argument, std::move(fn));
}

// ---- composite pieces ----

namespace {

Text* Chip(Object& bar, const std::string& name, UiIcon icon, glm::vec4 iconColor, const std::string& caption,
           float right) {
  constexpr glm::vec2 kChipSize{250.0f, 72.0f};
  // Anchored to the bar's right edge: `right` is the gap between that edge and the chip.
  Image& chip = Box(bar, name, At({1.0f, 0.5f}, {-right, 0.0f}, kChipSize), kChip, kChipSize.y / 2.0f);
  Object& c = chip.gameObject();
  if (icon != UiIcon::Count)
    IconImage(c, "Icon", icon, At({0.0f, 0.5f}, {14.0f, 0.0f}, {48.0f, 48.0f}), iconColor);
  else
    Label(c, "Caption", caption, 22.0f, At({0.0f, 0.5f}, {12.0f, 0.0f}, {62.0f, 48.0f}), TextAlign::MiddleCenter,
          iconColor, true);
  return &Label(c, "Value", "0", 38.0f, At({1.0f, 0.5f}, {-20.0f, 0.0f}, {160.0f, 56.0f}), TextAlign::MiddleRight,
                kText, true);
}

}  // namespace

Header MakeHeader(Object& screen, const std::string& title, bool roomForBack) {
  Header h;
  Image& barImg = Box(screen, "Header", At({0.5f, 0.0f}, {0.0f, 0.0f}, {0.0f, kHeaderHeight}), kHeader, 0.0f);
  RectTransform& br = *barImg.gameObject().GetComponent<RectTransform>();
  // Box gives a fixed size, so the rect is rewritten: anchors at both sides with a width delta of
  // zero make the bar span the screen at any width.
  br.anchorMin = {0.0f, 0.0f};
  br.anchorMax = {1.0f, 0.0f};
  br.pivot = {0.5f, 0.0f};
  br.sizeDelta = {0.0f, kHeaderHeight};
  br.anchoredPosition = {0.0f, 0.0f};
  Object& bar = barImg.gameObject();

  // A thin warm line under the bar.
  Image& line = Box(bar, "Line", At({0.5f, 1.0f}, {0.0f, 0.0f}, {0.0f, 4.0f}), {kOrange.r, kOrange.g, kOrange.b, 0.8f}, 0);
  RectTransform& lr = *line.gameObject().GetComponent<RectTransform>();
  lr.anchorMin = {0.0f, 1.0f};
  lr.anchorMax = {1.0f, 1.0f};
  lr.pivot = {0.5f, 1.0f};
  lr.sizeDelta = {0.0f, 4.0f};
  line.raycastTarget = false;

  const float titleLeft = roomForBack ? 190.0f : kMargin;
  h.title = &Label(bar, "Title", title, kFontHeading, At({0.0f, 0.5f}, {titleLeft, 0.0f}, {820.0f, 80.0f}),
                   TextAlign::MiddleLeft, kText, true);
  // Chips are laid from the right, 250 wide with gaps of 16, at offsets 40, 306 and 572. The 250
  // repeats kChipSize and must change with it. On a 1920 canvas the coins chip begins at 1098,
  // clear of a title ending at 190 + 820 = 1010.
  h.stars = Chip(bar, "Stars", UiIcon::Star, kGold, "", kMargin);
  h.score = Chip(bar, "Score", UiIcon::Count, kTextDim, "PTS", kMargin + 250.0f + 16.0f);
  h.coins = Chip(bar, "Coins", UiIcon::Coin, kGold, "", kMargin + 2 * (250.0f + 16.0f));
  return h;
}

// A child of the screen, not of the bar, so make it after MakeHeader to have it drawn on top. 16
// from the top and 80 high, it is centred in the 112-unit bar.
Button& MakeBackButton(Object& screen, const std::string& name) {
  return MakeButton(screen, name, "", At({0.0f, 0.0f}, {kMargin, 16.0f}, {120.0f, 80.0f}),
                    {kBlue, kFontButton, UiIcon::ArrowLeft});
}

// Has the same rect as the real one, so a screen can swap the two in place; grey replaces the
// kBlue given here.
Button& MakeDisabledBackButton(Object& screen, const std::string& name) {
  return MakeDisabledButton(screen, name, "", At({0.0f, 0.0f}, {kMargin, 16.0f}, {120.0f, 80.0f}),
                            {kBlue, kFontButton, UiIcon::ArrowLeft});
}

// A full-size root holds the dim layer, the card's shadow and the card. Only the card is returned,
// so opening or closing the popup means toggling its parent.
Object& MakePopup(Object& parent, const std::string& name, const std::string& title, glm::vec2 size) {
  Object& root = FullNode(parent, name);
  Dim(root);
  Image& card = Box(root, "Card", Centre(size), kCard, kRadius, true);
  Object& c = card.gameObject();
  Image& band = Box(c, "TitleBand", At({0.5f, 0.0f}, {0.0f, 0.0f}, {size.x, 110.0f}), kCardLight, kRadius);
  band.raycastTarget = false;
  Label(c, "Title", title, kFontHeading, At({0.5f, 0.0f}, {0.0f, 14.0f}, {size.x - 80.0f, 84.0f}),
        TextAlign::MiddleCenter, kGold, true);
  return c;
}

Object& MakeHint(Object& parent, const std::string& name, const std::string& text, const Place& place,
                 bool tipRight) {
  Image& bubble = Box(parent, name, place, {1.0f, 0.93f, 0.55f, 0.97f}, kRadiusSmall, false);
  bubble.raycastTarget = false;
  Object& b = bubble.gameObject();
  // The tip overlaps the bubble to look attached: 56 wide and reaching 52 past the right edge, it
  // overlaps by 4; the downward one reaches 34 below and overlaps by 22.
  Image& tip = IconImage(b, "Tip", tipRight ? UiIcon::ArrowRight : UiIcon::ArrowDown,
                         tipRight ? At({1.0f, 0.5f}, {52.0f, 0.0f}, {56.0f, 56.0f}) : At({0.5f, 1.0f}, {0.0f, 34.0f}, {56.0f, 56.0f}),
                         {1.0f, 0.93f, 0.55f, 0.97f});
  tip.raycastTarget = false;
  Label(b, "Text", text, 32.0f, Centre({place.size.x - 30.0f, place.size.y - 16.0f}), TextAlign::MiddleCenter,
        {0.15f, 0.10f, 0.02f, 1.0f}, true)
      .shadow = false;
  return b;
}

// Each earned star is made after its outline at the same spot and covers it while shown; hiding
// the returned object uncovers the outline. With size 60 the centres lie at -66, 0 and 66, the
// middle one 6 units higher.
std::vector<Object*> MakeStars(Object& parent, const Place& place, float starSize) {
  Object& row = Node(parent, "Stars", place);
  std::vector<Object*> earned;
  for (int i = 0; i < 3; ++i) {
    const float x = (static_cast<float>(i) - 1.0f) * (starSize + 6.0f);
    const float lift = i == 1 ? -6.0f : 0.0f;
    IconImage(row, "Empty" + std::to_string(i + 1), UiIcon::Star, Centre({starSize, starSize}, {x, lift}), kStarOff);
    earned.push_back(
        &IconImage(row, "Star" + std::to_string(i + 1), UiIcon::Star, Centre({starSize, starSize}, {x, lift}), kGold)
             .gameObject());
  }
  return earned;
}

// Expects a card from MakePopup: 22 from the top and 66 high, the chip is centred in the 110-unit
// title band.
Text& MakeBandTotal(Object& card, const std::string& name, UiIcon icon, float x) {
  Object& chip = Box(card, name, At({0.0f, 0.0f}, {x, 22.0f}, {220.0f, 66.0f}), kChip, 33.0f).gameObject();
  if (icon != UiIcon::Count)
    IconImage(chip, "Icon", icon, At({0.0f, 0.5f}, {12.0f, 0.0f}, {44.0f, 44.0f}), kGold);
  else
    Label(chip, "Caption", "PTS", 22.0f, At({0.0f, 0.5f}, {12.0f, 0.0f}, {56.0f, 44.0f}), TextAlign::MiddleCenter,
          kTextDim, true);
  return Label(chip, "Value", "0", 34.0f, At({1.0f, 0.5f}, {-18.0f, 0.0f}, {150.0f, 50.0f}), TextAlign::MiddleRight,
               kText, true);
}

}  // namespace skyramp::style
