/*
 * Covers four small services through their local kits: analytics, the in-app review, the promotion
 * icons and the promotion links. Each test puts its settings into a GameConfig and hands that to
 * CleanSlate before the engine builds a scene, because the components work from the installed
 * configuration. Results are read from what the kits leave behind: a file of events, launch
 * counts, icon states or recorded addresses.
 */
#include <gtest/gtest.h>

#include <nlohmann/json.hpp>
#include <sstream>

#include "platform/device/Device.hpp"
#include "platform/kits/local/LocalAnalytics.hpp"
#include "platform/kits/local/LocalReview.hpp"
#include "platform_kits/KitTestSupport.hpp"
#include "rewards/AdManager.hpp"
#include "services/AnalyticsManager.hpp"
#include "services/MarketingIconScript.hpp"
#include "services/OpenLink.hpp"
#include "services/Review.hpp"
#include "support/TestEngine.hpp"

using namespace skyramp;
namespace kt = skyramp::testing;

namespace {

// Installs a recording device for the length of a test and takes it out again in the destructor.
// The test shares ownership, so it can read the opened addresses directly. Declare it after the
// slate, so that it is removed before the slate is torn down.
struct Recorder {
  std::shared_ptr<RecordingDevice> device = std::make_shared<RecordingDevice>();
  Recorder() { Device::Install(device); }
  ~Recorder() { Device::Install(nullptr); }
};

}  // namespace

TEST(AnalyticsManager, SendsTheStartEventOnceAndNeverTheKeys) {
  GameConfig config;
  config.analyticsGameKey = Secret("GAMEKEY-41c9");
  config.analyticsSecretKey = Secret("SECRETKEY-77ab");
  kt::CleanSlate slate(config);
  // Starts before the engine exists, so messages written during start-up are searched for the keys
  // too.
  kt::LogCapture logs;
  test::TestEngine t;
  t.Scene1([](Scene& s) { s.CreateObject("Analytics").AddComponent<AnalyticsManager>(); });
  t.Frames(5);
  const std::string bytes = kt::ReadBytes(slate.dir / LocalAnalytics::kFileName);
  std::vector<nlohmann::json> design;
  std::istringstream in(bytes);
  // The file holds one JSON object per line. Only the design events are collected, so events of
  // other categories do not disturb the count of one.
  for (std::string line; std::getline(in, line);) {
    auto j = nlohmann::json::parse(line);
    if (j["category"] == "design") design.push_back(j);
  }
  ASSERT_EQ(design.size(), 1u) << bytes;
  EXPECT_EQ(design[0]["eventId"], "Vantorel");
  EXPECT_EQ(design[0]["value"], 24.0);
  for (const char* secret : {"GAMEKEY-41c9", "SECRETKEY-77ab"}) {
    EXPECT_EQ(bytes.find(secret), std::string::npos) << secret;
    EXPECT_FALSE(logs.Has(secret)) << secret;
  }
}

// Runs the two-step flow with a failure at the first step, at the second, and at neither. A failed
// request must leave launches at 0, while a failed launch still counts as 1 but shows no card.
TEST(Review, ARequestThatFailsNeverLaunchesAndALaunchShowsTheCard) {
  struct Case {
    const char* what;
    bool requestFails, launchFails;
    bool card;
  };
  const Case cases[] = {{"request fails", true, false, false},
                        {"launch fails", false, true, false},
                        {"both work", false, false, true}};
  for (const auto& c : cases) {
    GameConfig config;
    config.reviewRequestFails = c.requestFails;
    config.reviewLaunchFails = c.launchFails;
    kt::CleanSlate slate(config);
    test::TestEngine t;
    Review* review = nullptr;
    t.Scene1([&](Scene& s) { review = &s.CreateObject("LevelComplete").AddComponent<Review>(); });
    review->ShowInAppReview();
    // The manager is there as soon as the call returns, even in the case where the request goes on
    // to fail.
    EXPECT_TRUE(review->_reviewManager) << c.what;
    t.Frames(4);
    // Casting to a reference throws if another kit is installed, so the test stops here instead of
    // reading a null pointer.
    auto& kit = dynamic_cast<LocalReview&>(Kits::review());
    EXPECT_EQ(kit.launches(), c.requestFails ? 0 : 1) << c.what;
    EXPECT_EQ(kit.cardShown(), c.card) << c.what;
    if (c.card) {
      EXPECT_EQ(t.engine.sequences().liveCount(), 1u) << c.what << ": waits while the card is up";
      // Rating closes the card, and that lets the waiting sequence run to its end in the frames
      // below.
      ASSERT_TRUE(kit.Rate(5));
    }
    t.Frames(3);
    EXPECT_EQ(t.engine.sequences().liveCount(), 0u) << c.what << ": the flow has ended";
  }
}

TEST(Review, TwoRequestsRunTwoIndependentFlows) {
  kt::CleanSlate slate;
  test::TestEngine t;
  Review* review = nullptr;
  t.Scene1([&](Scene& s) { review = &s.CreateObject("LevelComplete").AddComponent<Review>(); });
  review->ShowInAppReview();
  // Holding on to the first manager keeps it alive, so the second cannot turn up at the same
  // address and look equal.
  auto first = review->_reviewManager;
  review->ShowInAppReview();
  EXPECT_NE(review->_reviewManager, first) << "each request makes its own manager";
  t.Frames(4);
  auto& kit = dynamic_cast<LocalReview&>(Kits::review());
  EXPECT_EQ(kit.managersCreated(), 2);
  EXPECT_EQ(kit.launches(), 2);
  // Both flows launched, but only the one whose card is up is still waiting.
  EXPECT_EQ(t.engine.sequences().liveCount(), 1u) << "the second ended without a second card";
  kit.Dismiss();
  t.Frames(3);
  EXPECT_EQ(t.engine.sequences().liveCount(), 0u);
}

TEST(MarketingIconScript, IconsShowOnlyFromTheReleaseDateOn) {
  struct Case {
    LocalDateTime now;
    bool shown;
  };
  // The last second of the day before and the first second of the release day, so an error of one
  // day or a strict comparison fails one of the cases.
  const Case cases[] = {{{2030, 3, 9, 23, 59, 59}, false}, {{2030, 3, 10, 0, 0, 0}, true}};
  for (const auto& c : cases) {
    GameConfig config;
    config.releaseYear = 2030;
    config.releaseMonth = 3;
    config.releaseDay = 10;
    kt::CleanSlate slate(config);
    // Set before the scene is built, so the script already sees the chosen time when it starts.
    // The lambda holds its own copy of the time.
    LocalClock::SetSourceForTests([now = c.now] { return now; });
    test::TestEngine t;
    std::vector<Object*> icons;
    t.Scene1([&](Scene& s) {
      s.CreateObject("Ads").AddComponent<AdManager>();
      Object& panel = s.CreateObject("Promotion");
      auto& script = panel.AddComponent<MarketingIconScript>();
      for (int i = 0; i < 3; ++i) {
        icons.push_back(&panel.CreateChild("Icon" + std::to_string(i)));
        script.marketingICONS.emplace_back(icons.back());
      }
      // Starting with one icon hidden and two visible makes the script prove both directions: it
      // has to switch this one on after the date and the other two off before it.
      icons[1]->SetActive(false);
    });
    t.Frames(1);
    for (Object* icon : icons) EXPECT_EQ(icon->activeSelf(), c.shown) << icon->name();
  }
}

TEST(OpenLink, EachButtonOpensItsOwnHttpsLinkOnly) {
  GameConfig config;
  config.promotionLinks = {"https://a.example/1", "https://a.example/2", "https://a.example/3"};
  kt::CleanSlate slate(config);
  Recorder rec;
  test::TestEngine t;
  OpenLink* links = nullptr;
  t.Scene1([&](Scene& s) { links = &s.CreateObject("Promo").AddComponent<OpenLink>(); });
  // Clicked out of order, so a button that opened the next link in turn rather than its own would
  // be caught.
  links->Click3();
  links->Click1();
  links->Click2();
  EXPECT_EQ(rec.device->openedUrls,
            (std::vector<std::string>{"https://a.example/3", "https://a.example/1", "https://a.example/2"}));
  // The address still begins with https, so looking at the prefix alone would let it through; the
  // space and the semicolon are what make it unfit. The count must stay at 3.
  links->links[0] = "https://a.example/x; xdg-open /etc";
  links->Click1();
  EXPECT_EQ(rec.device->openedUrls.size(), 3u) << "a link that is not plain https is not opened";
}
