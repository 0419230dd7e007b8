// What the automation driver sees and presses.
#include <nlohmann/json.hpp>
#include <gtest/gtest.h>

#include "UiFixture.hpp"
#include "platform/ui/UiFactory.hpp"
#include "platform/ui/UiQuery.hpp"

namespace skyramp::test {
namespace {

// Returns a pointer into the given vector, so it is valid only while that vector lives unchanged.
// An unlisted path gives null, which tests use both to prove absence and to guard before reading.
const UiWidgetInfo* FindWidget(const std::vector<UiWidgetInfo>& ws, const std::string& path) {
  for (const auto& w : ws)
    if (w.path == path) return &w;
  return nullptr;
}

// The click handlers write into these counters through the fixture, so a test can tell whether a
// handler ran and how often. GoogleTest makes a new fixture for each test, so the counts start at
// zero.
class Query : public UiFixture {
 protected:
  int started = 0, switched = 0;
  std::vector<int> loaded;
  Button* start = nullptr;
  Image* cover = nullptr;
  Object* levels = nullptr;

  void SetUp() override {
    Build([&](Object& c) {
      UiFactory::AddText(c, "Title", "SKYRAMP", uistyle::kFontTitle);
      start = &UiFactory::AddButton(c, "Start", "PLAY");
      start->gameObject().GetComponent<RectTransform>()->SetAnchoredRect({0.5f, 1.0f}, {0, -100}, {400, 120});
      start->onClick.Add("StartBtn_Click", [this] { ++started; });
      // A second handler on the same button. One click must run both, and the listing must keep
      // them in the order they were added.
      start->onClick.Add("SwitchNextMenu", "EvirementSelection", [this] { ++switched; });
      // A common parent, so that one call can hide all six level buttons.
      levels = &Place(c, "Levels", 0, 0, 1920, 600);
      for (int i = 0; i < 6; ++i) {
        Button& b = UiFactory::AddButton(*levels, "Level" + std::to_string(i), std::to_string(i + 1));
        b.gameObject().GetComponent<RectTransform>()->SetAnchoredRect({0, 0}, {100.0f + 300.0f * static_cast<float>(i), 200}, {250, 120});
        // The index is copied into the handler because it runs long after the loop variable is
        // gone. The argument counts from zero while the label counts from one, so argument "4"
        // belongs to the button that reads "5".
        b.onClick.Add("LoadLevel", std::to_string(i), [this, i] { loaded.push_back(i); });
      }
      // Added last, so when active it lies over everything above. It stays inactive until a test
      // needs a covered button.
      cover = &UiFactory::AddPanel(c, "Popup", uistyle::kOverlay, 0.0f);
      cover->gameObject().SetActive(false);
    });
  }
};

TEST_F(Query, ListsVisibleWidgetsInDrawOrderWithTheirBindings) {
  const auto ws = UiQuery::Widgets(engine);
  const UiWidgetInfo* title = FindWidget(ws, "Canvas/Title");
  const UiWidgetInfo* button = FindWidget(ws, "Canvas/Start");
  ASSERT_TRUE(title && button);
  EXPECT_EQ(title->kind, "text");
  EXPECT_EQ(title->text, "SKYRAMP");
  EXPECT_EQ(button->kind, "button");
  EXPECT_EQ(button->text, "PLAY") << "a button reads as its label";
  EXPECT_TRUE(button->interactable);
  EXPECT_TRUE(button->reachable);
  EXPECT_EQ(button->bindings, (std::vector<std::pair<std::string, std::string>>{
                                  {"StartBtn_Click", ""}, {"SwitchNextMenu", "EvirementSelection"}}));
  // The anchor is the middle of the bottom edge, (960, 1080). The 400 wide button is centred on
  // it, so x = 960 - 200 = 760; its lower edge is 100 above the bottom, so y = 860.
  EXPECT_NEAR(button->rect.x, 760.0f, 1e-3f);
  EXPECT_NEAR(button->rect.y, 1080.0f - 100.0f - 120.0f, 1e-3f);
  EXPECT_EQ(FindWidget(ws, "Canvas/Popup"), nullptr) << "inactive widgets are not listed";
  EXPECT_LT(title - ws.data(), button - ws.data()) << "draw order";
  // The button is listed once, as a button, not again as an image.
  int entries = 0;
  for (const auto& w : ws) entries += w.path == "Canvas/Start";
  EXPECT_EQ(entries, 1);

  const nlohmann::json j = UiQuery::ToJson(ws);
  ASSERT_TRUE(j.is_array());
  const auto it = std::find_if(j.begin(), j.end(), [](const nlohmann::json& e) { return e["path"] == "Canvas/Start"; });
  // Guards the dereference below, where index 1 is the second handler added in SetUp.
  ASSERT_NE(it, j.end());
  EXPECT_EQ((*it)["bindings"][1]["argument"], "EvirementSelection");
}

TEST_F(Query, FindsButtonsByOperationAndArgument) {
  auto found = UiQuery::FindButtonsBoundTo(engine, "LoadLevel", "4");
  ASSERT_EQ(found.size(), 1u);
  EXPECT_EQ(found[0]->gameObject().name(), "Level4");
  EXPECT_EQ(UiQuery::FindButtonsBoundTo(engine, "LoadLevel").size(), 6u) << "no argument matches any";
  // Arguments must match as a whole, neither as a prefix nor as a number.
  EXPECT_TRUE(UiQuery::FindButtonsBoundTo(engine, "LoadLevel", "40").empty());
  EXPECT_TRUE(UiQuery::FindButtonsBoundTo(engine, "NoSuchOperation").empty());
  // The search returns only buttons that could be pressed now. Switching off one button removes it
  // alone; hiding the parent below removes all six, though their own flags are untouched.
  levels->FindChild("Level4")->GetComponent<Button>()->interactable = false;
  EXPECT_TRUE(UiQuery::FindButtonsBoundTo(engine, "LoadLevel", "4").empty());
  levels->SetActive(false);
  EXPECT_TRUE(UiQuery::FindButtonsBoundTo(engine, "LoadLevel").empty());
}

TEST_F(Query, ClickingGoesThroughHitTesting) {
  // at() throws on an empty result, so a failed search ends the test rather than reading past the
  // end.
  Button* four = UiQuery::FindButtonsBoundTo(engine, "LoadLevel", "4").at(0);
  EXPECT_TRUE(UiQuery::ClickButton(engine, *four).ok());
  EXPECT_EQ(loaded, std::vector<int>{4});
  EXPECT_TRUE(UiQuery::ClickButton(engine, *start).ok());
  EXPECT_EQ(started, 1);
  EXPECT_EQ(switched, 1);
  // Later frames must not see a held or released pointer left over from the click and fire the
  // handlers again.
  Step(2);
  EXPECT_EQ(started, 1) << "a synthetic click leaves no pointer behind";
  EXPECT_FALSE(events.IsPointerOverUI(EventSystem::kSyntheticPointer));
}

TEST_F(Query, ACoveredButtonIsReportedAndOnlyInvokeReachesIt) {
  cover->gameObject().SetActive(true);
  const ClickResult r = UiQuery::ClickButton(engine, *start);
  EXPECT_EQ(r.status, ClickResult::Status::Covered);
  // The detail names the widget that took the hit, which tells a driver what to close first.
  EXPECT_EQ(r.detail, "Canvas/Popup");
  EXPECT_EQ(started, 0);
  const auto ws = UiQuery::Widgets(engine);
  const UiWidgetInfo* w = FindWidget(ws, "Canvas/Start");
  ASSERT_NE(w, nullptr);
  EXPECT_FALSE(w->reachable);
  // Invoke skips hit testing and runs the handlers directly. The count goes from 0 to 1, which
  // also confirms that the covered click ran nothing.
  EXPECT_TRUE(UiQuery::ClickButton(engine, *start, ClickMode::Invoke).ok());
  EXPECT_EQ(started, 1);
}

TEST_F(Query, DisabledAndHiddenButtonsRefuseClicks) {
  start->interactable = false;
  EXPECT_EQ(UiQuery::ClickButton(engine, *start).status, ClickResult::Status::NotInteractable);
  // Invoke bypasses what lies on top of a button, not the button's own state.
  EXPECT_EQ(UiQuery::ClickButton(engine, *start, ClickMode::Invoke).status, ClickResult::Status::NotInteractable);
  // Made interactable again, so the refusals below can only be about visibility.
  start->interactable = true;
  start->gameObject().GetComponent<RectTransform>()->anchoredPosition.x = 5000.0f;  // off screen
  EXPECT_EQ(UiQuery::ClickButton(engine, *start).status, ClickResult::Status::Invisible);
  start->gameObject().SetActive(false);
  EXPECT_EQ(UiQuery::ClickButton(engine, *start).status, ClickResult::Status::Invisible);
  EXPECT_EQ(started, 0);
}

// There is no event system in this scene, so a click in the default mode has nothing to hit test
// with and must run the handlers itself.
TEST(QueryWithoutEvents, ClickFallsBackToInvoking) {
  Engine engine;
  int clicks = 0;
  Button* b = nullptr;
  engine.scenes().Register("T", [&](Scene& s) {
    Object& c = UiFactory::CreateCanvas(s, "Canvas").gameObject();
    b = &UiFactory::AddButton(c, "OK", "OK");
    b->onClick.Add("Ok_Click", [&] { ++clicks; });
  });
  // The button pointer is null until the scene's builder has run, so loading has to come before
  // the click.
  engine.scenes().LoadNow(engine, 0);
  engine.Frame(kDt);
  const ClickResult r = UiQuery::ClickButton(engine, *b);
  EXPECT_TRUE(r.ok());
  EXPECT_EQ(clicks, 1);
}

}  // namespace
}  // namespace skyramp::test
