// Environment and level selection: the 50-star unlock, the lock layout, the
// stars per level, the stored list positions and the way into a level.
#include <gtest/gtest.h>

#include "garage/EvirementSelection.hpp"
#include "garage/LevelListLayout.hpp"
#include "garage/LevelStarsShowing.hpp"
#include "garage/MenuSceneFixture.hpp"
#include "garage/VehicalSelectionController.hpp"
#include "gameplay/LevelRewards.hpp"
#include "menus/MainMenuController.hpp"
#include "platform/ui/RectTransform.hpp"
#include "platform/ui/ScrollRect.hpp"
#include "platform/ui/Text.hpp"

namespace skyramp::test {
namespace {

using DC = DataCentre;
namespace ll = level_list;
namespace lr = level_rewards;

// Walks from the main menu to the environment and level screens and checks that the progress held
// in DataCentre decides which buttons work, which locks and stars show and where the list stands.
// Progress must be set before the screens are opened, since OpenEnvironments saves it and then
// leaves the main menu. Tests that open the screens again first step back the same way, one screen
// at a time. The stored list positions are also checked by calculation alone, without a scene.
class Selection : public MenuScene {
 protected:
  void SetUp() override { LoadMenu(); }
  EvirementSelection* OpenEnvironments() {
    DC::Save();
    if (!WaitScreen<MainMenuController>()) return nullptr;
    Click("StartBtn_Click");
    return WaitScreen<EvirementSelection>();
  }
  // Any env other than 1 means environment 2, whose button works only once it is unlocked. A test
  // that wants its levels must set UnlockEnvironment[1] or enough stars first.
  LevelSelectionController* OpenLevels(int env) {
    if (!OpenEnvironments()) return nullptr;
    Click(env == 1 ? "Environment01" : "Environment02");
    return WaitScreen<LevelSelectionController>();
  }
};

TEST_F(Selection, EnvironmentTwoUnlocksAtFiftyStars) {
  struct Case {
    int32_t stars;
    bool unlocked;
  };
  for (const Case c : {Case{49, false}, Case{50, true}, Case{51, true}}) {
    SCOPED_TRACE(c.stars);
    // Without the reset, the unlock saved in the 50-star round would carry over and let the
    // 51-star round pass by itself.
    DC::ResetToInitialValues();
    DC::TotalStars = c.stars;
    EvirementSelection* env = OpenEnvironments();
    ASSERT_NE(env, nullptr);
    // The test sets only the star total; the unlock has to follow from it on the way to this
    // screen.
    EXPECT_EQ(DC::UnlockEnvironment[1], c.unlocked);
    EXPECT_EQ(env->Env02->activeSelf(), c.unlocked);
    EXPECT_EQ(env->Env02Lock->activeSelf(), !c.unlocked);
    EXPECT_EQ(CanClick("Environment02"), c.unlocked);
    // Both texts are filled in whether or not the environment is open; the first is merely hidden
    // once it is.
    EXPECT_EQ(env->GetStar_Env01->text, "Achieved stars = " + std::to_string(c.stars));
    EXPECT_EQ(env->GetStar_for_Env02->text, std::to_string(c.stars));
    EXPECT_EQ(env->GetStar_Env01->gameObject().activeSelf(), !c.unlocked);
    Restart();
    EXPECT_EQ(DC::UnlockEnvironment[1], c.unlocked) << "the unlock is saved";
    Click("SwitchPreviousMenu");
    WaitScreen<MainMenuController>();
  }
}

TEST_F(Selection, AFreshInstallShowsTheFirstLevelOfEachEnvironmentOpen) {
  // Environment 2 starts locked, so its level list could not be reached otherwise.
  DC::UnlockEnvironment[1] = true;
  for (int env : {1, 2}) {
    SCOPED_TRACE(env);
    LevelSelectionController* levels = OpenLevels(env);
    ASSERT_NE(levels, nullptr);
    const auto& buttons = env == 1 ? levels->LevelsMode_01 : levels->LevelsMode_02;
    const auto& locks = env == 1 ? levels->LocksMode_01 : levels->LocksMode_02;
    ASSERT_EQ(buttons.size(), env == 1 ? 110u : 30u);
    // The two lists run in parallel: lock i covers button i, so their lengths have to match.
    ASSERT_EQ(locks.size(), buttons.size());
    for (std::size_t i = 0; i < buttons.size(); ++i) {
      EXPECT_EQ(buttons[i]->interactable, i == 0) << "level " << i;
      EXPECT_EQ(locks[i]->activeSelf(), i != 0) << "level " << i;
      EXPECT_EQ(buttons[i]->gameObject().GetComponent<LevelStarsShowing>()->stars, 0);
    }
    EXPECT_TRUE(levels->EnvironmentMode_01->activeSelf() == (env == 1));
    EXPECT_TRUE(levels->EnvironmentMode_02->activeSelf() == (env == 2));
    // Two screens back, because OpenLevels starts from the main menu.
    Click("SwitchPreviousMenu");
    WaitScreen<EvirementSelection>();
    Click("SwitchPreviousMenu");
    WaitScreen<MainMenuController>();
  }
}

TEST_F(Selection, LocksAndStarsFollowTheProgress) {
  // Level 0 gets no entry here because it is open from the start.
  DC::LevelsMode_01[1] = 1;
  DC::LevelsMode_01[2] = 1;
  DC::LevelsMode_01[5] = 1;  // a gap: each level reads only its own entry
  DC::LevelsStar_01[0] = 3;
  DC::LevelsStar_01[1] = 2;
  DC::LevelsStar_01[2] = 1;
  DC::LevelsStar_01[5] = 7;  // more than a level can earn: all its stars, no more
  LevelSelectionController* levels = OpenLevels(1);
  ASSERT_NE(levels, nullptr);
  for (int i : {0, 1, 2, 5}) EXPECT_TRUE(levels->LevelsMode_01[i]->interactable) << i;
  for (int i : {3, 4, 6, 109}) EXPECT_FALSE(levels->LevelsMode_01[i]->interactable) << i;
  // Level 5 has 7 stored stars but shows 3, while levels 3 and 4 have none.
  const int shown[] = {3, 2, 1, 0, 0, 3};
  for (int i = 0; i < 6; ++i) {
    const auto* stars = levels->LevelsMode_01[i]->gameObject().GetComponent<LevelStarsShowing>();
    int on = 0;
    // Counting first and then checking the leading entries proves the order as well: with two
    // stars lit, they must be entries 0 and 1, not 0 and 2.
    for (const auto& s : stars->ForegroundStars) on += s->activeSelf() ? 1 : 0;
    EXPECT_EQ(on, shown[i]) << "level " << i;
    // The first stars in list order.
    for (int k = 0; k < on; ++k) EXPECT_TRUE(stars->ForegroundStars[k]->activeSelf());
  }
  EXPECT_TRUE(CanClick("LoadLevel", "5"));
  EXPECT_FALSE(CanClick("LoadLevel", "3"));
}

TEST_F(Selection, LoadLevelRecordsTheLevelAndGoesToTheGarage) {
  DC::LevelsMode_01[4] = 1;
  DC::TutorialState = 0;
  LevelSelectionController* levels = OpenLevels(1);
  ASSERT_NE(levels, nullptr);
  EXPECT_EQ(DC::TutorialState, 1) << "the first visit moves the tutorial on";
  ASSERT_TRUE(Click("LoadLevel", "4"));
  EXPECT_EQ(DC::CurrentLevel, 4);
  // The tutorial hint goes away once a level is picked.
  EXPECT_FALSE(levels->Tutorial_LevelSelection->activeSelf());
  ASSERT_NE(WaitScreen<VehicalSelectionController>(), nullptr);
  EXPECT_TRUE(CanClick("PlayButtonFunction")) << "on the way into a level Play shows";
  // Both values have to outlive a restart, so picking a level must save and not just change
  // memory.
  Restart();
  EXPECT_EQ(DC::CurrentLevel, 4);
  EXPECT_EQ(DC::TutorialState, 1);
}

// A level number no button of the environment carries changes nothing.
TEST_F(Selection, LoadLevelKeepsToTheEnvironmentsLevels) {
  LevelSelectionController* levels = OpenLevels(1);
  ASSERT_NE(levels, nullptr);
  struct Case {
    int env, level;
    bool taken;
  };
  // Levels count from 0, so 110 levels end at 109 and 30 end at 29. Level 109 is taken in
  // environment 1 and refused in environment 2.
  const Case cases[] = {{1, 109, true}, {1, 110, false}, {1, -1, false}, {2, 29, true}, {2, 30, false}, {2, 109, false}};
  for (const Case& c : cases) {
    SCOPED_TRACE(::testing::Message() << "environment " << c.env << " level " << c.level);
    DC::EnvID = c.env;
    // No case uses 7, so finding it afterwards proves that the call changed nothing.
    DC::CurrentLevel = 7;
    // Called directly, since no button carries the refused numbers. The list on screen stays that
    // of environment 1, so the limit has to come from EnvID.
    levels->LoadLevel(c.level);
    EXPECT_EQ(DC::CurrentLevel, c.taken ? c.level : 7);
  }
}

TEST_F(Selection, FreeRoamLoadsAtOnceFromTheEnvironmentScreen) {
  ASSERT_NE(OpenEnvironments(), nullptr);
  ASSERT_TRUE(Click("Environment03"));
  EXPECT_EQ(DC::EnvID, 3);
  // Neither the level list nor the garage comes in between; the scene change just needs frames to
  // take place.
  t.Frames(2);
  EXPECT_EQ(t.engine.activeScene()->name(), "FreeRoam");
}

TEST_F(Selection, BackButtonsAreDisabledAfterNextUntilAnEnvironmentIsChosen) {
  DC::backButtonDisable = true;
  EvirementSelection* env = OpenEnvironments();
  ASSERT_NE(env, nullptr);
  EXPECT_FALSE(CanClick("SwitchPreviousMenu"));
  EXPECT_TRUE(env->BackButtonDisabled->activeSelf());
  // Choosing an environment clears the flag, so the level screen that follows has a working back
  // button.
  Click("Environment01");
  EXPECT_FALSE(DC::backButtonDisable);
  ASSERT_NE(WaitScreen<LevelSelectionController>(), nullptr);
  EXPECT_TRUE(CanClick("SwitchPreviousMenu"));
}

TEST_F(Selection, NextOnTheLevelCompleteScreenOpensTheMenuSceneOnTheLevels) {
  DC::EnvID = 1;
  DC::backButtonDisable = true;
  DC::LevelsMode_01[1] = 1;
  // The flag is static, so it survives the scene change. The menu scene consumes it on loading and
  // opens on the levels of EnvID instead of the main menu.
  LevelSelectionController::OpenOnMenuLoad = true;
  t.engine.scenes().LoadSceneAsync("MainMenu");
  LevelSelectionController* levels = WaitScreen<LevelSelectionController>();
  ASSERT_NE(levels, nullptr);
  EXPECT_FALSE(Find<MainMenuController>()->isActiveAndEnabled());
  EXPECT_FALSE(LevelSelectionController::OpenOnMenuLoad) << "used once";
  EXPECT_TRUE(levels->backButtonDisbaled->activeSelf());
  EXPECT_FALSE(CanClick("SwitchPreviousMenu"));
  EXPECT_TRUE(CanClick("LoadLevel", "1")) << "the new unlock shows";
  // Home later opens on the main menu again.
  t.engine.scenes().LoadSceneAsync("MainMenu");
  // With the flag used up, the second load falls back to the main menu; a flag left standing would
  // open the levels again.
  EXPECT_NE(WaitScreen<MainMenuController>(), nullptr);
}

// The stored positions put the list on the level they were stored for.
TEST(LevelListLayout, StoredPositionsShowTheirLevels) {
  // Environment 1: the level-complete screen stores the position for the
  // level it has just unlocked; that level's button is then on screen.
  EXPECT_TRUE(ll::Env1LevelVisible(0, ll::kVerticalStart));
  // Starts at 1 because level 0 is never unlocked by completing another; the list start serves it.
  for (int level = 1; level < ll::kLevels1; ++level) {
    const auto position = lr::ContainerPositionFor(level);
    ASSERT_TRUE(position) << "no stored position for level " << level;
    EXPECT_TRUE(ll::Env1LevelVisible(level, *position)) << "level " << level << " at " << *position;
  }
  // Environment 2: after completing level i the list stands at table[i] and shows level i + 1.
  EXPECT_TRUE(ll::Env2LevelVisible(0, DC::LevelsContainerPos_02[0]));
  // Stops one short of the end, as the last level has no successor: entry 28 shows level 29. Entry
  // 0 has to show both level 0 and level 1.
  for (int i = 0; i + 1 < ll::kLevels2; ++i)
    EXPECT_TRUE(ll::Env2LevelVisible(i + 1, DC::LevelsContainerPos_02[static_cast<std::size_t>(i)])) << "after level " << i;
  // The ends of the tables are the ends of the list.
  EXPECT_FLOAT_EQ(ll::ContentSize().y - ll::kViewport.y, ll::kVerticalEnd - ll::kVerticalStart);
  // A counter-check: a visibility function that said yes to everything would pass all the checks
  // above.
  EXPECT_FALSE(ll::Env1LevelVisible(20, -1942)) << "a page holds a few rows, not the list";
}

TEST_F(Selection, TheListOpensAtTheStoredPosition) {
  DC::ContainerPos1 = -753;
  DC::ContainerPos2 = 1181;
  DC::UnlockEnvironment[1] = true;
  for (int env : {1, 2}) {
    SCOPED_TRACE(env);
    LevelSelectionController* levels = OpenLevels(env);
    ASSERT_NE(levels, nullptr);
    t.Frames(5);  // the list settles (it is inside its limits, so it stays)
    // container1 holds the list in both environments. Its parent carries the ScrollRect, whose
    // axis is vertical for environment 1 and horizontal for environment 2.
    const RectTransform* content = levels->container1.get();
    const ScrollRect* scroll = content->gameObject().parent()->GetComponent<ScrollRect>();
    if (env == 1) {
      EXPECT_EQ(scroll->axis, ScrollRect::Axis::Vertical);
      EXPECT_NEAR(scroll->contentPosition(), -753.0f, 0.01f);
      EXPECT_NEAR(content->anchoredPosition.x, ll::kEnv1CrossX, 1e-4f);
      EXPECT_TRUE(CanClick("LoadLevel", "30") || !levels->LevelsMode_01[30]->interactable);
    } else {
      EXPECT_EQ(scroll->axis, ScrollRect::Axis::Horizontal);
      EXPECT_NEAR(scroll->contentPosition(), 1181.0f, 0.01f);
      EXPECT_NEAR(-content->anchoredPosition.y, ll::kEnv2CrossY, 1e-4f);
    }
    // The list's own range is the stored positions' range.
    const ScrollRect::Range r = scroll->ContentRange();
    // The two axes run in opposite directions: the vertical position grows from start to end,
    // while the horizontal one falls, so there the end is the minimum.
    if (env == 1) {
      EXPECT_NEAR(r.min, ll::kVerticalStart, 0.05f);
      EXPECT_NEAR(r.max, ll::kVerticalEnd, 0.05f);
    } else {
      EXPECT_NEAR(r.min, ll::kHorizontalEnd, 0.05f);
      EXPECT_NEAR(r.max, ll::kHorizontalStart, 0.05f);
    }
    Click("SwitchPreviousMenu");
    WaitScreen<EvirementSelection>();
    Click("SwitchPreviousMenu");
    WaitScreen<MainMenuController>();
  }
}

TEST_F(Selection, AListPositionThatIsNotANumberOpensAtTheStart) {
  // NaN fails every ordering comparison, so limiting the value to a range by comparisons alone
  // would let it through to the layout.
  DC::ContainerPos1 = std::numeric_limits<float>::quiet_NaN();
  LevelSelectionController* levels = OpenLevels(1);
  ASSERT_NE(levels, nullptr);
  // The content's y is the list position with its sign reversed.
  EXPECT_NEAR(-levels->container1->anchoredPosition.y, ll::kVerticalStart, 0.01f);
  EXPECT_TRUE(CanClick("LoadLevel", "0"));
}

}  // namespace
}  // namespace skyramp::test
