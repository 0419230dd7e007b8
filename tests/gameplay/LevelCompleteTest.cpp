// The level-complete screen in a real level scene: what a completion records
// and pays (best stars kept, the star total grown by improvement only, sums
// that stop at the largest value), the road from the finish line to the
// screen with its timings, the star reveal and the Next button.
#include <gtest/gtest.h>

#include <limits>
#include <string>

#include "LevelTestKit.hpp"
#include "platform/audio/AudioSource.hpp"
#include "platform/core/Time.hpp"
#include "platform/kits/local/LocalGameServices.hpp"
#include "platform/ui/Text.hpp"
#include "services/GameServicesIds.hpp"
#include "services/GameServicesManager.hpp"
#include "services/Review.hpp"

namespace skyramp {
namespace {

using DC = DataCentre;
using testing::LevelWorld;
constexpr int32_t kMax = std::numeric_limits<int32_t>::max();

struct Completion {
  LevelWorld w;
  LevelCompleteController& screen;
  explicit Completion(int env = 1, int level = 0) : w(env, level), screen(*w.Find<LevelCompleteController>()) {}

  // One completion whose HUD counter read `seconds`, straight onto the screen.
  void Finish(float seconds) {
    screen.Deactivate();
    w.hud().timer = seconds;
    screen.Activate();
  }
  int Stored() const {
    const int level = DC::CurrentLevel;
    return DC::EnvID == 1 ? DC::LevelsStar_01[static_cast<std::size_t>(level)]
                          : DC::LevelsStar_02[static_cast<std::size_t>(level)];
  }
};

// A run of completions of one level: what each leaves stored, in the star
// total, and paid. Both environments keep the best and count improvement only.
TEST(LevelCompletion, BestStarsAreKeptAndTheTotalGrowsByImprovementOnly) {
  struct Run {
    float seconds;
    int stored, totalStars, coins, score;  // after the run; coins and score are running sums
  };
  struct Case {
    const char* what;
    int env, level;
    std::vector<Run> runs;
  } const cases[] = {
      {"env 1, first level: 3 stars then a slower replay",
       1, 0, {{59.0f, 3, 3, 1200, 60}, {100.0f, 3, 3, 2000, 100}, {59.0f, 3, 3, 3200, 160}}},
      {"env 1, level 5 improved step by step",
       1, 4, {{150.0f, 1, 1, 625, 100}, {100.0f, 2, 2, 1875, 300}, {30.0f, 3, 3, 3750, 600}, {200.0f, 3, 3, 4375, 700}}},
      {"env 2, level 6: 2 stars, worse, then 3",
       2, 5, {{60.0f, 2, 2, 1350, 240}, {140.0f, 2, 2, 2025, 360}, {10.0f, 3, 3, 4050, 720}}},
  };
  for (const Case& c : cases) {
    Completion t(c.env, c.level);
    for (const Run& r : c.runs) {
      t.Finish(r.seconds);
      EXPECT_EQ(t.Stored(), r.stored) << c.what << ", a run of " << r.seconds << " s";
      EXPECT_EQ(DC::TotalStars, r.totalStars) << c.what << ", a run of " << r.seconds << " s";
      EXPECT_EQ(DC::Coins, r.coins) << c.what << ", a run of " << r.seconds << " s";
      EXPECT_EQ(DC::Score, r.score) << c.what << ", a run of " << r.seconds << " s";
    }
    DC::Load();
    EXPECT_EQ(t.Stored(), c.runs.back().stored) << c.what << ": the save file holds it";
    EXPECT_EQ(DC::TotalStars, c.runs.back().totalStars) << c.what;
  }
}

TEST(LevelCompletion, AStarTotalFromAnOlderSaveIsKeptAsItIs) {
  Completion t(1, 2);
  DC::TotalStars = 77;  // more than the stored level stars add up to
  t.Finish(20.0f);
  EXPECT_EQ(DC::TotalStars, 80);
}

TEST(LevelCompletion, CoinAndScoreSumsStopAtTheLargestValue) {
  Completion t(1, 99);
  DC::Coins = kMax - 100;
  DC::Score = kMax - 5;
  t.Finish(10.0f);
  EXPECT_EQ(DC::Coins, kMax);
  EXPECT_EQ(DC::Score, kMax);
  EXPECT_EQ(t.screen.levelCoinsText->text, "9375") << "the run's own reward is shown whole";
  EXPECT_EQ(t.screen.TotalCoinsText->text, "2147483647") << "the totals as paid, at once";
  t.Finish(10.0f);
  EXPECT_EQ(DC::Coins, kMax);
  DC::Load();
  EXPECT_EQ(DC::Coins, kMax);
}

TEST(LevelCompletion, UnlocksTheNextLevelAndScrollsTheListToIt) {
  struct Case {
    int env, level;
    float pos1, pos2;  // ContainerPos1 and ContainerPos2 afterwards
    bool unlocks;
  } const cases[] = {
      {1, 0, -1942.0f, 0.0f, true},     {1, 13, -1942.0f, 0.0f, true}, {1, 14, -1371.0f, 0.0f, true},
      {1, 59, 386.0f, 0.0f, true},      {1, 108, 1803.0f, 0.0f, true}, {1, 109, 123.0f, 0.0f, false},
      {2, 5, 123.0f, 2826.0f, true},    {2, 29, 123.0f, 0.0f, false},
  };
  for (const Case& c : cases) {
    Completion t(c.env, c.level);
    DC::ContainerPos1 = 123.0f;
    DC::ContainerPos2 = 0.0f;
    t.Finish(70.0f);
    const std::string what = "env " + std::to_string(c.env) + " level index " + std::to_string(c.level);
    EXPECT_FLOAT_EQ(DC::ContainerPos1, c.pos1) << what;
    EXPECT_FLOAT_EQ(DC::ContainerPos2, c.pos2) << what;
    if (c.unlocks) {
      const auto& mode = c.env == 1 ? std::span<const int32_t>(DC::LevelsMode_01) : std::span<const int32_t>(DC::LevelsMode_02);
      EXPECT_EQ(mode[static_cast<std::size_t>(c.level) + 1], 1) << what;
    }
    EXPECT_EQ(DC::TotalStars, 2) << what << ": the last level is rated and paid like any other";
  }
}

TEST(LevelCompletion, AsksForAReviewAfterLevelOneAndEveryThird) {
  for (int level : {0, 1, 2, 3, 4}) {
    Completion t(1, level);
    t.Finish(30.0f);
    const bool asked = t.screen.gameObject().GetComponent<Review>()->_reviewManager != nullptr;
    EXPECT_EQ(asked, level == 1 || level % 3 == 0) << "level index " << level;
  }
}

TEST(LevelCompletion, EnvironmentOneUnlocksLevelAchievementsAndEnvironmentTwoNone) {
  struct Case {
    int env, level;
    bool level02, level10;
  } const cases[] = {{1, 0, false, false}, {1, 1, true, false}, {1, 9, true, true}, {2, 9, false, false}};
  for (const Case& c : cases) {
    Completion t(c.env, c.level);
    GameServicesManager::Instance()->ServicesSignIn();
    t.w.Frames(3);
    t.Finish(30.0f);
    t.w.Frames(3);
    auto& kit = dynamic_cast<LocalGameServices&>(Kits::gameServices());
    ASSERT_TRUE(kit.IsAuthenticated());
    const std::string what = "env " + std::to_string(c.env) + " level index " + std::to_string(c.level);
    EXPECT_EQ(kit.profile().Unlocked(GameServicesIds::achievement_complete_level_02), c.level02) << what;
    EXPECT_EQ(kit.profile().Unlocked(GameServicesIds::achievement_complete_level_10), c.level10) << what;
  }
}

// The finish line to the screen, with the real waits: slow motion and the
// jingle at once, the switch 0.36 s of game time (1.8 s real) later, the
// loading panel for 3 s, then the screen at normal speed; the stars one by
// one, 0.2 s + 1.1 s each; Next to the main menu with back disabled.
TEST(LevelCompletion, TheRoadFromTheFinishLineToTheLevelSelection) {
  LevelWorld w;
  w.Run(1.0);
  HUDMenuController& hud = w.hud();
  auto& screen = *w.Find<LevelCompleteController>();
  Object& loading = w.menus().LoadingScreen->gameObject();
  const float hudAtFinish = hud.timer;

  w.Trigger(w.Prop("FinishLine", "Finish"));
  EXPECT_FLOAT_EQ(Time::timeScale(), 0.2f);
  EXPECT_EQ(LoadingScript::Loading_Index, 1);
  EXPECT_TRUE(hud.LevelCompleteSound->isPlaying()) << "the jingle starts at the finish";

  w.Run(1.75);
  EXPECT_EQ(w.Top(), "HUDMenuController") << "the switch waits 0.36 s of slowed game time";
  EXPECT_FALSE(loading.activeSelf());
  w.Run(0.1);
  EXPECT_EQ(w.Top(), "LevelCompleteController");
  EXPECT_TRUE(loading.activeSelf()) << "the loading panel covers the switch";
  EXPECT_FALSE(w.Shown(&hud));
  w.Run(2.9);
  EXPECT_FALSE(w.Shown(&screen));
  w.Run(0.1);
  ASSERT_TRUE(w.Shown(&screen));
  EXPECT_FALSE(loading.activeSelf());
  EXPECT_FLOAT_EQ(Time::timeScale(), 1.0f);
  EXPECT_FALSE(hud.isTimerRunning);
  EXPECT_NEAR(hud.timer, hudAtFinish + 0.36f, 0.02f) << "the counter ran on in slow motion up to the switch";
  EXPECT_EQ(screen.coinStars, 3);
  EXPECT_EQ(screen.LevelTimeText->text, "00:01");
  EXPECT_FALSE(w.gm().CarControlsHUD->activeSelf());

  auto shownStars = [&] {
    int n = 0;
    for (const auto& s : screen.starSprites) n += s->activeSelf() ? 1 : 0;
    return n;
  };
  EXPECT_EQ(shownStars(), 0);
  const double revealAt[] = {1.3, 2.4, 3.5};  // after the screen opened
  double elapsed = 0.0;
  for (int k = 0; k < 3; ++k) {
    w.Run(revealAt[k] - 0.1 - elapsed);
    EXPECT_EQ(shownStars(), k) << "star " << k + 1 << " not yet";
    w.Run(0.15);
    EXPECT_EQ(shownStars(), k + 1) << "star " << k + 1;
    elapsed = revealAt[k] + 0.05;
  }

  DC::TutorialState = 2;
  w.Click("NextButton");
  EXPECT_TRUE(DC::backButtonDisable);
  EXPECT_EQ(DC::TutorialState, 3);
  EXPECT_FLOAT_EQ(w.menus().SwitchMenuDelay, 4.0f);
  EXPECT_TRUE(LevelSelectionController::OpenOnMenuLoad);
  w.Run(0.5);
  EXPECT_EQ(w.engine.activeScene()->name(), "MainMenu");
  EXPECT_EQ(DC::CurrentLevel, 0) << "the player picks the next level";
}

TEST(LevelCompletion, OneStarShowsOneStarAndClosingResetsTheReveal) {
  Completion t(1, 3);
  DC::MUSIC = 0.8f;
  DC::LevelCompleteMusicValue = 0.3f;
  t.Finish(200.0f);
  t.w.Run(5.0);
  int shown = 0;
  for (const auto& s : t.screen.starSprites) shown += s->activeSelf() ? 1 : 0;
  EXPECT_EQ(shown, 1);
  t.screen.Deactivate();
  EXPECT_EQ(t.screen.coinStars, 1);
  EXPECT_EQ(t.screen.CurrentStatus_Stars, 1);
  EXPECT_FLOAT_EQ(DC::MUSIC, 0.3f) << "the music volume comes back from the HUD's copy";
  for (const auto& s : t.screen.starSprites) EXPECT_FALSE(s->activeSelf());
}

TEST(LevelCompletion, RestartReloadsTheEnvironmentsLevelScene) {
  for (int env : {1, 2}) {
    Completion t(env, 0);
    t.Finish(30.0f);
    t.w.Click("Restart");
    t.w.Run(2.5);
    EXPECT_EQ(t.w.engine.scenes().GetActiveScene()->buildIndex(), env) << "environment " << env;
  }
}

}  // namespace
}  // namespace skyramp
