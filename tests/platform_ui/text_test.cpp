// Text: UTF-8 decoding, measurement with the real DejaVu font, wrapping,
// alignment, shrink-to-fit, and a missing or broken font.
#include <cstdlib>
#include <fstream>
#include <iterator>
#include <string>

#include <gtest/gtest.h>

#include "platform/ui/FontLibrary.hpp"
#include "platform/ui/Text.hpp"
#include "platform/ui/TextLayout.hpp"

namespace skyramp::test {
namespace {

// Works upward through the text code: bytes to code points, font metrics to laid-out lines, then
// lines placed in a rectangle. The decoder runs on a table and needs no font. The DejaVu fixture
// builds a new font library for each test and skips the test when the fonts do not load. Tests
// that go through Text depend on process-wide fonts instead of the fixture's library, so they
// reset the default first. The MissingFont tests check that a library without usable fonts still
// answers queries.
struct Utf8Case {
  std::string bytes;
  std::uint32_t cp;
  std::size_t consumed;
};

TEST(Utf8, DecodesValidSequencesAndReplacesBadOnes) {
  const Utf8Case cases[] = {
      {"A", 'A', 1},
      {"\xC3\xA9", 0xE9, 2},              // é
      {"\xE2\x82\xAC", 0x20AC, 3},        // €
      {"\xF0\x9F\x98\x80", 0x1F600, 4},   // emoji: decoded, drawn as the fallback
      {"\x80", 0xFFFD, 1},                // stray continuation byte
      {"\xC3", 0xFFFD, 1},                // truncated
      {"\xC3(", 0xFFFD, 1},               // the next character is not swallowed
      {"\xC0\x80", 0xFFFD, 2},            // overlong
      {"\xED\xA0\x80", 0xFFFD, 3},        // surrogate
      {"\xF4\x90\x80\x80", 0xFFFD, 4},    // beyond U+10FFFF
      {"\xFF", 0xFFFD, 1},
  };
  for (const auto& c : cases) {
    // DecodeUtf8 advances i past what it read: the euro sign moves it from 0 to 3. Even bad input
    // consumes at least one byte in these cases, so a loop over damaged text still moves forward.
    std::size_t i = 0;
    EXPECT_EQ(TextLayout::DecodeUtf8(c.bytes, i), c.cp) << testing::PrintToString(c.bytes);
    EXPECT_EQ(i, c.consumed) << testing::PrintToString(c.bytes);
  }
}

class DejaVu : public ::testing::Test {
 protected:
  void SetUp() override {
    paths = FontLibrary::FindSystemFonts();
    lib = std::make_unique<FontLibrary>(paths);
    if (!lib->loaded()) GTEST_SKIP() << "DejaVu Sans is not installed: " << lib->error();
  }
  const Font& regular() const { return lib->font(FontStyle::Normal); }
  // Overwrites the shared layout, so results of an earlier Build must be read before this is
  // called. A wrap of 0 sets no width limit.
  float Width(std::string_view s, float size, float wrap = 0.0f) {
    layout.Build(s, regular(), size, wrap);
    return layout.width();
  }
  FontPaths paths;
  std::unique_ptr<FontLibrary> lib;
  TextLayout layout;
};

TEST_F(DejaVu, MeasuresWithTheFontsOwnMetrics) {
  // DejaVu Sans: 2048 units per em, ascender 1901, descender 483, no line gap.
  EXPECT_NEAR(regular().LineHeight(100.0f), 100.0f * 2384.0f / 2048.0f, 0.01f);
  // At size 100 the ascent is about 92.82 and the line height about 116.41, because 1901 + 483 =
  // 2384 units.
  EXPECT_NEAR(regular().Ascent(100.0f), 100.0f * 1901.0f / 2048.0f, 0.01f);
  // Digits share one advance, so counters do not jitter as they change.
  const float zero = regular().Advance('0', 40.0f);
  for (char d = '1'; d <= '9'; ++d) EXPECT_FLOAT_EQ(regular().Advance(static_cast<unsigned char>(d), 40.0f), zero);
  EXPECT_LT(Width("iiii", 40.0f), Width("MMMM", 40.0f));
  // Width must scale linearly with size, which would fail if advances were rounded to whole
  // pixels.
  EXPECT_NEAR(Width("Hello, driver", 80.0f), 2.0f * Width("Hello, driver", 40.0f), 1e-3f);
  // Latin-1 and the euro sign are real glyphs, not the fallback.
  for (std::uint32_t cp : {0xE9u, 0xDFu, 0xFCu, 0x20ACu, 0x2605u}) EXPECT_TRUE(regular().HasGlyph(cp)) << cp;
  EXPECT_EQ(regular().Resolve(0x1F600), 0xFFFDu);
  // Bold is wider than regular.
  layout.Build("Garage", lib->font(FontStyle::Bold), 40.0f, 0.0f);
  // Copied out because the Width call below rebuilds the same layout.
  const float bold = layout.width();
  EXPECT_GT(bold, Width("Garage", 40.0f));
}

TEST_F(DejaVu, WrapsAtSpacesAndInsideOverlongWords) {
  const std::string text = "the quick brown fox jumps over the lazy dog";
  // Measured before the Build below, since both use the same layout. The extra 1.0 keeps float
  // rounding from pushing "brown" onto the next line.
  const float limit = Width("the quick brown", 40.0f) + 1.0f;
  layout.Build(text, regular(), 40.0f, limit);
  ASSERT_EQ(layout.lines().size(), 3u);
  std::string rebuilt;
  for (const auto& line : layout.lines()) {
    EXPECT_LE(line.width, limit);
    // Each line is a range, first and count, into one glyph array shared by the whole layout.
    // Spaces at the breaks stay in it as glyphs, or the rebuilt text would lose them.
    for (std::uint32_t g = line.first; g < line.first + line.count; ++g)
      rebuilt += static_cast<char>(layout.glyphs()[g].cp);
  }
  EXPECT_EQ(rebuilt, text) << "every character kept, in order";
  EXPECT_EQ(layout.glyphs()[layout.lines()[1].first].x, 0.0f) << "a new line starts at its left edge";
  // Three lines at size 40 give 3 * 46.5625 = 139.6875.
  EXPECT_NEAR(layout.height(), 2.0f * regular().LineHeight(40.0f) + regular().LineHeight(40.0f), 1e-3f);

  layout.Build("Supercalifragilistic", regular(), 40.0f, Width("Super", 40.0f) + 0.5f);
  EXPECT_GE(layout.lines().size(), 4u);
  for (const auto& line : layout.lines()) EXPECT_LE(line.width, Width("Super", 40.0f) + 0.5f);

  layout.Build("one\ntwo\n", regular(), 40.0f, 0.0f);
  EXPECT_EQ(layout.lines().size(), 3u) << "a trailing newline starts an empty line";
  layout.Build("", regular(), 40.0f, 0.0f);
  EXPECT_TRUE(layout.lines().empty());
  EXPECT_EQ(layout.height(), 0.0f);
}

TEST_F(DejaVu, AlignmentPlacesLinesInTheRect) {
  // Text uses the process's fonts; make sure they are the system ones.
  FontLibrary::ResetDefault();
  Text t("Level 12", 50.0f);
  // The right edge is 100 + 800 = 900 and the bottom 100 + 200 = 300. Since y grows downward,
  // LowerRight starts at 300 - h: the origin is the top of the line, not its baseline.
  const UiRect rect{100, 100, 800, 200};
  const float w = t.preferredWidth();
  struct Case {
    TextAlign align;
    float x, y;
  };
  const float h = t.preferredHeight();
  const Case cases[] = {
      {TextAlign::UpperLeft, 100, 100},
      {TextAlign::MiddleCenter, 100 + (800 - w) / 2, 100 + (200 - h) / 2},
      {TextAlign::LowerRight, 900 - w, 300 - h},
  };
  for (const auto& c : cases) {
    t.alignment = c.align;
    const TextLayout& l = t.LayoutFor(rect);
    const glm::vec2 o = t.LineOrigin(l, 0, rect);
    EXPECT_NEAR(o.x, c.x, 1e-3f) << static_cast<int>(c.align);
    EXPECT_NEAR(o.y, c.y, 1e-3f) << static_cast<int>(c.align);
  }
}

TEST_F(DejaVu, BestFitShrinksUntilTheTextFits) {
  FontLibrary::ResetDefault();
  Text t("CONGRATULATIONS, CHAMPION", 80.0f);
  t.bestFit = true;
  t.minFontSize = 20.0f;
  const UiRect narrow{0, 0, 400, 120};
  const TextLayout& l = t.LayoutFor(narrow);
  EXPECT_LT(l.size(), 80.0f);
  EXPECT_LE(l.width(), 400.0f);
  t.minFontSize = 60.0f;  // the floor wins over fitting
  EXPECT_FLOAT_EQ(t.LayoutFor(narrow).size(), 60.0f);
  t.bestFit = false;
  // With bestFit off the floor no longer matters and the requested size is used, even if the text
  // overflows.
  EXPECT_FLOAT_EQ(t.LayoutFor(narrow).size(), 80.0f);
}

TEST_F(DejaVu, AtlasHoldsBothFacesAndASolidBlock) {
  const FontAtlas& atlas = lib->atlas();
  ASSERT_GT(atlas.width(), 64);
  // One byte per pixel, stored row by row, which is why the lookup below uses sy * width + sx.
  EXPECT_EQ(atlas.pixels().size(), static_cast<std::size_t>(atlas.width() * atlas.height()));
  const glm::vec2 uv = atlas.solidUv();
  const int sx = static_cast<int>(uv.x * static_cast<float>(atlas.width()));
  const int sy = static_cast<int>(uv.y * static_cast<float>(atlas.height()));
  EXPECT_EQ(atlas.pixels()[static_cast<std::size_t>(sy * atlas.width() + sx)], 255);
  GlyphQuad small, big;
  ASSERT_TRUE(regular().Quad('A', 20.0f, 20.0f, {0, 0}, atlas, small));
  ASSERT_TRUE(regular().Quad('A', 80.0f, 80.0f, {0, 0}, atlas, big));
  // The sizes differ by 80 / 20 = 4, so the glyph heights must too; ratios from 3.7 to 4.3 pass.
  EXPECT_NEAR((big.p1.y - big.p0.y) / (small.p1.y - small.p0.y), 4.0f, 0.3f);
  EXPECT_LT(small.p0.y, 0.0f) << "glyphs stand above the baseline";
  for (glm::vec2 v : {small.uv0, small.uv1, big.uv0, big.uv1}) {
    EXPECT_GE(v.x, 0.0f);
    EXPECT_LE(v.x, 1.0f);
    EXPECT_GE(v.y, 0.0f);
    EXPECT_LE(v.y, 1.0f);
  }
  // Quad returns false when there is nothing to draw, which is a normal result for a space and not
  // only a sign of a missing font.
  GlyphQuad space;
  EXPECT_FALSE(regular().Quad(' ', 40.0f, 40.0f, {0, 0}, atlas, space)) << "blank glyphs draw nothing";
}

TEST_F(DejaVu, ATruncatedFontIsRefused) {
  std::ifstream in(paths.regular, std::ios::binary);
  std::vector<std::uint8_t> bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  // Proves the file was really read. Empty input is refused as well, so without this check the
  // test could pass without trying a truncated font.
  ASSERT_GT(bytes.size(), 20000u);
  bytes.resize(bytes.size() / 3);
  Font f;
  EXPECT_FALSE(f.LoadMemory(bytes, "half.ttf"));
  EXPECT_NE(f.error().find("half.ttf"), std::string::npos);
}

TEST(MissingFont, MeasuresRoughlyDrawsNothingAndSaysWhy) {
  FontLibrary lib(FontPaths{"/nonexistent/DejaVuSans.ttf", ""});
  EXPECT_FALSE(lib.loaded());
  EXPECT_NE(lib.error().find("/nonexistent/DejaVuSans.ttf"), std::string::npos);
  // The bold path is empty and nothing loaded, yet font() still returns a Font that can be
  // measured, so layout code needs no special case.
  const Font& f = lib.font(FontStyle::Bold);
  EXPECT_GT(f.Advance('W', 40.0f), 0.0f);
  EXPECT_GT(f.LineHeight(40.0f), 40.0f);
  GlyphQuad q;
  EXPECT_FALSE(f.Quad('W', 40.0f, 40.0f, {0, 0}, lib.atlas(), q));
  EXPECT_GT(lib.atlas().width(), 0) << "the solid block is still there for plain quads";

  Font garbage;
  EXPECT_FALSE(garbage.LoadMemory(std::vector<std::uint8_t>(4096, 0xAB), "noise.bin"));
  EXPECT_FALSE(garbage.LoadMemory({}, "empty.ttf"));
}

TEST(MissingFont, TheEnvironmentOverrideIsHonouredEvenWhenWrong) {
  ::setenv("SKYRAMP_FONT", "/tmp/skyramp-no-such-font.ttf", 1);
  // The variable is read during this call and p keeps the result, so it can be unset before the
  // checks and does not leak into later tests.
  const FontPaths p = FontLibrary::FindSystemFonts();
  ::unsetenv("SKYRAMP_FONT");
  EXPECT_EQ(p.regular, "/tmp/skyramp-no-such-font.ttf");
  // The override replaces the whole search: no system bold face is paired with it, and the library
  // below does not fall back to an installed font.
  EXPECT_TRUE(p.bold.empty());
  FontLibrary lib(p);
  EXPECT_FALSE(lib.loaded());
}

}  // namespace
}  // namespace skyramp::test
