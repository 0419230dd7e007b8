/*
 * Lays text out for a given rect and places its lines by alignment. LayoutFor rebuilds layout_
 * only when SameKey finds that an input changed; StoreKey must record the same fields SameKey
 * compares, under the same conditions. The preferred sizes are built in measure_, so asking for
 * them leaves the cached layout alone.
 */
#include "platform/ui/Text.hpp"

#include <algorithm>
#include <cmath>

namespace skyramp {

namespace {
float SafeSize(float s) { return std::isfinite(s) && s > 0.0f ? std::min(s, 1000.0f) : 0.0f; }

glm::vec2 AlignFractions(TextAlign a) {
  // Relies on TextAlign listing rows of three, left to right and top to bottom: value 5 is column
  // 2, row 1, giving (1, 0.5).
  const int i = static_cast<int>(a);
  return {static_cast<float>(i % 3) * 0.5f, static_cast<float>(i / 3) * 0.5f};
}
}  // namespace

bool Text::SameKey(const UiRect& rect) const {
  // Without wrap or bestFit the rect's size has no effect on the layout, so resizing it then
  // causes no rebuild.
  const bool needW = wrap || bestFit;
  return key_.font == &font() && key_.fontSize == fontSize && key_.lineSpacing == lineSpacing &&
         key_.style == fontStyle && key_.wrap == wrap && key_.bestFit == bestFit &&
         key_.minFontSize == minFontSize && key_.width == (needW ? rect.w : 0.0f) &&
         key_.height == (bestFit ? rect.h : 0.0f) && key_.text == text;
}

void Text::StoreKey(const UiRect& rect) const {
  key_.text = text;
  key_.font = &font();
  key_.fontSize = fontSize;
  key_.lineSpacing = lineSpacing;
  key_.minFontSize = minFontSize;
  key_.style = fontStyle;
  key_.wrap = wrap;
  key_.bestFit = bestFit;
  key_.width = (wrap || bestFit) ? rect.w : 0.0f;
  key_.height = bestFit ? rect.h : 0.0f;
}

const TextLayout& Text::LayoutFor(const UiRect& rect) const {
  if (SameKey(rect)) return layout_;
  StoreKey(rect);
  const Font& f = font();
  const float spacing = std::isfinite(lineSpacing) ? lineSpacing : 1.0f;
  float size = SafeSize(fontSize);
  // 0 means no wrapping, so a wrapped width is held at 1 or more.
  const float wrapWidth = wrap ? std::max(rect.w, 1.0f) : 0.0f;
  layout_.Build(text, f, size, wrapWidth, spacing);
  if (bestFit) {
    const float floor = std::min(SafeSize(minFontSize), size);
    // Shrink in 8% steps; a dozen steps reach a third of the size.
    while (size > floor && (layout_.width() > rect.w + 0.01f || layout_.height() > rect.h + 0.01f)) {
      // From 40 with a floor of 30: 36.8, 33.9, 31.1, then 30, where the loop ends even if the
      // text is still too big.
      size = std::max(floor, size * 0.92f);
      layout_.Build(text, f, size, wrapWidth, spacing);
    }
  }
  return layout_;
}

glm::vec2 Text::LineOrigin(const TextLayout& layout, std::size_t i, const UiRect& rect) const {
  const glm::vec2 frac = AlignFractions(alignment);
  const float lineWidth = i < layout.lines().size() ? layout.lines()[i].width : 0.0f;
  const float x = rect.x + (rect.w - lineWidth) * frac.x;
  const float y = rect.y + (rect.h - layout.height()) * frac.y + layout.lineAdvance() * static_cast<float>(i);
  return {x, y};
}

float Text::preferredWidth() const {
  measure_.Build(text, font(), SafeSize(fontSize), 0.0f, std::isfinite(lineSpacing) ? lineSpacing : 1.0f);
  return measure_.width();
}

float Text::preferredHeight() const {
  measure_.Build(text, font(), SafeSize(fontSize), 0.0f, std::isfinite(lineSpacing) ? lineSpacing : 1.0f);
  return measure_.height();
}

}  // namespace skyramp
