// The draw list: batching, clipping, order, fills and alpha.
#include <gtest/gtest.h>

#include "UiFixture.hpp"
#include "platform/ui/CanvasGroup.hpp"
#include "platform/ui/ScrollRect.hpp"
#include "platform/ui/UiFactory.hpp"
#include "platform/ui/UiPainter.hpp"
#include "platform/ui/UiTextures.hpp"

namespace skyramp::test {
namespace {

// Indices in range and batches covering them back to back.
void ExpectWellFormed(const UiDrawList& dl) {
  // Where the next batch has to start. A gap would leave indices undrawn and an overlap would draw
  // them twice; the final value must reach the end of the index buffer.
  std::uint32_t next = 0;
  for (const UiBatch& b : dl.batches) {
    EXPECT_EQ(b.firstIndex, next);
    EXPECT_GT(b.indexCount, 0u);
    // A batch holds whole triangles, since a leftover index would shift every triangle after it.
    EXPECT_EQ(b.indexCount % 3, 0u);
    next += b.indexCount;
  }
  EXPECT_EQ(next, dl.indices.size());
  // The assert leaves only this helper at the first bad index; the calling test carries on.
  for (std::uint32_t i : dl.indices) ASSERT_LT(i, dl.vertices.size());
}

// Adds the absolute area of each triangle, so winding doesn't matter and overlapping triangles
// count more than once. The result is in window pixels, not canvas units.
float TriangleArea(const UiDrawList& dl) {
  float a = 0.0f;
  for (std::size_t i = 0; i + 2 < dl.indices.size(); i += 3) {
    const glm::vec2 p = dl.vertices[dl.indices[i]].pos, q = dl.vertices[dl.indices[i + 1]].pos,
                    r = dl.vertices[dl.indices[i + 2]].pos;
    a += std::fabs((q.x - p.x) * (r.y - p.y) - (q.y - p.y) * (r.x - p.x)) * 0.5f;
  }
  return a;
}

// Every Paint builds into the same draw list, so expectations on one result must come before the
// next call. At the default size one canvas unit is one pixel; 960 by 540 halves everything.
class Painting : public UiFixture {
 protected:
  UiPainter painter;
  UiDrawList dl;
  void Paint(int w = 1920, int h = 1080) { painter.Build(engine, w, h, dl); }
};

TEST_F(Painting, AScreenOfLabelledButtonsIsOneBatch) {
  Build([&](Object& c) {
    UiFactory::AddPanel(c, "Background", uistyle::kPanel, uistyle::kRadiusLarge, 40.0f);
    UiFactory::AddText(c, "Title", "SELECT LEVEL", uistyle::kFontTitle);
    for (int i = 0; i < 20; ++i) {
      Button& b = UiFactory::AddButton(c, "Level" + std::to_string(i), "Level " + std::to_string(i + 1));
      // Five columns 400 apart and four rows 200 apart: button 19 lands at (100 + 4 * 400, 200 + 3
      // * 200) = (1700, 800), still inside the window, so none is lost to culling.
      b.gameObject().GetComponent<RectTransform>()->SetAnchoredRect(
          {0.0f, 0.0f}, {100.0f + static_cast<float>(i % 5) * 400.0f, 200.0f + static_cast<float>(i / 5) * 200.0f},
          uistyle::kButtonSize);
    }
  });
  Paint();
  ExpectWellFormed(dl);
  ASSERT_EQ(dl.batches.size(), 1u) << "panels, buttons and labels share the font atlas";
  EXPECT_EQ(dl.batches[0].texture, kUiFont);
  EXPECT_EQ(dl.batches[0].clipW, 0) << "nothing here is clipped";
  if (FontLibrary::Default().loaded()) {
    // A lower bound: the panel and 20 buttons take at least a quad each, and every label has at
    // least the five letters of "Level", so 84 + 400 = 484 vertices. The title and digits push it
    // above that. Glyphs need a loaded font, hence the condition.
    EXPECT_GT(dl.vertices.size(), 21u * 4u + 20u * 4u * 5u);
  }
}

TEST_F(Painting, SpritesSplitBatchesOnlyWhenTheTextureChanges) {
  const UiTextureId star = UiTextures::Default().Icon(UiIcon::Star, 64);
  Build([&](Object& c) {
    AddImage(c, "Solid", 0, 0, 100, 100);
    AddImage(c, "Star1", 100, 0, 100, 100).sprite = star;
    AddImage(c, "Star2", 200, 0, 100, 100).sprite = star;
    AddImage(c, "Solid2", 300, 0, 100, 100);
    AddImage(c, "Unknown", 400, 0, 100, 100).sprite = 999999;  // drawn plain
  });
  Paint();
  ExpectWellFormed(dl);
  // Only neighbours in draw order may merge. Solid2 can't join Solid although both use the atlas,
  // because the stars are painted between them. The unknown sprite falls back to the atlas and
  // joins Solid2, so that batch has two quads of six indices.
  ASSERT_EQ(dl.batches.size(), 3u);
  EXPECT_EQ(dl.batches[0].texture, kUiFont);
  EXPECT_EQ(dl.batches[1].texture, star);
  EXPECT_EQ(dl.batches[1].indexCount, 12u) << "two stars, one batch";
  EXPECT_EQ(dl.batches[2].texture, kUiFont);
  EXPECT_EQ(dl.batches[2].indexCount, 12u);
  // Sprite quads map the whole texture; solid ones sample the atlas's solid block.
  EXPECT_EQ(dl.vertices[4].uv, glm::vec2(0.0f));
  // Vertices come four to a quad in draw order, so 4 to 7 belong to Star1, and 4 and 6 are its
  // opposite corners.
  EXPECT_EQ(dl.vertices[6].uv, glm::vec2(1.0f));
  EXPECT_EQ(dl.vertices[0].uv, FontLibrary::Default().atlas().solidUv());
}

TEST_F(Painting, ScrollListContentIsClippedToTheViewportInWindowPixels) {
  ScrollRect* list = nullptr;
  Build([&](Object& c) {
    AddImage(c, "Before", 0, 0, 50, 50);
    Object& area = Place(c, "Area", 100, 100, 600, 400);
    list = &UiFactory::AddScrollList(area, "List", ScrollRect::Axis::Vertical, 3000.0f);
    for (int i = 0; i < 10; ++i)
      AddImage(list->content->gameObject(), "Row" + std::to_string(i), 0, static_cast<float>(i) * 300.0f, 600, 250);
    AddImage(c, "After", 0, 0, 50, 50);
  });
  Paint(960, 540);
  ExpectWellFormed(dl);
  // All these images sample the same atlas, so here it's the change of clip rectangle that splits
  // the batches: before the list, its rows, and after it.
  ASSERT_EQ(dl.batches.size(), 3u);
  const UiBatch& rows = dl.batches[1];
  // The viewport is at (100, 100) and 600 by 400 in canvas units. The window is half the canvas
  // size, so the clip becomes (50, 50) and 300 by 200 pixels.
  EXPECT_EQ(rows.clipX, 50);
  EXPECT_EQ(rows.clipY, 50);
  EXPECT_EQ(rows.clipW, 300);
  EXPECT_EQ(rows.clipH, 200);
  // Rows 0 and 1 reach into the 400-high viewport; the other eight are skipped.
  EXPECT_EQ(rows.indexCount, 2u * 6u);
  // The clip has to end with the list, or everything drawn later would be cut to its viewport too.
  EXPECT_EQ(dl.batches[2].clipW, 0);
}

TEST_F(Painting, CanvasesDrawInSortOrder) {
  Build([&](Object& c) {
    c.GetComponent<Canvas>()->sortOrder = 10;
    AddImage(c, "High", 0, 0, 10, 10).color = {1, 0, 0, 1};
    // Created after the canvas with the higher order, so drawing in creation order would fail the
    // colour checks below.
    Object& low = c.scene().CreateObject("LowCanvas");
    low.AddComponent<Canvas>().sortOrder = -10;
    AddImage(low, "Low", 0, 0, 10, 10).color = {0, 0, 1, 1};
  });
  Paint();
  ASSERT_EQ(dl.vertices.size(), 8u);
  EXPECT_EQ(dl.vertices[0].color, glm::u8vec4(0, 0, 255, 255)) << "the lower canvas first";
  EXPECT_EQ(dl.vertices[4].color, glm::u8vec4(255, 0, 0, 255));
}

TEST_F(Painting, FillsReachTheDrawListExactly) {
  Image* bar = nullptr;
  Image* timer = nullptr;
  Build([&](Object& c) {
    bar = &AddImage(c, "Bar", 0, 0, 1000, 100);
    bar->fillMethod = FillMethod::Horizontal;
    bar->fillAmount = 0.37f;
    timer = &AddImage(c, "Timer", 0, 0, 400, 400);
    timer->fillMethod = FillMethod::Radial360;
    timer->fillAmount = 0.25f;
    // Kept inactive for the first paint so that the rightmost vertex can only come from the bar.
    timer->gameObject().SetActive(false);
  });
  // Soft edges add vertices outside the shape, which would spoil the exact position and area
  // below.
  painter.antiAlias = false;
  Paint(960, 540);
  float maxX = 0.0f;
  for (const UiVertex& v : dl.vertices) maxX = std::max(maxX, v.pos.x);
  EXPECT_NEAR(maxX, 370.0f * 0.5f, 1e-3f) << "37% of a 1000-unit bar at half scale";
  bar->gameObject().SetActive(false);
  timer->gameObject().SetActive(true);
  Paint(960, 540);
  // 400 units at half scale are 200 pixels a side, and a quarter turn covers 10000 of those 40000
  // square pixels.
  EXPECT_NEAR(TriangleArea(dl), 200.0f * 200.0f / 4.0f, 0.5f);
  // With soft edges the covered area is the same to within the half-pixel fringe.
  painter.antiAlias = true;
  Paint(960, 540);
  // The fringe triangles count in full here, though they fade out on screen. The quadrant is 100
  // by 100 pixels, so its outline of 400 pixels, widened by half a pixel, adds about 200.
  EXPECT_NEAR(TriangleArea(dl), 10000.0f + 0.5f * 400.0f, 5.0f);
}

TEST_F(Painting, HiddenAndFadedWidgetsAreNotDrawnAndAlphaMultiplies) {
  CanvasGroup* group = nullptr;
  Image* img = nullptr;
  Build([&](Object& c) {
    Object& g = Place(c, "Group", 0, 0, 500, 500);
    group = &g.AddComponent<CanvasGroup>();
    img = &AddImage(g, "Img", 0, 0, 100, 100);
    img->color = {1, 1, 1, 0.8f};
    AddImage(c, "OffScreen", 5000, 0, 100, 100);
    AddImage(c, "Clear", 0, 0, 100, 100).color.a = 0.0f;
  });
  group->alpha = 0.5f;
  Paint();
  // Only Img is left: OffScreen lies beyond the 1920 wide window and Clear has zero alpha, so
  // neither may leave vertices behind.
  ASSERT_EQ(dl.vertices.size(), 4u);
  // The image's 0.8 times the group's 0.5 is 0.4, and 0.4 * 255 = 102.
  EXPECT_EQ(dl.vertices[0].color.a, 102);
  group->alpha = 0.0f;
  Paint();
  EXPECT_TRUE(dl.vertices.empty());
  EXPECT_TRUE(dl.batches.empty());
  // The group is made opaque again first, so the empty result below can only come from the
  // disabled image.
  group->alpha = 1.0f;
  img->SetEnabled(false);
  Paint();
  EXPECT_TRUE(dl.vertices.empty());
}

TEST_F(Painting, RebuildingReusesTheBuffers) {
  Build([&](Object& c) {
    for (int i = 0; i < 10; ++i) UiFactory::AddButton(c, "B" + std::to_string(i), "Label");
  });
  Paint();
  // Two paints let the buffers reach their working size before the pointer is noted. After that
  // the same screen must fit without a new allocation, which would move the data.
  Paint();
  const auto* vdata = dl.vertices.data();
  const auto vcap = dl.vertices.capacity();
  for (int i = 0; i < 5; ++i) Paint();
  EXPECT_EQ(dl.vertices.data(), vdata);
  EXPECT_EQ(dl.vertices.capacity(), vcap);
  EXPECT_EQ(dl.width, 1920);
  EXPECT_EQ(dl.height, 1080);
}

// How much of the 3D view still shows through the UI: only layers spanning the
// whole window count, and a sprite counts by its most see-through texel.
TEST_F(Painting, SceneCoverCountsOnlyWholeWindowLayers) {
  // Four RGBA texels, all opaque white at first. Byte 3 is the alpha of the first texel, and that
  // one texel is enough to lower the cover of the whole sprite.
  std::vector<std::uint8_t> rgba(2 * 2 * 4, 255);
  rgba[3] = 128;  // one half-transparent texel
  const UiTextureId halfClear = UiTextures::Default().Add("cover-test-half", 2, 2, rgba);
  struct Layer {
    float x, y, w, h, alpha, radius;
    bool sprite;
  };
  struct Case {
    const char* what;
    std::vector<Layer> layers;
    float cover;
  };
  // The expected cover is one minus the product of what each counted layer lets through: two
  // layers at 0.5 leave 0.25 of the view, so 0.75. A layer that misses the edge by ten pixels adds
  // nothing, not 99%, since the strip beside it shows the view in full.
  const std::vector<Case> cases{
      {"no UI", {}, 0.0f},
      {"one layer", {{0, 0, 1920, 1080, 0.9f, 0, false}}, 0.9f},
      {"two layers multiply what shows", {{0, 0, 1920, 1080, 0.5f, 0, false}, {0, 0, 1920, 1080, 0.5f, 0, false}},
       0.75f},
      {"bigger than the window", {{-50, -50, 2100, 1200, 1.0f, 0, false}}, 1.0f},
      {"a panel short of the edge", {{0, 0, 1920, 1070, 1.0f, 0, false}}, 0.0f},
      {"rounded corners let the view through", {{0, 0, 1920, 1080, 1.0f, 30, false}}, 0.0f},
      {"a sprite by its clearest texel", {{0, 0, 1920, 1080, 1.0f, 0, true}}, 128.0f / 255.0f},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    engine.scenes().ClearBuildList();  // each case loads a scene of its own
    Build([&](Object& canvas) {
      int i = 0;
      for (const Layer& l : c.layers) {
        Image& img = AddImage(canvas, "L" + std::to_string(i++), l.x, l.y, l.w, l.h);
        img.color = {0.1f, 0.2f, 0.3f, l.alpha};
        img.cornerRadius = l.radius;
        if (l.sprite) img.sprite = halfClear;
      }
    });
    Paint();
    EXPECT_NEAR(dl.sceneCover, c.cover, 0.01f);
  }
}

}  // namespace
}  // namespace skyramp::test
