// The analytics keys are held to check the game is configured and are
// handed to nothing else: not the log (at its most talkative level), not
// the events file. That file is the game's own, in the data folder, 0644
// whatever the umask.
#include <gtest/gtest.h>
#include <sys/stat.h>

#include "app/AppTestSupport.hpp"
#include "platform/kits/local/LocalAnalytics.hpp"
#include "support/GameProcess.hpp"
#include "support/LogCapture.hpp"

namespace skyramp::testing {
namespace {

TEST(AnalyticsSecrets, TheKeysReachNeitherTheLogNorTheEventsFile) {
  CleanState state;
  const mode_t previous = ::umask(0);
  LogCapture log(log::Level::Debug);
  {
    LocalAnalytics analytics(Secret("gk-ab12cd34ef56"), Secret("sk-0f9e8d7c6b5a"), /*sandbox=*/false);
    analytics.Initialize();
    analytics.SendDesignEvent("GameStart", 1.0);
    analytics.SendDesignEvent("LevelComplete:3", 2.5);
  }
  ::umask(previous);
  const auto file = state.dir() / LocalAnalytics::kFileName;
  const std::string events = ReadWholeFile(file);
  EXPECT_NE(events.find("LevelComplete:3"), std::string::npos) << "the events were written: " << events;
  for (const char* secret : {"gk-ab12cd34ef56", "sk-0f9e8d7c6b5a"}) {
    EXPECT_EQ(events.find(secret), std::string::npos) << secret << " in " << events;
    EXPECT_FALSE(log.Contains(secret)) << secret << " in the log:\n" << log.text();
  }
  EXPECT_TRUE(log.Contains("analytics started")) << "the start was logged, without its keys";
  struct stat st {};
  ASSERT_EQ(::stat(file.c_str(), &st), 0);
  EXPECT_EQ(st.st_mode & 07777, 0644u);
}

}  // namespace
}  // namespace skyramp::testing
