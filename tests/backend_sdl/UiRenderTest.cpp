// UI draw lists on screen: colours, clip rectangles, blending and the font
// texture land on the expected pixels.
#include <gtest/gtest.h>

#include "backend/sdl/UiRenderer.hpp"
#include "backend_sdl/SdlTestSupport.hpp"
#include "platform/ui/FontAtlas.hpp"

namespace skyramp::testing {
namespace {

using UiRenderTest = SdlWindowTest;

void ExpectColour(const Image& img, int x, int y, glm::ivec3 want, int tolerance = 3) {
  const std::uint8_t* p = img.at(x, y);
  EXPECT_NEAR(p[0], want.r, tolerance) << "at " << x << "," << y;
  EXPECT_NEAR(p[1], want.g, tolerance) << "at " << x << "," << y;
  EXPECT_NEAR(p[2], want.b, tolerance) << "at " << x << "," << y;
}

TEST_F(UiRenderTest, RectanglesClipsBlendingAndFontLandOnTheirPixels) {
  FontAtlas atlas;  // fresh: only the solid block has coverage
  platform->renderer().ui().SetFontSource([&] { return &atlas; });
  UiDrawList list;
  list.width = kWidth;
  list.height = kHeight;
  AddUiRect(list, {200, 100}, {300, 150}, {255, 0, 0, 255});
  // Half-transparent white over the red's right half.
  AddUiRect(list, {250, 100}, {300, 150}, {255, 255, 255, 128});
  // Green, clipped to its left half by a top-left based clip rect.
  AddUiRect(list, {400, 40}, {500, 140}, {0, 255, 0, 255}, kUiWhite, {0, 0}, {400, 40, 50, 100});
  // Blue through the font texture's solid block; then through an empty spot.
  AddUiRect(list, {40, 250}, {100, 300}, {0, 0, 255, 255}, kUiFont, atlas.solidUv());
  AddUiRect(list, {140, 250}, {200, 300}, {0, 0, 255, 255}, kUiFont, {0.02f, 0.02f});
  platform->renderer().SetUiSource([&](Engine&, UiDrawList& out) { out = list; });

  const Image img = Shot("ui");
  ASSERT_EQ(img.width, kWidth);
  ExpectColour(img, 220, 125, {255, 0, 0});
  ExpectColour(img, 280, 125, {255, 128, 128}, 4);
  ExpectColour(img, 420, 90, {0, 255, 0});
  const std::uint8_t* clipped = img.at(480, 90);
  EXPECT_LT(clipped[1], 250) << "the clip rect cuts the green rectangle";
  // The clip is counted from the top: above the rectangle stays untouched.
  EXPECT_LT(img.at(420, 30)[1], 250);
  ExpectColour(img, 70, 275, {0, 0, 255});
  const std::uint8_t* empty = img.at(170, 275);
  EXPECT_FALSE(empty[0] == 0 && empty[1] == 0 && empty[2] == 255) << "zero coverage draws nothing";
  EXPECT_EQ(platform->renderer().stats().uiDrawCalls, 5);
}

TEST_F(UiRenderTest, RegisteredImagesAndBadListsAreHandled) {
  const std::uint8_t pixels[4 * 4] = {10, 200, 30, 255, 10, 200, 30, 255, 10, 200, 30, 255, 10, 200, 30, 255};
  UiRenderer& ui = platform->renderer().ui();
  EXPECT_FALSE(ui.SetImage(kUiFont, 2, 2, pixels)) << "ids 0 and 1 are reserved";
  ASSERT_TRUE(ui.SetImage(7, 2, 2, pixels));

  UiDrawList list;
  list.width = kWidth;
  list.height = kHeight;
  AddUiRect(list, {10, 10}, {60, 60}, {255, 255, 255, 255}, 7, {0.5f, 0.5f});
  AddUiRect(list, {100, 10}, {150, 60}, {255, 255, 0, 255}, 99);  // unknown image: drawn plain
  platform->renderer().SetUiSource([&](Engine&, UiDrawList& out) { out = list; });
  Image img = Shot("image");
  ExpectColour(img, 35, 35, {10, 200, 30});
  ExpectColour(img, 125, 35, {255, 255, 0});

  // An index past the vertices must not reach the GPU: the UI is skipped.
  list.indices.back() = 1000;
  img = Shot("bad");
  EXPECT_EQ(platform->renderer().stats().uiDrawCalls, 0);
  EXPECT_NE(img.at(35, 35)[1], 200);
}

}  // namespace
}  // namespace skyramp::testing
