// Frames, waits and clocks on the headless runner's virtual clock.
#include <gtest/gtest.h>

#include <string>

#include "app/AutomationDriver.hpp"
#include "app/HeadlessRunner.hpp"
#include "AppTestSupport.hpp"
#include "menus/IMenuController.hpp"
#include "menus/MenuManager.hpp"
#include "platform/core/Object.hpp"
#include "platform/core/Scene.hpp"

namespace skyramp {
namespace {

class FlowCommandsTest : public ::testing::Test {
 protected:
  // On a missing answer this records the failure and returns a default outcome, so the caller's
  // later checks still have something to read.
  CommandOutcome Run(const std::string& line) {
    auto out = driver_.Execute(line);
    EXPECT_TRUE(out.has_value()) << line;
    return out ? *out : CommandOutcome{};
  }
  // Hands back the answer even when the command failed, after printing it in the failure message.
  Json Ok(const std::string& line) {
    CommandOutcome o = Run(line);
    EXPECT_TRUE(o.ok) << line << " answered " << o.answer.dump();
    return o.answer;
  }
  testing::CleanState state_;
  HeadlessRunner runner_;
  AutomationDriver driver_{runner_};
};

TEST_F(FlowCommandsTest, StartsInTheFirstSceneOfTheBuildList) {
  Json s = Ok("scene");
  EXPECT_EQ(s["index"], 0);
  EXPECT_EQ(s["name"], "Splash");
}

TEST_F(FlowCommandsTest, FramesAdvanceTheVirtualClockBySixtiethsOfASecond) {
  // Zero is a valid count that runs nothing. It also shows that the frame counter still stands at
  // 0 once the runner has started.
  Ok("frames 0");
  EXPECT_EQ(Ok("time")["frame"], 0);
  Ok("frames 90");
  Json t = Ok("time");
  EXPECT_EQ(t["frame"], 90);
  // 90 steps of 1/60 s make 1.5 s. The tolerance leaves room for rounding in the clock.
  EXPECT_NEAR(t["realTime"].get<double>(), 1.5, 1e-4);
  EXPECT_NEAR(t["unscaledDeltaTime"].get<double>(), 1.0 / 60.0, 1e-6);
}

TEST(WaitCommand, CountsRealTimeEvenWhenTheGameIsFrozen) {
  testing::FakeHost host;  // no scene that could change the time scale
  AutomationDriver driver(host);
  // With the scale at 0 the game clock stands still, so a wait measured on it would never end.
  // Counted in real time, 2 s at 60 frames a second is 120 frames.
  host.engine().time().scale = 0.0f;
  CommandOutcome w = *driver.Execute("wait 2");
  ASSERT_TRUE(w.ok) << w.answer.dump();
  EXPECT_EQ(w.answer["frames"], 120);
  Json t = driver.Execute("time")->answer;
  EXPECT_EQ(t["gameTime"], 0.0) << "a frozen game clock does not move";
  EXPECT_EQ(t["timeScale"], 0.0);
  EXPECT_EQ(driver.Execute("wait 0")->answer["frames"], 0);
}

TEST_F(FlowCommandsTest, WaitSceneGivesUpAfterItsTimeout) {
  // Nothing loads GamePlay02 on its own.
  CommandOutcome o = Run("wait-scene GamePlay02 0.5");
  EXPECT_FALSE(o.ok);
  EXPECT_NE(testing::ErrorOf(o).find("scene 'GamePlay02' not active after"), std::string::npos)
      << testing::ErrorOf(o);
  // 0.5 s times 60 is 30 frames, which shows that the timeout is measured on the virtual clock and
  // not by how long the test takes.
  EXPECT_EQ(runner_.engine().time().frame, 30u) << "half a second of frames";
}

TEST_F(FlowCommandsTest, WaitSceneFollowsALoad) {
  // This call just starts the load. The frames run by wait-scene are what let it finish, which is
  // why at least one is expected below.
  runner_.engine().scenes().LoadSceneAsync("FreeRoam");
  Json w = Ok("wait-scene FreeRoam 5");
  EXPECT_EQ(w["name"], "FreeRoam");
  EXPECT_EQ(w["index"], 4);
  EXPECT_GE(w["frames"].get<int>(), 1) << "loads finish on a later frame";
  EXPECT_EQ(Ok("wait-scene FreeRoam")["frames"], 0) << "already there: no frame runs";
}

// Screens of a small scene of their own, to check screen and wait-screen.
class MenuA : public IMenuController {};
// Screens are reported by class and not by object name: the object "B" appears in the answers as
// "MenuB". Two separate classes are needed to tell them apart.
class MenuB : public IMenuController {};

class ScreenCommandsTest : public ::testing::Test {
 protected:
  ScreenCommandsTest() {
    Engine& e = host_.engine();
    // The lambda runs when the scene is loaded, not here, so a_ and b_ stay null until LoadNow
    // below has built the scene.
    e.scenes().Register("Menus", [this](Scene& s) {
      s.CreateObject("Manager").AddComponent<MenuManager>();
      a_ = &s.CreateObject("A").AddComponent<MenuA>();
      Object& b = s.CreateObject("B");
      b_ = &b.AddComponent<MenuB>();
      // B starts inactive, so it is missing from the first list of active screens and a switch to
      // it can be observed.
      b.SetActive(false);
    });
    e.scenes().LoadNow(e, 0);
    e.Frame(1.0f / 60.0f);
  }
  // The manager instance is static, so it is reset here to keep this test's manager from being
  // seen by the next one.
  ~ScreenCommandsTest() override { MenuManager::ResetInstanceForTests(); }
  CommandOutcome Run(const std::string& line) { return *driver_.Execute(line); }

  testing::FakeHost host_;
  AutomationDriver driver_{host_};
  // Borrowed pointers: the components are created through the scene's objects, and nothing here
  // deletes them.
  MenuA* a_ = nullptr;
  MenuB* b_ = nullptr;
};

TEST_F(ScreenCommandsTest, ScreenNamesTheTopAndEveryActiveScreen) {
  ASSERT_NE(MenuManager::Instance(), nullptr);
  EXPECT_EQ(Run("screen").answer, Json::parse(R"({"ok":true,"top":null,"topShown":false,"active":["MenuA"]})"));
  // Top and active are separate facts. A was already active while the top was still null, and
  // activating B below adds it to the list without changing the top.
  MenuManager::Instance()->TopStack = a_;
  b_->gameObject().SetActive(true);
  EXPECT_EQ(Run("screen").answer,
            Json::parse(R"({"ok":true,"top":"MenuA","topShown":true,"active":["MenuA","MenuB"]})"));
}

TEST_F(ScreenCommandsTest, WaitScreenWaitsUntilTheTopScreenIsShown) {
  a_->LegalMenus.push_back(b_);
  MenuManager::Instance()->TopStack = a_;
  a_->SwitchNextMenu(b_);  // shown after the manager's switch delay
  CommandOutcome o = Run("wait-screen MenuB 5");
  ASSERT_TRUE(o.ok) << o.answer.dump();
  // Half a second is 30 frames. The lower bound of 20 still rules out an immediate switch without
  // fixing the exact frame.
  EXPECT_GE(o.answer["frames"].get<int>(), 20) << "the half-second switch delay passed first";
  EXPECT_TRUE(b_->isActiveAndEnabled());

  // MenuB is on top by now, so waiting for MenuA has to time out, and the error names the screen
  // found instead.
  CommandOutcome late = Run("wait-screen MenuA 0.2");
  EXPECT_FALSE(late.ok);
  EXPECT_EQ(testing::ErrorOf(late), "wait-screen: screen MenuA not on top and active after 0.2 s (top: MenuB)");
}

}  // namespace
}  // namespace skyramp
