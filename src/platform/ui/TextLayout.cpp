/*
 * Turns a UTF-8 string into positioned glyphs grouped into lines, in one pass. Build decodes a
 * codepoint, resolves it to what the font draws, kerns it against the previous glyph and appends
 * it. When a glyph overflows the width, the word it belongs to is carried to a new line by
 * shifting glyphs already placed. Lines are index ranges into the one glyph vector, and EndLine
 * closes each range and measures it.
 */
#include "platform/ui/TextLayout.hpp"

#include <algorithm>

#include "platform/ui/Font.hpp"

namespace skyramp {

namespace {
constexpr std::uint32_t kBad = 0xFFFD;
}

// Needs i < s.size() on entry, since the lead byte is read unchecked. At least that byte is
// consumed even on failure, so a decoding loop makes progress.
std::uint32_t TextLayout::DecodeUtf8(std::string_view s, std::size_t& i) {
  const auto byte = [&](std::size_t k) { return static_cast<std::uint8_t>(s[k]); };
  const std::uint8_t b0 = byte(i++);
  if (b0 < 0x80) return b0;
  int extra = 0;
  std::uint32_t cp = 0, min = 0;
  if ((b0 & 0xE0) == 0xC0) {
    extra = 1, cp = b0 & 0x1Fu, min = 0x80;
  } else if ((b0 & 0xF0) == 0xE0) {
    extra = 2, cp = b0 & 0x0Fu, min = 0x800;
  } else if ((b0 & 0xF8) == 0xF0) {
    extra = 3, cp = b0 & 0x07u, min = 0x10000;
  } else {
    return kBad;  // a stray continuation byte or an invalid lead
  }
  for (int k = 0; k < extra; ++k) {
    if (i >= s.size() || (byte(i) & 0xC0) != 0x80) return kBad;  // the next lead byte stays unread
    cp = (cp << 6) | (byte(i++) & 0x3Fu);
  }
  // The minimum rejects overlong forms: C0 80 decodes to 0, below 0x80, so it comes back as kBad.
  if (cp < min || cp > 0x10FFFF || (cp >= 0xD800 && cp <= 0xDFFF)) return kBad;
  return cp;
}

void TextLayout::EndLine(std::size_t first, std::size_t end) {
  Line line{static_cast<std::uint32_t>(first), static_cast<std::uint32_t>(end - first), 0.0f};
  for (std::size_t j = end; j > first; --j) {
    const Glyph& g = glyphs_[j - 1];
    if (g.cp != ' ') {
      line.width = g.x + g.advance;
      break;
    }
  }
  lines_.push_back(line);
}

void TextLayout::Build(std::string_view utf8, const Font& font, float size, float maxWidth, float lineSpacing) {
  glyphs_.clear();
  lines_.clear();
  size_ = size;
  ascent_ = font.Ascent(size);
  const float lineHeight = font.LineHeight(size);
  lineAdvance_ = lineHeight * lineSpacing;
  const bool wrap = maxWidth > 0.0f;

  std::size_t lineStart = 0;
  std::ptrdiff_t lastSpace = -1;
  float x = 0.0f;
  std::uint32_t prev = 0;
  for (std::size_t i = 0; i < utf8.size();) {
    std::uint32_t cp = DecodeUtf8(utf8, i);
    if (cp == '\n') {
      EndLine(lineStart, glyphs_.size());
      lineStart = glyphs_.size();
      lastSpace = -1;
      x = 0.0f;
      prev = 0;
      continue;
    }
    float widen = 1.0f;
    if (cp == '\t') {
      cp = ' ';
      widen = 4.0f;
    }
    if (cp < 0x20 || (cp >= 0x7F && cp < 0xA0)) continue;
    const std::uint32_t r = font.Resolve(cp);
    const float adv = font.Advance(r, size) * widen;
    float gx = x + (prev ? font.Kerning(prev, r, size) : 0.0f);
    // Spaces are exempt, so they hang past the edge instead of opening a line. Requiring a glyph
    // on the line keeps a width narrower than one glyph from producing empty lines.
    if (wrap && r != ' ' && gx + adv > maxWidth && glyphs_.size() > lineStart) {
      if (lastSpace >= static_cast<std::ptrdiff_t>(lineStart)) {
        // Break after the last space; the word so far moves down.
        const std::size_t next = static_cast<std::size_t>(lastSpace) + 1;
        EndLine(lineStart, next);
        // With glyphs 10 wide and maxWidth 45, the last letter of "aa bb" lands at 40 and
        // overflows. The first b moves from 30 to 0 and the new one from 40 to 10. If the space
        // was the last glyph, shift is gx and the new glyph starts at 0.
        const float shift = next < glyphs_.size() ? glyphs_[next].x : gx;
        for (std::size_t k = next; k < glyphs_.size(); ++k) glyphs_[k].x -= shift;
        gx -= shift;
        lineStart = next;
      } else {
        // A word longer than the line breaks where it overflows.
        EndLine(lineStart, glyphs_.size());
        lineStart = glyphs_.size();
        gx = 0.0f;
      }
      lastSpace = -1;
    }
    if (r == ' ') lastSpace = static_cast<std::ptrdiff_t>(glyphs_.size());
    glyphs_.push_back({r, gx, adv});
    x = gx + adv;
    prev = r;
  }
  // Text ending in '\n' gets an empty last line here, while an empty string gets no lines.
  if (!utf8.empty()) EndLine(lineStart, glyphs_.size());

  width_ = 0.0f;
  for (const Line& l : lines_) width_ = std::max(width_, l.width);
  height_ = lines_.empty() ? 0.0f : lineAdvance_ * static_cast<float>(lines_.size() - 1) + lineHeight;
}

}  // namespace skyramp
