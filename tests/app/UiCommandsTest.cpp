// ui / click / click-object on a small screen of buttons.
#include <gtest/gtest.h>

#include <string>

#include "app/AutomationDriver.hpp"
#include "AppTestSupport.hpp"
#include "platform/core/Object.hpp"
#include "platform/core/Scene.hpp"
#include "platform/ui/Button.hpp"
#include "platform/ui/Canvas.hpp"
#include "platform/ui/EventSystem.hpp"
#include "platform/ui/Image.hpp"
#include "platform/ui/RectTransform.hpp"
#include "platform/ui/Text.hpp"

namespace skyramp {
namespace {

// Builds one screen whose buttons write to counters in the fixture, so a test can tell a real
// press from an answer that merely claims one.
class UiCommandsTest : public ::testing::Test {
 protected:
  UiCommandsTest() {
    Engine& e = host_.engine();
    e.AddSystem<EventSystem>();
    // The lambda runs inside LoadNow below. The handlers it binds capture this fixture, so they
    // rely on it outliving the scene.
    e.scenes().Register("Screen", [this](Scene& s) {
      Object& canvas = s.CreateObject("Canvas");
      canvas.AddComponent<Canvas>();
      // The first text is the operation that the click command looks for. The buttons below also
      // give an argument, which tells apart buttons that share the LoadLevel operation.
      AddButton(canvas, "Play", 100, 100).onClick.Add("StartBtn_Click", [this] { ++starts_; });
      AddButton(canvas, "Level4", 400, 100).onClick.Add("LoadLevel", "4", [this] { last_ = 4; });
      AddButton(canvas, "Level5", 700, 100).onClick.Add("LoadLevel", "5", [this] { last_ = 5; });
      Button& locked = AddButton(canvas, "Locked", 1000, 100);
      locked.onClick.Add("LoadLevel", "6", [this] { last_ = 6; });
      locked.interactable = false;
      // The button spans x 100 to 300 and y 500 to 600. The cover spans 50 to 450 and 450 to 750,
      // so no point of the button is left free to press.
      Button& hidden = AddButton(canvas, "Covered", 100, 500);
      hidden.onClick.Add("Covered_Click", [this] { ++covered_; });
      Place(canvas, "Cover", 50, 450, 400, 300).AddComponent<Image>();  // drawn above the button
      Place(canvas, "Title", 100, 900).AddComponent<Text>().text = "SKYRAMP";
    });
    e.scenes().LoadNow(e, 0);
    e.Frame(1.0f / 60.0f);
  }

  // With the anchor at 0,0 the numbers given here are the ones the ui command reports: Play at
  // 100, 100 with the default size reads back as x 100, y 100, w 200, h 100.
  static Object& Place(Object& parent, const std::string& name, float x, float y, float w = 200, float h = 100) {
    Object& o = parent.CreateChild(name);
    o.AddComponent<RectTransform>().SetAnchoredRect({0.0f, 0.0f}, {x, y}, {w, h});
    return o;
  }
  static Button& AddButton(Object& parent, const std::string& name, float x, float y) {
    Object& o = Place(parent, name, x, y);
    o.AddComponent<Image>();
    return o.AddComponent<Button>();
  }
  CommandOutcome Run(const std::string& line) { return *driver_.Execute(line); }

  testing::FakeHost host_;
  AutomationDriver driver_{host_};
  int starts_ = 0;
  int covered_ = 0;
  int last_ = 0;
};

TEST_F(UiCommandsTest, ClickPressesTheOneButtonBoundToTheOperation) {
  // Names the operation and not the button. The answer gives the path of the button that was
  // found, and the one frame used for the press.
  CommandOutcome o = Run("click StartBtn_Click");
  ASSERT_TRUE(o.ok) << o.answer.dump();
  EXPECT_EQ(starts_, 1);
  EXPECT_EQ(o.answer["clicked"], "Canvas/Play");
  EXPECT_EQ(o.answer["frames"], 1);

  ASSERT_TRUE(Run("click LoadLevel 5").ok);
  EXPECT_EQ(last_, 5) << "the argument picks the button";
}

TEST_F(UiCommandsTest, ClickRefusesWhenNoneOrSeveralMatch) {
  // Three buttons are bound to LoadLevel, but the locked one is not interactable and does not
  // count, which leaves two. Level5 comes first because it was created after Level4.
  CommandOutcome several = Run("click LoadLevel");
  EXPECT_FALSE(several.ok);
  EXPECT_EQ(testing::ErrorOf(several),
            "click: 2 buttons are bound to LoadLevel: Canvas/Level5, Canvas/Level4 (use click-object PATH)")
      << "listed topmost first";

  // The argument narrows the search to the locked button alone. It is refused, but still listed
  // with the reason, so a script's author can see what stood in the way.
  CommandOutcome locked = Run("click LoadLevel 6");
  EXPECT_FALSE(locked.ok);
  EXPECT_NE(testing::ErrorOf(locked).find("no visible, interactable button is bound to LoadLevel 6"), std::string::npos);
  EXPECT_NE(testing::ErrorOf(locked).find("Canvas/Locked (LoadLevel 6, not interactable)"), std::string::npos)
      << "the candidates are listed: " << testing::ErrorOf(locked);
  EXPECT_EQ(last_, 0) << "nothing was pressed";
}

TEST_F(UiCommandsTest, ACoveredButtonIsNotPressed) {
  // This button is visible and interactable as far as the search goes, so it is chosen. The
  // failure comes later, when the press reaches the cover, and the error names both objects.
  CommandOutcome o = Run("click Covered_Click");
  EXPECT_FALSE(o.ok);
  EXPECT_EQ(testing::ErrorOf(o), "click: Canvas/Covered: the press landed on Canvas/Cover instead");
  EXPECT_EQ(covered_, 0);
}

TEST_F(UiCommandsTest, ClickObjectPressesByPath) {
  // A path names one object, so this works where "click LoadLevel" was ambiguous.
  ASSERT_TRUE(Run("click-object Canvas/Level4").ok);
  EXPECT_EQ(last_, 4);
  // The three refusals are distinct: nothing at the path, an object without a button, and a button
  // that is not interactable.
  EXPECT_EQ(testing::ErrorOf(Run("click-object Canvas/Nope")), "click-object: no active object at 'Canvas/Nope'");
  EXPECT_EQ(testing::ErrorOf(Run("click-object Canvas/Title")), "click-object: 'Canvas/Title' is not a button");
  EXPECT_EQ(testing::ErrorOf(Run("click-object Canvas/Locked")),
            "click-object: Canvas/Locked: the button is not interactable");
}

TEST_F(UiCommandsTest, UiListsTheVisibleWidgets) {
  Json widgets = Run("ui").answer["widgets"];
  // Both stay null unless the loop finds their path, which is what the assertions below test
  // before any member is read.
  Json play, title;
  for (const auto& w : widgets) {
    if (w["path"] == "Canvas/Play") play = w;
    if (w["path"] == "Canvas/Title") title = w;
  }
  ASSERT_FALSE(play.is_null()) << widgets.dump();
  EXPECT_EQ(play["kind"], "button");
  EXPECT_EQ(play["interactable"], true);
  // A binding made without an argument is reported with an empty one, so the member is present
  // either way.
  EXPECT_EQ(play["bindings"], Json::parse(R"([{"operation":"StartBtn_Click","argument":""}])"));
  EXPECT_EQ(play["rect"], Json::parse(R"({"x":100.0,"y":100.0,"w":200.0,"h":100.0})"));
  ASSERT_FALSE(title.is_null()) << widgets.dump();
  EXPECT_EQ(title["text"], "SKYRAMP");
  // A text widget leaves the member out altogether instead of giving an empty list.
  EXPECT_FALSE(title.contains("bindings"));
}

}  // namespace
}  // namespace skyramp
