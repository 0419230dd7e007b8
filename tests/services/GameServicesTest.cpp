/*
 * Runs the game services manager and its sign-in helper against the local kit and dialog. Signing
 * in depends on the services app being present, and a success is remembered under
 * ServicesLoggedIn, which decides whether a later run signs in by itself. Scores, achievements and
 * screens have an effect only once signed in. Answers arrive over the following frames, so the
 * tests step the engine between a call and its check.
 */
#include <gtest/gtest.h>

#include <stdexcept>

#include "platform/kits/local/LocalGameServices.hpp"
#include "platform/kits/local/LocalNativeDialog.hpp"
#include "platform_kits/KitTestSupport.hpp"
#include "services/GameServicesEnabler.hpp"
#include "services/GameServicesIds.hpp"
#include "services/GameServicesManager.hpp"
#include "support/TestEngine.hpp"

using namespace skyramp;
namespace kt = skyramp::testing;

namespace {

// The slate is declared first, so the configuration is in place before the engine and the manager
// are created. The kit and dialog are looked up on each call, and the cast throws if a different
// kind is installed.
struct Services {
  kt::CleanSlate slate;
  test::TestEngine t;
  GameServicesManager* gs = nullptr;

  explicit Services(GameConfig config = {}, bool withEnabler = false) : slate(std::move(config)) {
    t.Scene1([&](Scene& s) {
      gs = &s.CreateObject("GameServicesManager").AddComponent<GameServicesManager>();
      if (withEnabler) s.CreateObject("SignIn").AddComponent<GameServicesEnabler>();
    });
    t.Frames(1);
  }
  LocalGameServices& kit() { return dynamic_cast<LocalGameServices&>(Kits::gameServices()); }
  LocalNativeDialog& dialog() { return dynamic_cast<LocalNativeDialog&>(Kits::nativeDialog()); }
  void SignIn() {
    gs->ServicesSignIn();
    // The result of signing in is not there when the call returns; these frames let it arrive.
    t.Frames(2);
  }
};

GameConfig AppMissing() {
  GameConfig c;
  c.servicesAppMissing = true;
  return c;
}

}  // namespace

// Reads use -1 as the fallback, so a stored 0 can be told apart from a missing key.
TEST(GameServices, CreationRemembersThatNoSignInHasSucceededYet) {
  Services s;
  EXPECT_TRUE(SettingsStore::HasKey("ServicesLoggedIn"));
  EXPECT_EQ(SettingsStore::GetInt("ServicesLoggedIn", -1), 0);
  EXPECT_TRUE(s.kit().active()) << "the platform is made the active one";
  EXPECT_FALSE(s.kit().IsAuthenticated());
}

TEST(GameServices, SignInSucceedsAndIsRememberedAcrossRuns) {
  Services s;
  s.SignIn();
  EXPECT_TRUE(s.kit().IsAuthenticated());
  EXPECT_EQ(s.kit().noticePosition(), NoticePosition::Bottom);
  // Drops the values held in memory, so the 1 below must have reached the file.
  SettingsStore::ResetForTests();  // a later run reads the file again
  EXPECT_EQ(SettingsStore::GetInt("ServicesLoggedIn", -1), 1);
}

TEST(GameServices, WithTheAppMissingEverySignInShowsTheInstallDialogAndNothingElse) {
  Services s(AppMissing());
  s.SignIn();
  s.SignIn();  // the main menu shown a second time
  EXPECT_EQ(s.dialog().shownCount(), 2);
  EXPECT_FALSE(s.kit().IsAuthenticated());
  EXPECT_EQ(SettingsStore::GetInt("ServicesLoggedIn", -1), 0);
  kt::LogCapture logs;
  // The two sign-ins showed two dialogs, so there is one to answer with No and another with Yes.
  ASSERT_TRUE(s.dialog().Answer(DialogResult::No));
  EXPECT_TRUE(logs.Has("No button pressed"));
  ASSERT_TRUE(s.dialog().Answer(DialogResult::Yes));
  EXPECT_TRUE(logs.Has("Yes button pressed"));
}

// Goes through all 23 slots plus a score and both screens before signing in. The check is made
// twice, because a report kept back for later would only show once the sign-in has succeeded.
TEST(GameServices, ReportsWhileSignedOutDoNothing) {
  Services s;
  s.gs->postScore(4200);
  for (int slot = 1; slot <= 23; ++slot) s.gs->UnlockAchievement(slot);
  s.gs->UnlockAchievment04();
  s.gs->ShowLeaderboard();
  s.gs->ShowAchievement();
  s.t.Frames(2);
  EXPECT_FALSE(s.kit().leaderboardShown());
  EXPECT_FALSE(s.kit().achievementsShown());
  EXPECT_EQ(s.kit().profile().BestScore(GameServicesIds::leaderboard_best_score), 0);
  // Nothing was queued either: signing in afterwards reports nothing by itself.
  s.SignIn();
  s.t.Frames(2);
  EXPECT_EQ(s.kit().profile().BestScore(GameServicesIds::leaderboard_best_score), 0);
  EXPECT_FALSE(s.kit().profile().Unlocked(GameServicesIds::achievement_complete_level_60));
}

// Sends one score and four achievements, then reads them back from the local profile by id.
TEST(GameServices, SignedInReportsReachTheirLeaderboardAndSlots) {
  Services s;
  s.SignIn();
  kt::LogCapture logs;
  s.gs->postScore(123456);
  s.gs->UnlockAchievment01();
  s.gs->UnlockAchievment04();
  s.gs->UnlockAchievment08();
  s.gs->UnlockAchievment23();
  s.t.Frames(2);
  LocalServicesProfile& p = s.kit().profile();
  EXPECT_EQ(p.BestScore(GameServicesIds::leaderboard_best_score), 123456) << "the full total";
  EXPECT_TRUE(p.Unlocked(GameServicesIds::achievement_complete_level_02));
  EXPECT_TRUE(p.Unlocked(GameServicesIds::achievement_complete_level_60));
  EXPECT_TRUE(p.Unlocked(GameServicesIds::achievement_unlock_all_cars));
  // Slots count from 1 and the configuration's list from 0, so slot 23 is entry 22.
  EXPECT_TRUE(p.Unlocked(GameConfig{}.achievements[22].id));
  // An achievement nobody asked for, to show that the calls above unlock their own slots and not
  // others as well.
  EXPECT_FALSE(p.Unlocked(GameServicesIds::achievement_unlock_car_8));
  EXPECT_TRUE(logs.Has("Score post Success"));
  EXPECT_TRUE(logs.Has("1st achievement Success"));
  EXPECT_TRUE(logs.Has("4th achievement Success"));
  EXPECT_TRUE(logs.Has("5th achievement Success"));
  s.gs->ShowLeaderboard();
  s.gs->ShowAchievement();
  EXPECT_TRUE(s.kit().leaderboardShown());
  EXPECT_TRUE(s.kit().achievementsShown());
}

// Writes the remembered value to the file and clears the store before the engine starts, so the
// components meet it as a later run would. The final check also shows that creating the manager
// does not reset a remembered 1 to 0.
TEST(GameServices, TheEnablerSignsInAtStartOnlyAfterAnEarlierSuccess) {
  for (int remembered : {0, 1}) {
    kt::CleanSlate slate;
    SettingsStore::SetInt("ServicesLoggedIn", remembered);  // written by an earlier run
    ASSERT_TRUE(SettingsStore::Save());
    SettingsStore::ResetForTests();
    test::TestEngine t;
    t.Scene1([](Scene& s) {
      s.CreateObject("GameServicesManager").AddComponent<GameServicesManager>();
      s.CreateObject("SignIn").AddComponent<GameServicesEnabler>();
    });
    t.Frames(3);
    EXPECT_EQ(Kits::gameServices().IsAuthenticated(), remembered == 1) << remembered;
    EXPECT_EQ(SettingsStore::GetInt("ServicesLoggedIn", -1), remembered) << remembered;
  }
}

// The query is replaced after the scene is up and throws when called. The manager must catch that,
// log the text and answer that the app is not installed, so signing in leads to the install dialog
// instead of an exception leaving the call.
TEST(GameServices, AFailingPackageQueryCountsAsTheAppMissing) {
  struct Broken : PackageQuery {
    bool HasLaunchIntent(const std::string&) const override { throw std::runtime_error("package manager gone"); }
  };
  Services s;
  Kits::Install(std::shared_ptr<PackageQuery>(std::make_shared<Broken>()));
  kt::LogCapture logs;
  EXPECT_FALSE(s.gs->IsAppInstalled("com.google.android.play.games"));
  EXPECT_TRUE(logs.Has("exceptionpackage manager gone"));
  s.SignIn();
  EXPECT_EQ(s.dialog().shownCount(), 1);
}

TEST(GameServices, TheIdsComeFromTheConfiguration) {
  GameConfig config;
  config.leaderboardId = "board_x";
  // Entry 3 is the fourth slot. The manager must take over the configured id in the same position,
  // since unlocking goes by slot.
  config.achievements[3].id = "ach_sixty";
  Services s(config);
  EXPECT_EQ(s.gs->LeaderboardID, "board_x");
  EXPECT_EQ(s.gs->AchievementIDs[3], "ach_sixty");
  // The defaults are the project's constants.
  const GameConfig d;
  EXPECT_EQ(d.leaderboardId, GameServicesIds::leaderboard_best_score);
  EXPECT_EQ(d.achievements[4].id, GameServicesIds::achievement_complete_level_100);
  EXPECT_EQ(d.achievements[7].id, GameServicesIds::achievement_unlock_all_cars);
}
