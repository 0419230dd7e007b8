#pragma once
// A label: UTF-8 text in DejaVu Sans, placed in its rect by alignment, with
// optional wrapping, shrink-to-fit, outline and drop shadow. Texts let
// pointers through by default (raycastTarget false), so a label never hides
// the button or the drag area under it.
#include <string>

#include <glm/glm.hpp>

#include "platform/ui/FontLibrary.hpp"
#include "platform/ui/Graphic.hpp"
#include "platform/ui/TextLayout.hpp"
#include "platform/ui/UiMath.hpp"

namespace skyramp {

enum class TextAlign {
  UpperLeft, UpperCenter, UpperRight,
  MiddleLeft, MiddleCenter, MiddleRight,
  LowerLeft, LowerCenter, LowerRight
};

class Text : public Graphic {
 public:
  Text() { raycastTarget = false; }
  explicit Text(std::string s, float size = 40.0f) : text(std::move(s)), fontSize(size) { raycastTarget = false; }

  std::string text;
  float fontSize = 40.0f;  // em size, canvas units
  FontStyle fontStyle = FontStyle::Normal;
  TextAlign alignment = TextAlign::MiddleCenter;
  bool wrap = false;          // break lines at the rect's width
  float lineSpacing = 1.0f;
  bool bestFit = false;       // shrink (down to minFontSize) until it fits the rect
  float minFontSize = 16.0f;

  bool outline = false;
  glm::vec4 outlineColor{0.0f, 0.0f, 0.0f, 0.85f};
  float outlineWidth = 2.0f;  // canvas units
  bool shadow = false;
  glm::vec4 shadowColor{0.0f, 0.0f, 0.0f, 0.45f};
  glm::vec2 shadowOffset{2.0f, 3.0f};

  // Size of the text on one line per '\n', unwrapped, at fontSize.
  float preferredWidth() const;
  float preferredHeight() const;

  // The layout for a rect (cached until the text, the style or the rect change).
  const TextLayout& LayoutFor(const UiRect& rect) const;
  // Top-left of line `i`'s pen, baseline at y + ascent, for a rect and layout.
  glm::vec2 LineOrigin(const TextLayout& layout, std::size_t i, const UiRect& rect) const;

  const Font& font() const { return FontLibrary::Default().font(fontStyle); }

 private:
  struct Key {
    std::string text;
    float fontSize = -1.0f, lineSpacing = 0.0f, minFontSize = 0.0f, width = 0.0f, height = 0.0f;
    FontStyle style = FontStyle::Normal;
    bool wrap = false, bestFit = false;
    const Font* font = nullptr;
    bool operator==(const Key&) const = default;
  };
  bool SameKey(const UiRect& rect) const;
  void StoreKey(const UiRect& rect) const;

  mutable Key key_;
  mutable TextLayout layout_;
  mutable TextLayout measure_;
};

}  // namespace skyramp
