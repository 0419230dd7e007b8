// Links go to the opener as one argument, never through a shell, and only
// for the schemes the game uses. Runs without a display.
#include <gtest/gtest.h>

#include <sys/stat.h>

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <thread>

#include "backend/sdl/SdlDevice.hpp"
#include "backend/sdl/SdlWindow.hpp"

namespace skyramp::testing {
namespace {

namespace fs = std::filesystem;

// Each test gets its own directory holding a fake opener; the file "args" appearing there is how a
// test learns that the opener ran.
class DeviceTest : public ::testing::Test {
 protected:
  void SetUp() override {
    // The process id keeps test programs running at the same time apart, and the removal clears
    // leftovers if an id comes round again.
    dir = fs::temp_directory_path() / ("skyramp_device_" + std::to_string(::getpid()));
    fs::remove_all(dir);
    fs::create_directories(dir);
    // A stand-in opener that writes each argument on its own line.
    opener = dir / "opener";
    // The script writes to args.tmp and then renames it, so "args" never exists half written and
    // WaitForArgs can go by its existence alone. The temporary stream closes at the end of this
    // statement, so the script is complete before anything runs it.
    std::ofstream(opener) << "#!/bin/sh\nfor a in \"$@\"; do printf '%s\\n' \"$a\"; done > \"" << (dir / "args").string()
                          << ".tmp\"\nmv \"" << (dir / "args").string() << ".tmp\" \"" << (dir / "args").string()
                          << "\"\n";
    fs::permissions(opener, fs::perms::owner_all);
  }
  void TearDown() override { fs::remove_all(dir); }

  // Polls because the opener is a separate process that may still be running when OpenURL returns.
  // After ten seconds the file fails to open and the result is an empty string, so the caller's
  // comparison fails instead of hanging.
  std::string WaitForArgs() {
    const auto until = std::chrono::steady_clock::now() + std::chrono::seconds(10);
    while (!fs::exists(dir / "args") && std::chrono::steady_clock::now() < until)
      std::this_thread::sleep_for(std::chrono::milliseconds(10));
    std::ifstream in(dir / "args");
    std::stringstream s;
    s << in.rdbuf();
    return s.str();
  }

  fs::path dir, opener;
};

TEST_F(DeviceTest, LinkReachesTheOpenerAsOneUntouchedArgument) {
  SdlDevice device(opener.string());
  // A shell would split this at the space, run the touch after the semicolon and expand the last
  // two parts. The opener prints one line per argument, so a split would also show as extra line
  // breaks.
  const std::string url = "https://example.com/a b;touch " + (dir / "pwned").string() + " $(id) `id`";
  ASSERT_TRUE(device.OpenURL(url));
  EXPECT_EQ(WaitForArgs(), url + "\n");
  EXPECT_FALSE(fs::exists(dir / "pwned")) << "no shell may interpret the link";
}

TEST_F(DeviceTest, OnlyWebAndStoreLinksAreOpened) {
  SdlDevice device(opener.string());
  struct Case {
    const char* url;
    bool allowed;
  };
  const Case cases[] = {
      {"http://example.com", true},    {"HTTPS://example.com/x?y=1", true}, {"market://details?id=a.b", true},
      {"file:///etc/passwd", false},   {"javascript:alert(1)", false},      {"-h", false},
      {"", false},                     {"https:", false},                   {"https://a\nb", false},
      {"example.com", false},
  };
  for (const Case& c : cases) EXPECT_EQ(SdlDevice::AllowedLink(c.url), c.allowed) << c.url;
  EXPECT_FALSE(device.OpenURL("file:///etc/passwd"));
  EXPECT_FALSE(fs::exists(dir / "args")) << "a refused link never starts the opener";
}

TEST_F(DeviceTest, MissingOpenerReportsFailure) {
  SdlDevice device((dir / "no-such-opener").string());
  EXPECT_FALSE(device.OpenURL("https://example.com"));
}

TEST(SdlWindowCreate, NoDisplayGivesAMessageNamingTheHeadlessMode) {
  const char* old = std::getenv("SDL_VIDEODRIVER");
  // Copied because the setenv below may invalidate the pointer from getenv; afterwards "old" is
  // only tested for null.
  const std::string saved = old ? old : "";
  ::setenv("SDL_VIDEODRIVER", "no-such-driver", 1);
  auto w = SdlWindow::Create({});
  // Restored before the assertions: a failing ASSERT returns at once and would leave the bad
  // driver set for later tests in this process.
  if (old) {
    ::setenv("SDL_VIDEODRIVER", saved.c_str(), 1);
  } else {
    ::unsetenv("SDL_VIDEODRIVER");
  }
  ASSERT_FALSE(w.ok());
  EXPECT_EQ(w.error().rfind("no display found: ", 0), 0u) << w.error();
  EXPECT_NE(w.error().find("skyramp --headless"), std::string::npos) << w.error();
}

}  // namespace
}  // namespace skyramp::testing
