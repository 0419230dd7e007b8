// Scroll lists: limits, stored positions, dragging, inertia, the wheel and clipping.
#include <gtest/gtest.h>

#include "UiFixture.hpp"
#include "platform/core/Time.hpp"
#include "platform/ui/ScrollRect.hpp"
#include "platform/ui/UiFactory.hpp"

namespace skyramp::test {
namespace {

// Tests call Make first, since list is null until the scene is built. Each row has its own click
// counter, which lets a test tell a scroll from a press on a particular row.
class ScrollList : public UiFixture {
 protected:
  ScrollRect* list = nullptr;
  int rowClicks[10] = {};

  // A 600×400 viewport at (100, 100); vertical lists get ten 100-high rows, one every 200.
  void Make(ScrollRect::Axis axis, float contentLength) {
    Build([&](Object& c) {
      Object& area = Place(c, "Area", 100, 100, 600, 400);
      list = &UiFactory::AddScrollList(area, "List", axis, contentLength);
      // Leaves only the builder; the list has already been stored, so a horizontal one is usable
      // but has no rows.
      if (axis != ScrollRect::Axis::Vertical) return;
      for (int i = 0; i < 10; ++i)
        AddButton(list->content->gameObject(), "Row" + std::to_string(i), 10, static_cast<float>(i) * 200.0f, 580,
                  100, &rowClicks[i]);
    });
  }

  // Moves in equal steps and reaches the target exactly on the last one, so the release adds no
  // movement of its own.
  void Drag(glm::vec2 from, glm::vec2 to, int steps) {
    MouseDown(from);
    for (int i = 1; i <= steps; ++i) MouseTo(from + (to - from) * (static_cast<float>(i) / static_cast<float>(steps)));
    MouseUp(to);
  }
};

TEST_F(ScrollList, VerticalPositionsCountDownTheListAndAreKeptInsideTheLimits) {
  Make(ScrollRect::Axis::Vertical, 2000.0f);
  const ScrollRect::Range r = list->ContentRange();
  EXPECT_FLOAT_EQ(r.min, 0.0f);
  EXPECT_FLOAT_EQ(r.max, 1600.0f) << "2000 of content in a 400-high viewport";
  list->SetContentPosition(420.5f);
  EXPECT_FLOAT_EQ(list->contentPosition(), 420.5f);
  EXPECT_FLOAT_EQ(list->content->anchoredPosition.y, -420.5f) << "a larger position moves the rows up";
  EXPECT_NEAR(list->content->WorldRect().y, 100.0f - 420.5f, 1e-3f);
  list->SetContentPosition(-500.0f);
  EXPECT_FLOAT_EQ(list->contentPosition(), 0.0f);
  list->SetContentPosition(99999.0f);
  EXPECT_FLOAT_EQ(list->contentPosition(), 1600.0f);
  // Sent while the list is at 1600, so falling back to zero would be noticed as well as storing
  // the NaN.
  list->SetContentPosition(std::nanf(""));
  EXPECT_FLOAT_EQ(list->contentPosition(), 1600.0f) << "a NaN is ignored";
  Step(30);
  EXPECT_FLOAT_EQ(list->contentPosition(), 1600.0f) << "a set position stays put";
}

TEST_F(ScrollList, StoredHorizontalPositionsSurviveExactly) {
  Make(ScrollRect::Axis::Horizontal, 9200.0f);
  // Centre the content on the viewport, as the level lists do.
  RectTransform& content = *list->content;
  // With anchors and pivot in the middle, position 0 means centred content, and the limits lie
  // evenly around it: (9200 - 600) / 2 = 4300 each way.
  content.anchorMin = content.anchorMax = {0.5f, 0.5f};
  content.pivot = {0.5f, 0.5f};
  content.sizeDelta = {9200.0f, 400.0f};
  const ScrollRect::Range r = list->ContentRange();
  EXPECT_FLOAT_EQ(r.min, -4300.0f);
  EXPECT_FLOAT_EQ(r.max, 4300.0f);
  for (float stored : {4267.3f, -1942.0f, -4252.0f, -36.0f}) {
    list->SetContentPosition(stored);
    Step();
    // Compared exactly, not to a tolerance: a position inside the limits must come back bit for
    // bit even after a frame has run.
    EXPECT_EQ(list->contentPosition(), stored);
  }
}

TEST_F(ScrollList, ShortContentSitsAtTheStartAndUnrestrictedIgnoresLimits) {
  // 300 of content in a 400 viewport would give a limit of -100; the range collapses to zero
  // instead, so the list can't move.
  Make(ScrollRect::Axis::Vertical, 300.0f);
  const ScrollRect::Range r = list->ContentRange();
  EXPECT_FLOAT_EQ(r.min, 0.0f);
  EXPECT_FLOAT_EQ(r.max, 0.0f);
  list->SetContentPosition(250.0f);
  EXPECT_FLOAT_EQ(list->contentPosition(), 0.0f);
  list->movementType = ScrollRect::MovementType::Unrestricted;
  list->SetContentPosition(250.0f);
  // With no limits to enforce, later frames must not pull the list back either.
  Step(10);
  EXPECT_FLOAT_EQ(list->contentPosition(), 250.0f);
}

TEST_F(ScrollList, DraggingARowScrollsInsteadOfClickingAndCoastsAfterward) {
  Make(ScrollRect::Axis::Vertical, 2000.0f);
  // Puts row 1 at canvas y 100 + 200 - 100 = 200 up to 300, under the press at 250.
  list->SetContentPosition(100.0f);
  // Up by 100 in ten frames; the drag starts once past the threshold (at 20).
  MouseDown({400, 250});  // on row 1
  for (int i = 1; i <= 10; ++i) MouseTo({400.0f, 250.0f - 10.0f * static_cast<float>(i)});
  EXPECT_TRUE(list->dragging());
  // The first 20 units only start the drag and are not made up later, so 80 of the 100 count.
  EXPECT_NEAR(list->contentPosition(), 100.0f + 80.0f, 1e-3f);
  Time::SetTimeScale(0.0f);  // a paused game still scrolls
  MouseUp({400, 150});
  for (int clicks : rowClicks) EXPECT_EQ(clicks, 0);
  EXPECT_GT(list->velocity(), 100.0f);
  Step(10);
  const float coasted = list->contentPosition();
  // The release was at about 180, so getting past 185 takes inertia.
  EXPECT_GT(coasted, 185.0f);
  Step(600);
  // The speed must reach exactly zero rather than shrink for ever, and coasting may neither turn
  // back nor leave the limits.
  EXPECT_EQ(list->velocity(), 0.0f);
  EXPECT_GE(list->contentPosition(), coasted);
  EXPECT_LE(list->contentPosition(), 1600.0f);
  // The time scale is static, so leaving it at zero would pause the tests that run after this one.
  Time::SetTimeScale(1.0f);
}

TEST_F(ScrollList, ElasticEndsGiveWayAndSpringBack) {
  Make(ScrollRect::Axis::Vertical, 2000.0f);
  MouseDown({400, 150});
  for (int i = 1; i <= 30; ++i) MouseTo({400.0f, 150.0f + 10.0f * static_cast<float>(i)});
  const float stretched = list->contentPosition();
  EXPECT_LT(stretched, -20.0f) << "pulled past the start";
  // The finger moves 300, of which 20 go to the drag threshold. Content following one to one would
  // be at -280, so elastic resistance must keep it short of that.
  EXPECT_GT(stretched, -280.0f) << "but less than the finger moved";
  MouseUp({400, 450});
  Step(90);
  EXPECT_NEAR(list->contentPosition(), 0.0f, 0.5f);
}

TEST_F(ScrollList, ClampedEndsDoNotGive) {
  Make(ScrollRect::Axis::Vertical, 2000.0f);
  list->movementType = ScrollRect::MovementType::Clamped;
  // The same pull as in the elastic test, here without any give.
  Drag({400, 150}, {400, 450}, 30);
  EXPECT_FLOAT_EQ(list->contentPosition(), 0.0f);
  Step(30);
  EXPECT_FLOAT_EQ(list->contentPosition(), 0.0f);
}

TEST_F(ScrollList, TheWheelScrollsTheListUnderTheMouse) {
  Make(ScrollRect::Axis::Vertical, 2000.0f);
  MouseTo({400, 300});
  engine.input().OnMouseWheel(-1.0f);  // towards the user: further down the list
  Step();
  // One notch is 60 units. The two notches back would lead to 60 - 120 = -60, which is held at the
  // start of the list.
  EXPECT_FLOAT_EQ(list->contentPosition(), 60.0f);
  engine.input().OnMouseWheel(2.0f);
  Step();
  EXPECT_FLOAT_EQ(list->contentPosition(), 0.0f);
  // The list spans x 100 to 700. From position 0 a notch towards the user would show as 60 if it
  // were still delivered here.
  MouseTo({1500, 300});  // away from the list
  engine.input().OnMouseWheel(-1.0f);
  Step();
  EXPECT_FLOAT_EQ(list->contentPosition(), 0.0f);
}

TEST_F(ScrollList, RowsOutsideTheViewportCannotBeHit) {
  Make(ScrollRect::Axis::Vertical, 2000.0f);
  // Row 2 is laid out at y 500..600 in canvas units: just below the viewport.
  MouseClick({400, 550});
  EXPECT_EQ(rowClicks[2], 0);
  list->SetContentPosition(300.0f);  // now at 200..300
  MouseClick({400, 250});
  // The same button now counts a click, so the earlier miss came from the viewport and not from a
  // dead handler.
  EXPECT_EQ(rowClicks[2], 1);
}

}  // namespace
}  // namespace skyramp::test
