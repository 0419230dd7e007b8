/*
 * Checks how the game configuration is read from JSON and how it falls back when the input is
 * wrong. A file that is unusable as a whole gives the built-in defaults, while a bad entry costs
 * only its own value or group; either way a warning names the problem. Most tests are tables: each
 * row holds an input, a condition on the resulting GameConfig and a piece of the expected log
 * text, which LogCapture collects. The last two tests cover the masking of secrets in log output
 * and the rule for acceptable links.
 */
#include <gtest/gtest.h>

#include <fmt/format.h>

#include <functional>
#include <string>

#include "platform/device/GameConfig.hpp"
#include "platform_kits/KitTestSupport.hpp"

using namespace skyramp;
namespace kt = skyramp::testing;
using skyramp::testing::LogCapture;
using skyramp::testing::TempDataDir;

namespace {

// Built from the source folder set at compile time, so the test does not depend on the working
// directory.
std::string ShippedConfigPath() { return std::string(SKYRAMP_SOURCE_DIR) + "/assets/config/game.json"; }

// True when every field equals the built-in default.
void ExpectDefaults(const GameConfig& c, const std::string& what) {
  // A default-constructed object supplies the expected values, so a changed default needs no edit
  // here. The label what shows which table row failed.
  const GameConfig d;
  EXPECT_EQ(c.releaseYear, d.releaseYear) << what;
  EXPECT_EQ(c.releaseMonth, d.releaseMonth) << what;
  EXPECT_EQ(c.releaseDay, d.releaseDay) << what;
  EXPECT_EQ(c.secondNetworkGameId, d.secondNetworkGameId) << what;
  EXPECT_EQ(c.rewardedPlacement, d.rewardedPlacement) << what;
  EXPECT_EQ(c.gamePageLink, d.gamePageLink) << what;
  EXPECT_EQ(c.leaderboardId, d.leaderboardId) << what;
  EXPECT_EQ(c.achievements[22].id, d.achievements[22].id) << what;
  EXPECT_TRUE(c.analyticsGameKey.empty()) << what;
  EXPECT_FALSE(c.developerKeys) << what;
  EXPECT_FALSE(c.servicesAppMissing) << what;
}

}  // namespace

TEST(GameConfig, ShippedFileLoadsWithoutAWarningAndNamesEveryPlacement) {
  // Set up before the load, so that warnings raised while reading are caught.
  LogCapture logs;
  const GameConfig c = LoadGameConfig(ShippedConfigPath());
  EXPECT_FALSE(logs.Has("[warning]")) << logs.text();
  EXPECT_EQ(c.bannerPlacement, "Banner Ad");
  EXPECT_EQ(c.banner02Placement, "Banner Ad 02");
  EXPECT_EQ(c.bannerRectPlacement, "Banner Ad Rect");
  EXPECT_EQ(c.interstitialPlacement, "Interstitial Ad");
  EXPECT_EQ(c.rewardedPlacement, "Rewarded Ad");
  EXPECT_EQ(c.secondRewardedPlacement, "rewardedVideo");
  EXPECT_FALSE(c.analyticsGameKey.empty());
  EXPECT_FALSE(c.developerKeys) << "developer keys are off unless asked for";
  for (const auto& a : c.achievements) {
    EXPECT_FALSE(a.name.empty());
    EXPECT_FALSE(a.id.empty());
  }
}

TEST(GameConfig, WholeFileProblemsGiveTheBuiltInConfigurationAndAWarning) {
  struct Case {
    const char* what;
    std::function<void(const TempDataDir&)> make;  // writes (or not) dir/"game.json"
    const char* warning;
  };
  // 2,097,152 spaces. Appended to "{}" they still make valid JSON, so only the size check can
  // reject that file.
  const std::string huge(2u << 20, ' ');
  // The list passes through the stages a load can fail at: opening, size, parsing and the type of
  // the top level. The 100,000 open brackets must end in an ordinary parse error and not exhaust
  // the stack.
  const Case cases[] = {
      {"missing file", [](const TempDataDir&) {}, "no game configuration"},
      {"empty file", [](const TempDataDir& d) { kt::WriteBytes(d / "game.json", ""); }, "not valid JSON"},
      {"cut short", [](const TempDataDir& d) { kt::WriteBytes(d / "game.json", R"({"releaseDate": {"day": 4)"); },
       "not valid JSON"},
      {"binary garbage", [](const TempDataDir& d) { kt::WriteBytes(d / "game.json", std::string("\x00\xff\xfe{", 4)); },
       "not valid JSON"},
      {"a list, not an object", [](const TempDataDir& d) { kt::WriteBytes(d / "game.json", "[1, 2, 3]"); },
       "does not hold a JSON object"},
      {"deeply nested", [](const TempDataDir& d) { kt::WriteBytes(d / "game.json", std::string(100000, '[')); },
       "not valid JSON"},
      {"far too large", [&](const TempDataDir& d) { kt::WriteBytes(d / "game.json", "{}" + huge); }, "larger than"},
      {"a folder in its place", [](const TempDataDir& d) { std::filesystem::create_directory(d / "game.json"); },
       "could not be read"},
  };
  for (const auto& c : cases) {
    // Each row gets a new folder, so a file made by one row cannot be seen by the next, least of
    // all by the row that expects none.
    TempDataDir dir;
    c.make(dir);
    LogCapture logs;
    const GameConfig config = LoadGameConfig(dir / "game.json");
    ExpectDefaults(config, c.what);
    EXPECT_TRUE(logs.Has(c.warning)) << c.what << ": " << logs.text();
  }
}

TEST(GameConfig, ABadEntryCostsOnlyThatEntry) {
  struct Case {
    const char* what;
    const char* json;
    std::function<bool(const GameConfig&)> holds;
    const char* warning;
  };
  // The lambdas below hold this by reference, so it is declared before the table and outlives it.
  const GameConfig d;
  // A date is taken or refused as a whole: with the day given as text, the valid year 2030 is
  // dropped too. 29 February 2028 passes because 2028 is a leap year. 18446744073709551615 is the
  // largest unsigned 64-bit number and would turn into -1 if read as signed, so it needs its own
  // range check. Other rows pair a bad entry with a good neighbour, such as the empty "rewarded"
  // next to "Top Strip", to show that the neighbour is still taken.
  const Case cases[] = {
      {"day as text", R"({"releaseDate": {"day": "5", "month": 6, "year": 2030}})",
       [&](const GameConfig& c) { return c.releaseDay == d.releaseDay && c.releaseYear == d.releaseYear; },
       "releaseDate.day must be a whole number"},
      {"30 February", R"({"releaseDate": {"day": 30, "month": 2, "year": 2030}})",
       [&](const GameConfig& c) { return c.releaseDay == d.releaseDay && c.releaseMonth == d.releaseMonth; },
       "not a calendar date"},
      {"year beyond int", R"({"releaseDate": {"day": 1, "month": 2, "year": 99999999999}})",
       [&](const GameConfig& c) { return c.releaseYear == d.releaseYear; }, "out of range"},
      {"year past 64 bits", R"({"releaseDate": {"day": 1, "month": 2, "year": 18446744073709551615}})",
       [&](const GameConfig& c) { return c.releaseYear == d.releaseYear; }, "out of range"},
      {"a good date is taken", R"({"releaseDate": {"day": 29, "month": 2, "year": 2028}})",
       [](const GameConfig& c) { return c.releaseDay == 29 && c.releaseMonth == 2 && c.releaseYear == 2028; }, ""},
      {"game id with letters", R"({"ads": {"secondNetwork": {"gameId": "12ab"}}})",
       [&](const GameConfig& c) { return c.secondNetworkGameId == d.secondNetworkGameId; }, "ads.secondNetwork.gameId"},
      {"empty placement name", R"({"ads": {"firstNetwork": {"rewarded": "", "banner": "Top Strip"}}})",
       [&](const GameConfig& c) { return c.rewardedPlacement == d.rewardedPlacement && c.bannerPlacement == "Top Strip"; },
       "ads.firstNetwork.rewarded"},
      {"plain http link", R"({"links": {"gamePage": "http://example.com/game"}})",
       [&](const GameConfig& c) { return c.gamePageLink == d.gamePageLink; }, "links.gamePage is not an https link"},
      {"script link", R"J({"links": {"developerPage": "javascript:alert(1)"}})J",
       [&](const GameConfig& c) { return c.developerPageLink == d.developerPageLink; }, "links.developerPage"},
      {"link with a space", R"({"links": {"servicesAppPage": "https://a.example/x y"}})",
       [&](const GameConfig& c) { return c.servicesAppPageLink == d.servicesAppPageLink; }, "links.servicesAppPage"},
      {"one bad promotion link", R"({"links": {"promotion": ["https://a.example/1", "file:///etc/passwd", "https://a.example/3"]}})",
       [&](const GameConfig& c) {
         // Links keep their positions: the bad one at index 1 falls back to its own default, and
         // the third does not move up.
         return c.promotionLinks[0] == "https://a.example/1" && c.promotionLinks[1] == d.promotionLinks[1] &&
                c.promotionLinks[2] == "https://a.example/3";
       },
       "links.promotion[1]"},
      {"too few achievements", R"({"gameServices": {"achievements": [{"name": "First", "id": "ach_first"}]}})",
       [&](const GameConfig& c) { return c.achievements[0].id == "ach_first" && c.achievements[1].id == d.achievements[1].id; },
       "holds 1 entries"},
      {"achievement without an id", R"({"gameServices": {"achievements": [{"name": "First"}]}})",
       [&](const GameConfig& c) { return c.achievements[0].id == d.achievements[0].id; }, "achievements[0]"},
      {"bad package id", R"({"gameServices": {"appPackage": "not a package"}})",
       [&](const GameConfig& c) { return c.servicesAppPackage == d.servicesAppPackage; }, "gameServices.appPackage"},
      {"flag as text", R"({"gameServices": {"appMissing": "yes"}, "review": {"launchFails": true}})",
       [](const GameConfig& c) { return !c.servicesAppMissing && c.reviewLaunchFails; }, "must be true or false"},
      {"section of the wrong kind", R"({"analytics": [1], "review": {"requestFails": true}})",
       [](const GameConfig& c) { return c.analyticsGameKey.empty() && c.reviewRequestFails; }, "analytics must be an object"},
      {"unknown entry", R"({"releaseDat": {}, "ads": {"firstNetwork": {"banner3": "x"}}})",
       [](const GameConfig&) { return true; }, "unknown entry ads.firstNetwork.banner3"},
  };
  for (const auto& c : cases) {
    LogCapture logs;
    const GameConfig config = ParseGameConfig(c.json, "game.json");
    EXPECT_TRUE(c.holds(config)) << c.what;
    // An empty warning text is not a skipped check. It demands that the row logs no warning at
    // all.
    if (*c.warning)
      EXPECT_TRUE(logs.Has(c.warning)) << c.what << ": " << logs.text();
    else
      EXPECT_FALSE(logs.Has("[warning]")) << c.what << ": " << logs.text();
  }
}

TEST(GameConfig, SecretsNeverReachTheLogEvenWhenTheFileIsWrong) {
  // gameKey is valid, while secretKey has the wrong type. The warning about it must name the entry
  // without quoting the 12345 that was found.
  const char* json = R"({
    "analytics": {"gameKey": "gk-7f3a9c", "secretKey": 12345, "developerKeys": "on"},
    "gameServices": {"appMissing": 1}
  })";
  LogCapture logs;
  const GameConfig c = ParseGameConfig(json, "game.json");
  // reveal() returns the plain text, whereas formatting the same object gives only asterisks.
  EXPECT_EQ(c.analyticsGameKey.reveal(), "gk-7f3a9c");
  EXPECT_TRUE(c.analyticsSecretKey.empty());
  EXPECT_TRUE(logs.Has("analytics.secretKey must be a string"));
  EXPECT_FALSE(logs.Has("12345"));
  // The second key is empty here and still prints as ***, so the log does not tell whether a key
  // is set.
  log::Info("configured with {} and {}", c.analyticsGameKey, c.analyticsSecretKey);
  EXPECT_FALSE(logs.Has("gk-7f3a9c")) << logs.text();
  EXPECT_TRUE(logs.Has("configured with *** and ***"));
  EXPECT_EQ(fmt::format("{}", Secret("s3cr3t")), "***");
}

TEST(GameConfig, OnlyPlainHttpsLinksAreSafeToOpen) {
  struct Case {
    const char* link;
    bool safe;
  };
  // The whole string has to fit, from its first character: a leading space, an inner space, a
  // quote or a line break each rule it out. The scheme must be https, and a host must follow that
  // does not begin with a hyphen.
  const Case cases[] = {
      {"https://play.google.com/store/apps/details?id=com.skyramp.game", true},
      {"https://example.com", true},
      {"http://example.com", false},
      {"https://", false},
      {"market://details?id=x", false},
      {"https://exa mple.com", false},
      {"https://example.com/\"; rm -rf ~", false},
      {"https://-example.com", false},
      {"https://example.com/a\nb", false},
      {" https://example.com", false},
      {"", false},
  };
  for (const auto& c : cases) EXPECT_EQ(IsSafeLink(c.link), c.safe) << c.link;
  // 20 characters of address plus 600 make 620. The link is well formed otherwise, so only the
  // length limit can refuse it.
  EXPECT_FALSE(IsSafeLink("https://example.com/" + std::string(600, 'a'))) << "overlong";
}
