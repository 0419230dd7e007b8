// What the game writes, and where. A session that touches every writer
// (the save, the settings store, the game-services profile, analytics, ads,
// a finished level) is run with a configuration whose secrets are markers,
// the most talkative log level and a umask of 0, so the game's own file
// modes show. Then: no secret in the log or in any file; every file inside
// the data folder; no file wider than 0644, no folder wider than 0755.
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <sys/wait.h>

#include <nlohmann/json.hpp>

#include "support/GameProcess.hpp"

namespace skyramp::testing {
namespace {

namespace fs = std::filesystem;
using namespace std::chrono_literals;

constexpr const char* kGameKey = "gk-4c1f9e7a2b5d";
constexpr const char* kSecretKey = "sk-93ad01f7e6c8";
constexpr const char* kAdGameId = "7301928465";

struct Session {
  ScratchDir scratch;
  fs::path data, home, work, tmp, log, config;
};

void RunSession(Session& s) {
  s.data = s.scratch / "data";
  s.home = s.scratch / "home";
  s.work = s.scratch / "work";
  s.tmp = s.scratch / "tmp";
  s.log = s.scratch / "game.log";
  s.config = s.scratch / "game.json";
  for (const fs::path& d : {s.home, s.work, s.tmp}) fs::create_directories(d);

  auto config = nlohmann::json::parse(ReadWholeFile(fs::path(SKYRAMP_SOURCE_DIR) / "assets/config/game.json"));
  config["analytics"]["gameKey"] = kGameKey;
  config["analytics"]["secretKey"] = kSecretKey;
  config["ads"]["secondNetwork"]["gameId"] = kAdGameId;
  WriteWholeFile(s.config, config.dump(2));

  GameProcessOptions o(s.data, s.log);
  o.extraArgs = {"--keep-going", "--log-level", "debug", "--config", s.config.string()};
  o.env = {{"HOME", s.home.string()}, {"TMPDIR", s.tmp.string()}};
  o.unsetEnv = {"XDG_DATA_HOME", "XDG_CONFIG_HOME", "XDG_CACHE_HOME"};
  o.workDir = s.work;
  o.umask = 0;
  GameProcess game(o);
  auto ok = [&](const std::string& cmd) {
    auto a = game.Command(cmd, 300s);
    EXPECT_EQ(a["ok"], true) << cmd << ": " << a.dump();
  };
  ok("wait-scene MainMenu 60");
  ok("frames 120");
  ok("play 1 0 0");
  ok("frames 1");
  ok("autopilot on");
  ok("wait-screen LevelCompleteController 170");
  ok("wait 2");
  game.Command("ad finish");  // the interstitial, when one came
  ok("click NextButton");
  ok("wait-scene MainMenu 60");
  ok("set Coins 900");
  ok("save");
  game.Send("quit");
  game.CloseInput();
  game.DrainLines();
  const int status = game.Wait();
  EXPECT_TRUE(WIFEXITED(status)) << "status " << status;
}

TEST(Security, ConfigSecretsNeverReachTheLogOrAnyFileTheGameWrites) {
  Session s;
  RunSession(s);
  const std::string log = ReadWholeFile(s.log);
  ASSERT_NE(log.find("[debug]"), std::string::npos) << "the log ran at debug level";
  std::size_t filesRead = 0;
  for (const auto& e : fs::recursive_directory_iterator(s.scratch.path())) {
    if (!e.is_regular_file() || e.path() == s.config) continue;
    ++filesRead;
    const std::string text = ReadWholeFile(e.path());
    for (const char* secret : {kGameKey, kSecretKey, kAdGameId}) {
      EXPECT_EQ(text.find(secret), std::string::npos) << secret << " found in " << e.path();
    }
  }
  EXPECT_GE(filesRead, 3u) << "the log, the save and the analytics file at least";
  EXPECT_TRUE(fs::exists(s.data / "a.bin"));
}

TEST(Security, EveryFileTheGameWritesIsInsideTheDataFolderAndNoWiderThan0644) {
  Session s;
  RunSession(s);
  std::vector<std::string> written;
  for (const auto& e : fs::recursive_directory_iterator(s.scratch.path())) {
    const fs::path& p = e.path();
    if (p == s.log || p == s.config) continue;
    struct stat st {};
    ASSERT_EQ(::lstat(p.c_str(), &st), 0) << p;
    const bool insideData = p.string().starts_with(s.data.string());
    if (S_ISDIR(st.st_mode)) {
      if (insideData || p == s.data) {
        EXPECT_EQ(st.st_mode & 07777 & ~0755u, 0u) << p << " mode " << std::oct << st.st_mode;
      }
      continue;
    }
    written.push_back(fs::relative(p, s.scratch.path()).string());
    EXPECT_TRUE(insideData) << p << " was written outside the data folder";
    EXPECT_TRUE(S_ISREG(st.st_mode)) << p << " is not a plain file";
    EXPECT_EQ(st.st_mode & 07777 & ~0644u, 0u) << p << " has mode " << std::oct << (st.st_mode & 07777);
  }
  std::string list;
  for (const auto& w : written) list += w + " ";
  EXPECT_GE(written.size(), 3u) << "written: " << list;
  std::printf("files written: %s\n", list.c_str());
}

}  // namespace
}  // namespace skyramp::testing
