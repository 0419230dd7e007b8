#pragma once
// Lays a UTF-8 string out in lines: glyph positions, line widths, wrapping at
// spaces (and inside words longer than a line). Invalid UTF-8 shows as the
// replacement glyph; control characters other than '\n' and '\t' are skipped.
// The vectors are reused, so laying out again allocates nothing once warm.
#include <cstdint>
#include <string_view>
#include <vector>

namespace skyramp {

class Font;

class TextLayout {
 public:
  struct Glyph {
    std::uint32_t cp = 0;  // as drawn (resolved)
    float x = 0.0f;        // pen position from the line's start
    float advance = 0.0f;
  };
  struct Line {
    std::uint32_t first = 0, count = 0;
    float width = 0.0f;  // without trailing spaces
  };

  // maxWidth <= 0: no wrapping. lineSpacing multiplies the font's line height.
  void Build(std::string_view utf8, const Font& font, float size, float maxWidth, float lineSpacing = 1.0f);

  const std::vector<Glyph>& glyphs() const { return glyphs_; }
  const std::vector<Line>& lines() const { return lines_; }
  float width() const { return width_; }    // widest line
  float height() const { return height_; }  // all lines
  float lineAdvance() const { return lineAdvance_; }
  float ascent() const { return ascent_; }
  float size() const { return size_; }

  // Next codepoint of a UTF-8 string, advancing `i`; U+FFFD for a bad sequence.
  static std::uint32_t DecodeUtf8(std::string_view s, std::size_t& i);

 private:
  void EndLine(std::size_t first, std::size_t end);

  std::vector<Glyph> glyphs_;
  std::vector<Line> lines_;
  float width_ = 0.0f, height_ = 0.0f, lineAdvance_ = 0.0f, ascent_ = 0.0f, size_ = 0.0f;
};

}  // namespace skyramp
