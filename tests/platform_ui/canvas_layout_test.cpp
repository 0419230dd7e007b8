// Canvas scaling and anchored layout across window sizes and aspects.
#include <cmath>

#include <glm/gtc/quaternion.hpp>
#include <gtest/gtest.h>

#include "UiFixture.hpp"

namespace skyramp::test {
namespace {

// Compares the four fields separately within 0.01 units, so a failure names the field as well as
// the widget given in `what`. The checks do not abort, so a later rect is still compared after an
// earlier mismatch.
void ExpectRect(const UiRect& r, const UiRect& want, const char* what) {
  EXPECT_NEAR(r.x, want.x, 0.01f) << what;
  EXPECT_NEAR(r.y, want.y, 0.01f) << what;
  EXPECT_NEAR(r.w, want.w, 0.01f) << what;
  EXPECT_NEAR(r.h, want.h, 0.01f) << what;
}

// `w` and `h` are window pixels, `scale` is window pixels per canvas unit, and `size` is the
// window measured in canvas units. For 1024x768, 1024 / 0.53333 gives 1920 and 768 / 0.53333 gives
// 1440.
struct ScaleCase {
  int w, h;
  float scale;
  glm::vec2 size;
};

// The expected scale is the smaller of width / 1920 and height / 1080. At 1080x1920 these are
// 0.5625 and 1.7778, so 0.5625 wins and the canvas height becomes 1920 / 0.5625 = 3413.333. The
// larger ratio would push part of the reference layout off screen.
TEST(CanvasScaling, ExpandKeepsTheWholeReferenceOnScreenAtEveryAspect) {
  const ScaleCase cases[] = {
      {1920, 1080, 1.0f, {1920, 1080}},          // reference
      {1280, 720, 2.0f / 3.0f, {1920, 1080}},    // same aspect, smaller
      {1024, 768, 0.53333f, {1920, 1440}},       // 4:3 grows downwards
      {2560, 1080, 1.0f, {2560, 1080}},          // 21:9 grows sideways
      {3440, 1440, 1.33333f, {2580, 1080}},      // ultra-wide, larger
      {1080, 1920, 0.5625f, {1920, 3413.333f}},  // portrait
  };
  Canvas canvas;
  for (const auto& c : cases) {
    SCOPED_TRACE(testing::Message() << c.w << "x" << c.h);
    const Canvas::Mapping m = canvas.MappingFor(c.w, c.h);
    EXPECT_NEAR(m.scale, c.scale, 1e-4f);
    EXPECT_NEAR(m.size.x, c.size.x, 0.05f);
    EXPECT_NEAR(m.size.y, c.size.y, 0.05f);
    // Nothing of the 1920×1080 layout is cut off, and the mapping round-trips.
    EXPECT_GE(m.size.x + 1e-3f, Canvas::kReferenceWidth);
    EXPECT_GE(m.size.y + 1e-3f, Canvas::kReferenceHeight);
    const glm::vec2 p{123.5f, 987.25f};
    EXPECT_NEAR(m.ToCanvas(m.ToScreen(p)).x, p.x, 1e-3f);
    EXPECT_NEAR(m.ToCanvas(m.ToScreen(p)).y, p.y, 1e-3f);
  }
}

TEST(CanvasScaling, MatchWidthOrHeightIsALogBlendAndBadSizesFallBack) {
  Canvas canvas;
  canvas.scaleMode = Canvas::ScaleMode::MatchWidthOrHeight;
  canvas.matchWidthOrHeight = 0.5f;
  // At 2560x1080 the width ratio is 1.3333 and the height ratio 1. A half blend in log space is
  // their geometric mean, about 1.1547; a linear blend would give 1.1667 and miss the tolerance.
  const Canvas::Mapping m = canvas.MappingFor(2560, 1080);
  EXPECT_NEAR(m.scale, std::sqrt(2560.0f / 1920.0f), 1e-4f);
  canvas.matchWidthOrHeight = 1.0f;
  EXPECT_NEAR(canvas.MappingFor(2560, 1080).scale, 1.0f, 1e-5f);
  canvas.matchWidthOrHeight = 0.0f;
  EXPECT_NEAR(canvas.MappingFor(2560, 1080).scale, 2560.0f / 1920.0f, 1e-5f);
  // A minimised window (0×0) must not divide by zero.
  const Canvas::Mapping z = canvas.MappingFor(0, 0);
  EXPECT_EQ(z.scale, 1.0f);
  EXPECT_EQ(z.size, glm::vec2(1920.0f, 1080.0f));
}

// The expected rects are in canvas units with y growing downwards. That is why 3840x2160 repeats
// the 1920x1080 row: its scale of 2 leads back to the same canvas size.
struct LayoutCase {
  int w, h;
  UiRect topRight, centre, bottomBar;
};

class AnchoredLayout : public UiFixture {};

TEST_F(AnchoredLayout, WidgetsFollowTheirAnchorsAtEveryAspect) {
  RectTransform *topRight = nullptr, *centre = nullptr, *bottomBar = nullptr;
  Build([&](Object& c) {
    topRight = &c.CreateChild("TopRight").AddComponent<RectTransform>();
    // Anchored at the top-right corner, the widget ends 20 units short of the right edge: 1920 -
    // 20 - 200 puts its left side at 1700, and 2560 - 20 - 200 at 2340.
    topRight->SetAnchoredRect({1.0f, 0.0f}, {-20.0f, 20.0f}, {200.0f, 80.0f});
    centre = &c.CreateChild("Centre").AddComponent<RectTransform>();
    centre->SetAnchoredRect({0.5f, 0.5f}, {0.0f, 0.0f}, {400.0f, 200.0f});
    bottomBar = &c.CreateChild("BottomBar").AddComponent<RectTransform>();
    bottomBar->anchorMin = {0.0f, 1.0f};
    bottomBar->anchorMax = {1.0f, 1.0f};
    bottomBar->pivot = {0.5f, 1.0f};
    // On a stretched axis `sizeDelta` is added to the anchor span, so the width is 1920 - 40 =
    // 1880. Vertically both anchors coincide and 120 is the full height. The bottom pivot sits at
    // 1080 - 10 = 1070, which puts the top at 950.
    bottomBar->sizeDelta = {-40.0f, 120.0f};
    bottomBar->anchoredPosition = {0.0f, -10.0f};
  });
  const LayoutCase cases[] = {
      {1920, 1080, {1700, 20, 200, 80}, {760, 440, 400, 200}, {20, 950, 1880, 120}},
      {1024, 768, {1700, 20, 200, 80}, {760, 620, 400, 200}, {20, 1310, 1880, 120}},
      {2560, 1080, {2340, 20, 200, 80}, {1080, 440, 400, 200}, {20, 950, 2520, 120}},
      {3840, 2160, {1700, 20, 200, 80}, {760, 440, 400, 200}, {20, 950, 1880, 120}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(testing::Message() << c.w << "x" << c.h);
    // No frame runs between the resize and the checks, so the rects and the canvas mapping must
    // already reflect the new size when they are read.
    engine.input().SetScreenSize(c.w, c.h);
    ExpectRect(topRight->WorldRect(), c.topRight, "top-right");
    ExpectRect(centre->WorldRect(), c.centre, "centre");
    ExpectRect(bottomBar->WorldRect(), c.bottomBar, "bottom bar");
    // In window pixels every widget is inside the window.
    const Canvas::Mapping m = root->GetComponent<Canvas>()->mapping();
    for (const RectTransform* rt : {topRight, centre, bottomBar}) {
      const UiRect r = rt->WorldRect();
      const glm::vec2 lo = m.ToScreen(r.min()), hi = m.ToScreen(r.max());
      EXPECT_GE(lo.x, -0.01f);
      EXPECT_GE(lo.y, -0.01f);
      EXPECT_LE(hi.x, static_cast<float>(c.w) + 0.01f);
      EXPECT_LE(hi.y, static_cast<float>(c.h) + 0.01f);
    }
  }
}

TEST_F(AnchoredLayout, InsetsNestingAndPlainObjectsCompose) {
  RectTransform *panel = nullptr, *inner = nullptr;
  Build([&](Object& c) {
    Object& p = c.CreateChild("Panel");
    panel = &p.AddComponent<RectTransform>();
    // The insets run left, top, right, bottom: 1920 - 10 - 30 leaves 1880 across and 1080 - 20 -
    // 40 leaves 1020 down.
    panel->SetInsets(10.0f, 20.0f, 30.0f, 40.0f);
    // A grouping object without a RectTransform passes its parent's rect on.
    Object& group = p.CreateChild("Group");
    inner = &group.CreateChild("Inner").AddComponent<RectTransform>();
    inner->anchorMin = {0.5f, 0.0f};
    inner->anchorMax = {1.0f, 1.0f};
    inner->pivot = {0.0f, 0.0f};
    inner->sizeDelta = {0.0f, -100.0f};
    inner->anchoredPosition = {5.0f, 0.0f};
  });
  ExpectRect(panel->WorldRect(), {10, 20, 1880, 1020}, "panel");
  // Right half of the panel, 5 in, 100 shorter, pinned at its top-left.
  ExpectRect(inner->WorldRect(), {10 + 940 + 5, 20, 940, 920}, "inner");
}

TEST_F(AnchoredLayout, ScaleAndRotationTurnTheRectAboutItsPivot) {
  Object* spin = nullptr;
  Object* child = nullptr;
  Build([&](Object& c) {
    spin = &c.CreateChild("Wheel");
    // This overload takes the pivot between anchor and position. With a centred pivot, (500, 300)
    // is the middle of the rect, so its top-left lies at (400, 250).
    spin->AddComponent<RectTransform>().SetAnchoredRect({0.0f, 0.0f}, {0.5f, 0.5f}, {500.0f, 300.0f}, {200.0f, 100.0f});
    child = &spin->CreateChild("Spoke");
    child->AddComponent<RectTransform>().Stretch();
  });
  const RectTransform& rt = *spin->GetComponent<RectTransform>();
  ExpectRect(rt.WorldRect(), {400, 250, 200, 100}, "unturned");
  spin->transform().SetLocalEulerAngles({0.0f, 0.0f, 90.0f});
  // A quarter turn swaps the half extents around (500, 300): 50 across and 100 down, hence (450,
  // 200) to (550, 400).
  ExpectRect(rt.WorldRect(), {450, 200, 100, 200}, "quarter turn");
  ExpectRect(child->GetComponent<RectTransform>()->WorldRect(), {450, 200, 100, 200}, "child turns along");
  // Positive z turns counter-clockwise on screen: the rect's right edge moves up.
  const UiFrame f = rt.Frame();
  // A turn of -90 degrees would give the same rect, so the direction needs a tracked point.
  // `Apply` takes it in unturned layout coordinates: the middle of the right edge, (600, 300),
  // lands at (500, 200), and smaller y is higher up.
  const glm::vec2 rightMid = f.toCanvas.Apply({600.0f, 300.0f});
  EXPECT_NEAR(rightMid.x, 500.0f, 0.01f);
  EXPECT_NEAR(rightMid.y, 200.0f, 0.01f);
  // The quaternion constructor takes w first, so this is the identity. Clearing the turn lets the
  // scale be checked alone: 200 * 2 by 100 * 0.5 around (500, 300).
  spin->transform().localRotation = glm::quat(1.0f, 0.0f, 0.0f, 0.0f);
  spin->transform().localScale = {2.0f, 0.5f, 1.0f};
  ExpectRect(rt.WorldRect(), {300, 275, 400, 50}, "scaled about the centre");
}

}  // namespace
}  // namespace skyramp::test
