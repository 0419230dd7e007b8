/*
 * Exercises the local game services, native dialog, review, analytics and package query kits
 * against a recording device and a temporary data folder. Calls with a delayed answer are checked
 * after the engine has run a frame, buttons are found by scene path and invoked directly, and
 * stored data is read back from disk. The ServiceKits fixture must exist before a kit that uses
 * frames, files or the device; the package query needs none of these.
 */
#include <gtest/gtest.h>

#include <nlohmann/json.hpp>
#include <sstream>
#include <stdexcept>

#include "platform/device/Device.hpp"
#include "platform/kits/local/LocalAnalytics.hpp"
#include "platform/kits/local/LocalGameServices.hpp"
#include "platform/kits/local/LocalNativeDialog.hpp"
#include "platform/kits/local/LocalPackageQuery.hpp"
#include "platform/kits/local/LocalReview.hpp"
#include "platform/ui/Button.hpp"
#include "platform_kits/KitTestSupport.hpp"
#include "support/TestEngine.hpp"

using namespace skyramp;
namespace kt = skyramp::testing;

namespace {

// The slate comes first, so it outlives the engine. The destructor body runs before any member is
// destroyed, so the device is uninstalled while slate and engine still exist.
struct ServiceKits {
  kt::CleanSlate slate;
  test::TestEngine t;
  std::shared_ptr<RecordingDevice> device = std::make_shared<RecordingDevice>();
  ServiceKits() {
    Device::Install(device);
    t.Scene1([](Scene& s) { s.CreateObject("Empty"); });
  }
  ~ServiceKits() { Device::Install(nullptr); }
};

// Runs a kit call's callback: they answer on a later frame.
struct Outcome {
  // Read ok together with calls: false also describes an answer that has not come yet.
  int calls = 0;
  bool ok = false;
  // The callback holds a pointer to this Outcome, which must therefore live until the frame that
  // delivers the answer.
  GameServicesKit::Done done() {
    return [this](bool s) {
      ++calls;
      ok = s;
    };
  }
};

// Expects one complete JSON value per line. A blank or broken line makes parse throw, which fails
// the calling test.
std::vector<nlohmann::json> JsonLines(const std::filesystem::path& p) {
  std::vector<nlohmann::json> out;
  std::istringstream in(kt::ReadBytes(p));
  for (std::string line; std::getline(in, line);) out.push_back(nlohmann::json::parse(line));
  return out;
}

}  // namespace

TEST(LocalGameServices, ReportsWhileSignedOutFailAndStoreNothing) {
  ServiceKits f;
  LocalGameServices gs{GameConfig{}};
  Outcome score, ach;
  gs.ReportScore(900, "leaderboard_best_score", score.done());
  gs.ReportProgress("achievement_complete_level_02", 100.0, ach.done());
  gs.ShowLeaderboardUI("leaderboard_best_score");
  gs.ShowAchievementsUI();
  EXPECT_EQ(score.calls, 0) << "answers come on a later frame";
  f.t.Frames(1);
  EXPECT_EQ(score.calls, 1);
  EXPECT_FALSE(score.ok);
  EXPECT_FALSE(ach.ok);
  EXPECT_FALSE(gs.leaderboardShown());
  EXPECT_FALSE(gs.achievementsShown());
  // Being signed out must leave no trace on disk: not even an empty record is created.
  EXPECT_FALSE(std::filesystem::exists(f.slate.dir / LocalServicesProfile::kFileName));
}

TEST(LocalGameServices, KeepsTheBestScoreAndUnlocksInTheDataFolder) {
  ServiceKits f;
  {
    // The inner block destroys this kit before the checks at the end, so those see what reached
    // the file and not what the kit held in memory.
    LocalGameServices gs{GameConfig{}};
    Outcome signin;
    gs.Authenticate(signin.done());
    f.t.Frames(1);
    ASSERT_TRUE(signin.ok);
    Outcome a, b, c, unknown;
    gs.ReportScore(1200, "leaderboard_best_score", a.done());
    // A lower score than the stored one still counts as a successful report; 700 after 1200
    // succeeds and leaves the best at 1200.
    gs.ReportScore(700, "leaderboard_best_score", b.done());
    gs.ReportProgress("achievement_unlock_car_4", 100.0, c.done());
    // Signed in, but the id is unknown: the report is answered with failure instead of being
    // dropped without a reply.
    gs.ReportProgress("no_such_achievement", 100.0, unknown.done());
    f.t.Frames(1);
    EXPECT_TRUE(a.ok && b.ok && c.ok);
    EXPECT_FALSE(unknown.ok);
    gs.ShowAchievementsUI();
    gs.ShowLeaderboardUI("leaderboard_best_score");
    f.t.Frames(1);
    EXPECT_TRUE(gs.achievementsShown());
    Object* board = f.t.engine.Find("LocalKits/Leaderboard/Panel/Close");
    ASSERT_NE(board, nullptr);
    board->GetComponent<Button>()->onClick.Invoke();
    // Closing takes effect inside the click handler; no frame is run before this check.
    EXPECT_FALSE(gs.leaderboardShown());
  }
  // A new profile loads from the data folder, so these values survived the kit that wrote them.
  LocalServicesProfile reread;
  EXPECT_EQ(reread.BestScore("leaderboard_best_score"), 1200) << "the best score, not the last";
  EXPECT_TRUE(reread.Unlocked("achievement_unlock_car_4"));
  EXPECT_FALSE(reread.Unlocked("achievement_unlock_car_8"));
  // No file whose name starts with the temporary prefix may remain after saving.
  EXPECT_TRUE(kt::FilesStartingWith(f.slate.dir.path(), "services.json.tmp").empty());
}

TEST(LocalGameServices, ADamagedRecordIsSetAsideAndStartsEmpty) {
  ServiceKits f;
  // The closing braces are missing, so the text cannot be parsed. The 5 in it must not be
  // salvaged: the score reads 0.
  kt::WriteBytes(f.slate.dir / LocalServicesProfile::kFileName, "{\"leaderboards\": {\"x\": 5");
  kt::LogCapture logs;
  LocalServicesProfile p;
  EXPECT_EQ(p.BestScore("x"), 0);
  EXPECT_EQ(kt::FilesStartingWith(f.slate.dir.path(), "services.json.corrupt").size(), 1u);
  EXPECT_TRUE(logs.Has("is damaged"));
  // The profile stays usable after the damage: the new score is saved, and a second profile reads
  // 9 back from disk.
  EXPECT_TRUE(p.ReportScore("x", 9));
  EXPECT_EQ(LocalServicesProfile{}.BestScore("x"), 9);
}

TEST(LocalNativeDialog, YesOpensAnHttpsLinkAndBothAnswersAreReported) {
  struct Case {
    const char* what;
    std::string link;
    DialogResult answer;
    bool opened;
  };
  // The answer is reported in all three cases; a link is opened only for Yes with an https
  // address. The file link shows that Yes alone is not enough.
  const Case cases[] = {
      {"yes", "https://play.example/app", DialogResult::Yes, true},
      {"no", "https://play.example/app", DialogResult::No, false},
      {"yes to a link that is not https", "file:///etc/passwd", DialogResult::Yes, false},
  };
  for (const auto& c : cases) {
    ServiceKits f;
    LocalNativeDialog dialog;
    std::vector<DialogResult> results;
    dialog.onComplete.Add([&](DialogResult r) { results.push_back(r); });
    dialog.Show("Title", "Message", c.link);
    f.t.Frames(1);
    // Presses the button that matches the expected answer, through the same handler a tap would
    // reach.
    const char* op = c.answer == DialogResult::Yes ? "LocalKits/NativeDialog/Dialog/Yes" : "LocalKits/NativeDialog/Dialog/No";
    Object* button = f.t.engine.Find(op);
    ASSERT_NE(button, nullptr) << c.what;
    button->GetComponent<Button>()->onClick.Invoke();
    f.t.Frames(1);
    EXPECT_EQ(results, std::vector<DialogResult>{c.answer}) << c.what;
    EXPECT_EQ(f.device->openedUrls.size(), c.opened ? 1u : 0u) << c.what;
    // Both the dialog's own count and its scene object must be gone, or a later dialog would start
    // on top of leftovers.
    EXPECT_EQ(dialog.openCount(), 0u) << c.what;
    EXPECT_EQ(f.t.engine.Find("LocalKits/NativeDialog"), nullptr) << c.what;
  }
}

TEST(LocalReview, EachStepCanFailAndALaunchWaitsForTheCard) {
  ServiceKits f;
  {
    LocalReview kit(/*requestFails=*/true, false);
    auto req = kit.CreateManager()->RequestReviewFlow();
    f.t.Frames(1);
    EXPECT_TRUE(req->isDone);
    // A failed request still completes: callers have to look at error as well as isDone.
    EXPECT_FALSE(req->error.empty());
  }
  {
    LocalReview kit(false, /*launchFails=*/true);
    auto m = kit.CreateManager();
    auto req = m->RequestReviewFlow();
    f.t.Frames(1);
    ASSERT_TRUE(req->error.empty());
    // The launch needs the info from a request that succeeded, hence the assertion on its error
    // above.
    auto launch = m->LaunchReviewFlow(req->info);
    f.t.Frames(1);
    EXPECT_TRUE(launch->isDone);
    EXPECT_FALSE(launch->error.empty());
    EXPECT_FALSE(kit.cardShown());
  }
  LocalReview kit(false, false);
  auto m = kit.CreateManager();
  auto req = m->RequestReviewFlow();
  f.t.Frames(1);
  auto launch = m->LaunchReviewFlow(req->info);
  // Several frames pass on purpose: the failing launch above was done after one, while this one
  // must stay pending until the card is answered.
  f.t.Frames(3);
  EXPECT_TRUE(kit.cardShown());
  EXPECT_FALSE(launch->isDone) << "the flow lasts while the card is up";
  // Another manager from the same kit still meets the card already shown, so the limit belongs to
  // the kit and not to the manager. The second launch ends at once and the first keeps waiting.
  auto second = kit.CreateManager()->LaunchReviewFlow(req->info);
  f.t.Frames(1);
  EXPECT_TRUE(second->isDone) << "one card at a time";
  Object* notNow = f.t.engine.Find("LocalKits/ReviewCard/Card/NotNow");
  ASSERT_NE(notNow, nullptr);
  notNow->GetComponent<Button>()->onClick.Invoke();
  // No frame is run after the click: dismissing the card completes the launch directly, and "not
  // now" is not an error.
  EXPECT_TRUE(launch->isDone);
  EXPECT_TRUE(launch->error.empty());
  EXPECT_FALSE(kit.cardShown());
}

TEST(LocalAnalytics, WritesOneJsonLinePerEventAndNeverTheKeys) {
  ServiceKits f;
  kt::LogCapture logs;
  // Both keys contain the same fragment, so a single search of the file and one of the log cover
  // the two of them.
  LocalAnalytics kit(Secret("gk-5ecret-game"), Secret("sk-5ecret-signing"), /*sandbox=*/false);
  kit.SendDesignEvent("Early", 1.0);  // before the start: dropped
  kit.Initialize();
  kit.SendDesignEvent("Vantorel", 24.0);
  // The quote and the line break must be escaped when written; a raw line break would split this
  // event over two lines and break the one-line-per-event rule.
  kit.SendDesignEvent("Weird \"id\"\n", 2.5);
  // JSON has no way to write NaN as a number, so this event must leave no line at all.
  kit.SendDesignEvent("NotANumber", std::nan(""));
  const auto path = f.slate.dir / LocalAnalytics::kFileName;
  const std::string bytes = kt::ReadBytes(path);
  EXPECT_EQ(bytes.find("5ecret"), std::string::npos) << bytes;
  EXPECT_FALSE(logs.Has("5ecret")) << logs.text();
  const auto lines = JsonLines(path);
  // The session start and two design events. The one sent too early and the NaN one are missing.
  ASSERT_EQ(lines.size(), 3u) << bytes;
  EXPECT_EQ(lines[0]["category"], "session_start");
  EXPECT_EQ(lines[1]["category"], "design");
  EXPECT_EQ(lines[1]["eventId"], "Vantorel");
  EXPECT_EQ(lines[1]["value"], 24.0);
  EXPECT_EQ(lines[2]["eventId"], "Weird \"id\"\n");
  EXPECT_TRUE(logs.Has("before the start"));
}

TEST(LocalPackageQuery, OnlyThePresentServicesAppCanBeLaunched) {
  // The second argument says whether the services app is to be treated as missing.
  const LocalPackageQuery present("com.google.android.play.games", false);
  const LocalPackageQuery missing("com.google.android.play.games", true);
  EXPECT_TRUE(present.HasLaunchIntent("com.google.android.play.games"));
  EXPECT_FALSE(missing.HasLaunchIntent("com.google.android.play.games"));
  EXPECT_FALSE(present.HasLaunchIntent("com.other.app"));
  // A malformed or empty name throws, while a well-formed name of some other app merely gives
  // false.
  EXPECT_THROW(present.HasLaunchIntent("no spaces allowed"), std::invalid_argument);
  EXPECT_THROW(present.HasLaunchIntent(""), std::invalid_argument);
}
