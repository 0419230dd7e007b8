/*
 * Runs two local ad networks and their shared ad screen inside a test engine, checking load
 * timing, fill, rewards and how a show ends. A test sets up the AdNetworks fixture first, then a
 * network and its counters, then initialises it and advances time with RunFor or Frames, because
 * loads finish as engine time passes. Outcomes are read from the counted events, the static
 * AdScreen and LocalAds calls, and the objects found under "LocalKits". That state is
 * process-wide, so each case starts from its own clean slate.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/core/Object.hpp"
#include "platform/kits/local/AdScreen.hpp"
#include "platform/kits/local/LocalAdNetworkA.hpp"
#include "platform/kits/local/LocalAdNetworkB.hpp"
#include "platform/kits/local/LocalAds.hpp"
#include "platform/ui/Button.hpp"
#include "platform/ui/Canvas.hpp"
#include "platform/ui/Text.hpp"
#include "platform_kits/KitTestSupport.hpp"
#include "support/TestEngine.hpp"

using namespace skyramp;
namespace kt = skyramp::testing;

namespace {

// Counts a placement's events.
struct PlacementEvents {
  int loaded = 0, failed = 0, rewards = 0, closed = 0;
  // The handlers capture this and nothing here detaches them, so the counter must stay at one
  // address and outlive the last event its placement raises.
  explicit PlacementEvents(AdPlacement& p) {
    p.onLoaded.Add([this] { ++loaded; });
    p.onFailedToLoad.Add([this] { ++failed; });
    p.onRewardEarned.Add([this] { ++rewards; });
    p.onClosed.Add([this] { ++closed; });
  }
};

struct BListener : AdNetworkBListener {
  std::vector<std::string> ready, errors, started;
  // Keeps results in arrival order together with their placement id; Count looks at the result
  // alone.
  std::vector<std::pair<std::string, AdShowResult>> finished;
  void OnSecondaryAdReady(const std::string& id) override { ready.push_back(id); }
  void OnSecondaryAdError(const std::string& m) override { errors.push_back(m); }
  void OnSecondaryAdStarted(const std::string& id) override { started.push_back(id); }
  void OnSecondaryAdFinished(const std::string& id, AdShowResult r) override { finished.emplace_back(id, r); }
  // Each comparison adds 0 or 1: with Finished, Skipped, Finished on record, Count(Finished) gives
  // 2.
  int Count(AdShowResult r) const {
    int n = 0;
    for (auto& f : finished) n += f.second == r;
    return n;
  }
};

// Member order matters: the slate is built before the engine and destroyed after it, so the final
// reset of the process-wide state runs once the engine is gone.
struct AdNetworks {
  kt::CleanSlate slate;
  test::TestEngine t;
  AdNetworks() {
    t.Scene1([](Scene& s) { s.CreateObject("Empty"); });
  }
};

// Every Text under the ad screen's canvas.
std::vector<std::string> AdScreenTexts(Engine& e) {
  // Stays empty when no ad panel is in the scene, so a caller's search for a label fails instead
  // of following a null pointer.
  std::vector<std::string> out;
  if (Object* panel = e.Find("LocalKits/AdScreen")) {
    std::vector<Text*> texts;
    panel->GetComponentsInChildren(texts);
    for (Text* t : texts) out.push_back(t->text);
  }
  return out;
}

}  // namespace

TEST(LocalAdNetworkA, FullScreenPlacementsLoadAfterTheDelayOnceStarted) {
  AdNetworks f;
  LocalAdNetworkA net{GameConfig{}};
  // Placements can be fetched before Initialize, which lets the counter subscribe before the first
  // load can finish.
  auto rewarded = net.GetPlacement("Rewarded Ad");
  ASSERT_TRUE(rewarded);
  PlacementEvents ev(*rewarded);
  net.Initialize(nullptr);
  // Stops 0.1 s short of the initialisation and load delays together; the 0.2 s run below then
  // ends 0.1 s past them. No Load call is made: a full-screen placement loads by itself once the
  // network has started.
  f.t.RunFor(LocalAdNetworkA::kInitSeconds + LocalAdNetworkA::kLoadSeconds - 0.1);
  EXPECT_EQ(ev.loaded, 0) << "not before the load delay";
  EXPECT_FALSE(rewarded->IsLoaded());
  f.t.RunFor(0.2);
  EXPECT_EQ(ev.loaded, 1);
  EXPECT_TRUE(rewarded->IsLoaded());
  EXPECT_EQ(net.GetPlacement("No Such Placement"), nullptr);
}

TEST(LocalAdNetworkA, RewardedViewPaysOnlyWhenWatchedToTheEnd) {
  struct Case {
    const char* what;
    std::function<void(test::TestEngine&)> end;
    int rewards;
  };
  // Each case ends the same rewarded show in a different way and names the rewards it must pay.
  // The last one reports completion three times, so three rewards arrive but still a single close.
  const Case cases[] = {
      {"countdown runs out", [](test::TestEngine& t) { t.RunFor(AdScreen::kRewardedSeconds + 0.1); }, 1},
      {"closed early", [](test::TestEngine&) { EXPECT_TRUE(LocalAds::Skip()); }, 0},
      {"close button pressed",
       [](test::TestEngine& t) {
         Object* close = t.engine.Find("LocalKits/AdScreen/Close");
         ASSERT_NE(close, nullptr);
         // Checks that the action is bound under this name before invoking it, so a lost binding
         // shows up here rather than as a show that never ends.
         ASSERT_TRUE(close->GetComponent<Button>()->onClick.Has("CloseAd"));
         close->GetComponent<Button>()->onClick.Invoke();
       },
       0},
      {"finished, reported three times", [](test::TestEngine&) { EXPECT_TRUE(LocalAds::Finish(3)); }, 3},
  };
  for (const auto& c : cases) {
    // A new fixture and network for each case keep a screen or a counter from one ending out of
    // the next.
    AdNetworks f;
    LocalAdNetworkA net{GameConfig{}};
    auto rewarded = net.GetPlacement("Rewarded Ad");
    PlacementEvents ev(*rewarded);
    net.Initialize(nullptr);
    f.t.RunFor(2.0);
    ASSERT_TRUE(rewarded->IsLoaded()) << c.what;
    rewarded->Show();
    f.t.Frames(1);
    ASSERT_TRUE(AdScreen::Busy()) << c.what;
    // Showing uses the ad up, so the placement stops being loaded while its own ad is still on
    // screen.
    EXPECT_FALSE(rewarded->IsLoaded()) << c.what << ": an ad is shown once";
    c.end(f.t);
    f.t.Frames(1);
    EXPECT_FALSE(AdScreen::Busy()) << c.what;
    EXPECT_EQ(ev.rewards, c.rewards) << c.what;
    // Exactly one close whatever the ending, including the case with three completion reports.
    EXPECT_EQ(ev.closed, 1) << c.what;
    EXPECT_EQ(f.t.engine.Find("LocalKits/AdScreen"), nullptr) << c.what << ": the panel is gone";
  }
}

TEST(LocalAdNetworkA, TheAdPanelIsMarkedAndCountsDownOverTheGame) {
  AdNetworks f;
  LocalAdNetworkA net{GameConfig{}};
  auto inter = net.GetPlacement("Interstitial Ad");
  PlacementEvents ev(*inter);
  net.Initialize(nullptr);
  f.t.RunFor(2.0);
  inter->Show();
  f.t.Frames(1);
  Object* panel = f.t.engine.Find("LocalKits/AdScreen");
  ASSERT_NE(panel, nullptr);
  const Canvas* canvas = panel->GetComponent<Canvas>();
  ASSERT_NE(canvas, nullptr);
  EXPECT_GE(canvas->sortOrder, 30000) << "above every game screen";
  const auto texts = AdScreenTexts(f.t.engine);
  EXPECT_NE(std::find(texts.begin(), texts.end(), "ADVERTISEMENT"), texts.end());
  EXPECT_NE(std::find(texts.begin(), texts.end(), "3"), texts.end()) << "an interstitial counts 3 s";
  // About 1.5 s of the 3 s are left after this run and the label must read "2": the countdown does
  // not cut off the fraction, which would give "1".
  f.t.RunFor(1.5);
  const auto later = AdScreenTexts(f.t.engine);
  EXPECT_NE(std::find(later.begin(), later.end(), "2"), later.end());
  // A second full-screen ad waits its turn: nothing is shown over the first.
  EXPECT_FALSE(AdScreen::Begin(AdShowing{"x", "y"}, nullptr));
  // Brings the total to a little over 3.1 s, just past the end of the countdown, so the ad closes
  // without any input.
  f.t.RunFor(1.6);
  EXPECT_FALSE(AdScreen::Busy());
  EXPECT_EQ(ev.rewards, 0) << "an interstitial earns nothing";
  EXPECT_EQ(ev.closed, 1);
}

TEST(LocalAdNetworkA, NoFillFailsEveryLoadUntilAdsComeBack) {
  AdNetworks f;
  LocalAdNetworkA net{GameConfig{}};
  auto inter = net.GetPlacement("Interstitial Ad");
  PlacementEvents ev(*inter);
  net.Initialize(nullptr);
  f.t.RunFor(2.0);
  ASSERT_EQ(ev.loaded, 1);
  // Withdrawing fill acts at once: the loaded ad is dropped and counted as one failure, with no
  // frame run in between.
  net.SetFill(AdFill::Never);
  EXPECT_FALSE(inter->IsLoaded()) << "what was loaded is gone";
  EXPECT_EQ(ev.failed, 1);
  inter->Show();
  EXPECT_FALSE(AdScreen::Busy()) << "nothing loaded, nothing shown";
  inter->Load();
  f.t.RunFor(2.0);
  // One failure from the withdrawal and one from the explicit Load; a load that failed repeatedly
  // within these 2 s would push the count past 2.
  EXPECT_EQ(ev.failed, 2);
  // Nothing calls Load after this, so the second loaded event can only come from the placement
  // asking again by itself.
  net.SetFill(AdFill::Ready);
  f.t.RunFor(2.0);
  EXPECT_EQ(ev.loaded, 2) << "the placement asks again once ads are back";
}

TEST(LocalAdNetworkA, BannersAreStripsInTheirPlacesUntilHidden) {
  AdNetworks f;
  LocalAdNetworkA net{GameConfig{}};
  net.Initialize(nullptr);
  auto top = net.GetPlacement("Banner Ad 02");
  auto rect = net.GetPlacement("Banner Ad Rect");
  // Load is the only call a banner needs: the strip appears when loading ends, without a Show.
  top->Load();
  rect->Load();
  f.t.RunFor(1.0);
  // The object name is "Banner " followed by the placement id, hence the doubled word. The strip
  // is absent at 1 s and present at 2 s, so the combined delays must stay between the two.
  EXPECT_EQ(f.t.engine.Find("LocalKits/Banner Banner Ad 02"), nullptr) << "still loading";
  f.t.RunFor(1.0);
  ASSERT_NE(f.t.engine.Find("LocalKits/Banner Banner Ad 02"), nullptr);
  ASSERT_NE(f.t.engine.Find("LocalKits/Banner Banner Ad Rect"), nullptr);
  // Hiding removes the strip but keeps the placement loaded, which is why the next Load needs one
  // frame and not the whole delay.
  top->Hide();
  f.t.Frames(1);
  EXPECT_EQ(f.t.engine.Find("LocalKits/Banner Banner Ad 02"), nullptr);
  top->Load();  // loaded already: shows again at once
  f.t.Frames(1);
  EXPECT_NE(f.t.engine.Find("LocalKits/Banner Banner Ad 02"), nullptr);
  top->Hide();
  rect->Hide();
  net.SetFill(AdFill::Never);
  top->Load();
  f.t.RunFor(2.0);
  EXPECT_EQ(f.t.engine.Find("LocalKits/Banner Banner Ad 02"), nullptr) << "no fill, no banner";
}

TEST(LocalAdNetworkB, ReportsReadinessAndEveryWayAShowEnds) {
  AdNetworks f;
  LocalAdNetworkB net{GameConfig{}};
  BListener l;
  net.AddListener(&l);
  EXPECT_FALSE(net.IsReady("rewardedVideo")) << "not before initialisation";
  net.Initialize("4412870");
  f.t.RunFor(LocalAdNetworkB::kInitSeconds + LocalAdNetworkB::kLoadSeconds + 0.1);
  EXPECT_TRUE(net.IsReady());
  EXPECT_TRUE(net.IsReady("rewardedVideo"));
  // One ready report for the default placement and one for "rewardedVideo".
  EXPECT_EQ(l.ready.size(), 2u);

  net.Show("rewardedVideo");
  f.t.Frames(1);
  EXPECT_EQ(l.started, std::vector<std::string>{"rewardedVideo"});
  // A count of 2 makes one show report its completion twice, so listeners must cope with more than
  // one Finished per show.
  ASSERT_TRUE(LocalAds::Finish(2));
  EXPECT_EQ(l.Count(AdShowResult::Finished), 2) << "a doubled completion report";
  EXPECT_FALSE(net.IsReady("rewardedVideo")) << "shown once, the next one loads";

  // The two placements hold their ads separately: the rewarded one is used up, yet the default one
  // can still be shown.
  net.Show();  // the default placement
  f.t.Frames(1);
  ASSERT_TRUE(LocalAds::Skip());
  EXPECT_EQ(l.Count(AdShowResult::Skipped), 1);

  // Showing a placement that is still reloading opens no screen, but the listener still gets a
  // result, Failed, so a caller waiting for an ending is not left hanging.
  net.Show("rewardedVideo");  // not ready yet
  f.t.Frames(1);
  EXPECT_FALSE(AdScreen::Busy());
  EXPECT_EQ(l.Count(AdShowResult::Failed), 1);

  f.t.RunFor(LocalAdNetworkB::kLoadSeconds + 0.1);
  EXPECT_TRUE(net.IsReady("rewardedVideo")) << "reloaded after its show";
  // The network was handed a raw pointer, and the listener is destroyed before the network because
  // it was declared later, so it is taken off the list first.
  net.RemoveListener(&l);
  EXPECT_EQ(net.listenerCount(), 0u);
}

TEST(LocalAdNetworkB, ABadGameIdOrNoFillMeansNothingIsEverReady) {
  struct Case {
    const char* what;
    std::string gameId;
    AdFill fill;
  };
  const Case cases[] = {{"game id with letters", "abc", AdFill::Ready}, {"empty game id", "", AdFill::Ready},
                        {"no fill", "4412870", AdFill::Never}};
  for (const auto& c : cases) {
    AdNetworks f;
    LocalAdNetworkB net{GameConfig{}};
    BListener l;
    net.AddListener(&l);
    // Set before Initialize so that the very first load already meets the missing fill.
    net.SetFill(c.fill);
    net.Initialize(c.gameId);
    f.t.RunFor(2.0);
    EXPECT_FALSE(net.IsReady()) << c.what;
    EXPECT_FALSE(net.IsReady("rewardedVideo")) << c.what;
    // A refusal must also be reported: the listener needs at least one error, not just silence.
    EXPECT_FALSE(l.errors.empty()) << c.what;
    net.RemoveListener(&l);
  }
}

TEST(LocalAds, AutomationControlsSayWhyTheyCannotAct) {
  AdNetworks f;
  std::string why;
  EXPECT_FALSE(LocalAds::Finish(1, &why));
  EXPECT_EQ(why, "no advertisement is on screen");
  EXPECT_FALSE(LocalAds::Skip(&why));
  EXPECT_FALSE(LocalAds::Finish(0, &why));
  EXPECT_FALSE(LocalAds::Finish(101, &why));
  EXPECT_EQ(LocalAds::Describe(), "");
  EXPECT_TRUE(LocalAds::SetFill(LocalAds::Network::First, AdFill::Never, &why));
  // Reads the value back through the installed kit, proving that SetFill reached that instance.
  // The reference cast throws if another type is installed.
  EXPECT_EQ(dynamic_cast<LocalAdNetworkA&>(Kits::adNetworkA()).fill(), AdFill::Never);

  // A bare implementation of the interface that is not a LocalAdNetworkB, so the controls must
  // recognise that they cannot set its fill.
  struct RealNetwork : AdNetworkB {
    void AddListener(AdNetworkBListener*) override {}
    void RemoveListener(AdNetworkBListener*) override {}
    void Initialize(const std::string&) override {}
    bool IsSupported() const override { return true; }
    bool IsReady(std::string_view) const override { return false; }
    void Show(std::string_view) override {}
  };
  // Stays installed to the end of the test; the slate's destructor calls Kits::Reset.
  Kits::Install(std::shared_ptr<AdNetworkB>(std::make_shared<RealNetwork>()));
  EXPECT_FALSE(LocalAds::SetFill(LocalAds::Network::Second, AdFill::Ready, &why));
  EXPECT_EQ(why, "the second ad network is not the local one");
}
