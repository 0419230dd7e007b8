// The game itself in a window: it starts, shows its first screen and writes
// a screenshot of the window's size in which the screen's text is drawn.
// Runs the real program (as a player would start it) on the current display.
#include <gtest/gtest.h>

#include <fcntl.h>
#include <spawn.h>
#include <sys/wait.h>

#include <cstdlib>
#include <fstream>
#include <nlohmann/json.hpp>
#include <optional>
#include <string>
#include <vector>

#include "backend_sdl/SdlTestSupport.hpp"

extern char** environ;

namespace skyramp::testing {
namespace {

constexpr int kWidth = 1280;
constexpr int kHeight = 720;
constexpr float kScale = kWidth / 1920.0f;  // 16:9: the reference canvas scales evenly

struct GameRun {
  int status = -1;
  std::vector<nlohmann::json> answers;
};

// Runs the game on a script; standard output goes to a file and is read back.
GameRun RunGame(const std::filesystem::path& dir, const std::string& script) {
  const auto scriptPath = dir / "script.txt";
  const auto outPath = dir / "out.jsonl";
  std::ofstream(scriptPath) << script;
  std::vector<std::string> args = {SKYRAMP_BINARY, "--data-dir", (dir / "data").string(), "--width",
                                   std::to_string(kWidth), "--height", std::to_string(kHeight), "--windowed",
                                   "--script", scriptPath.string()};
  std::vector<char*> argv;
  for (auto& a : args) argv.push_back(a.data());
  argv.push_back(nullptr);

  posix_spawn_file_actions_t actions;
  posix_spawn_file_actions_init(&actions);
  posix_spawn_file_actions_addopen(&actions, 1, outPath.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
  pid_t pid = 0;
  GameRun run;
  const int err = posix_spawn(&pid, argv[0], &actions, nullptr, argv.data(), environ);
  posix_spawn_file_actions_destroy(&actions);
  if (err != 0) return run;
  int status = 0;
  if (waitpid(pid, &status, 0) == pid && WIFEXITED(status)) run.status = WEXITSTATUS(status);
  std::ifstream out(outPath);
  for (std::string line; std::getline(out, line);) {
    auto j = nlohmann::json::parse(line, nullptr, false);
    if (!j.is_discarded()) run.answers.push_back(std::move(j));
  }
  return run;
}

struct PixelRect {
  int x0, y0, x1, y1;
};

// The window rect of the first listed widget of this kind and text.
std::optional<PixelRect> RectOf(const std::vector<nlohmann::json>& answers, const std::string& kind,
                                const std::string& text) {
  for (const auto& a : answers) {
    if (!a.contains("widgets")) continue;
    for (const auto& w : a["widgets"]) {
      if (w.value("kind", "") != kind || w.value("text", "") != text) continue;
      const auto& r = w["rect"];
      const float x = r["x"].get<float>(), y = r["y"].get<float>();
      const float wd = r["w"].get<float>(), ht = r["h"].get<float>();
      return PixelRect{static_cast<int>(x * kScale), static_cast<int>(y * kScale),
                       static_cast<int>((x + wd) * kScale), static_cast<int>((y + ht) * kScale)};
    }
  }
  return std::nullopt;
}

// Share of the region's pixels that are near white (the screens' text colour).
double BrightShare(const Image& img, const PixelRect& r) {
  int bright = 0, all = 0;
  for (int y = std::max(r.y0, 0); y < std::min(r.y1, img.height); ++y)
    for (int x = std::max(r.x0, 0); x < std::min(r.x1, img.width); ++x) {
      const std::uint8_t* p = img.at(x, y);
      ++all;
      if (p[0] > 220 && p[1] > 220 && p[2] > 220) ++bright;
    }
  return all ? static_cast<double>(bright) / all : 0.0;
}

class GameWindow : public ::testing::Test {
 protected:
  void SetUp() override {
    if (!std::getenv("DISPLAY")) GTEST_SKIP() << "no display (run under xvfb-run)";
    dir = std::filesystem::temp_directory_path() / ("skyramp_game_window_" + std::to_string(::getpid()));
    std::filesystem::remove_all(dir);
    std::filesystem::create_directories(dir / "data");
  }
  void TearDown() override {
    if (!dir.empty() && !std::getenv("SKYRAMP_KEEP_TEST_OUTPUT")) std::filesystem::remove_all(dir);
  }
  std::filesystem::path dir;
};

TEST_F(GameWindow, TheFirstScreenIsDrawnWithItsText) {
  const auto shot = dir / "main_menu.png";
  const GameRun run =
      RunGame(dir, "wait-screen MainMenuController 15\nframes 10\nui\nscreenshot " + shot.string() + "\nquit\n");
  ASSERT_EQ(run.status, 0);
  for (const auto& a : run.answers) EXPECT_TRUE(a.value("ok", false)) << a.dump();

  const Image img = LoadPng(shot);
  ASSERT_EQ(img.width, kWidth) << "the screenshot has the window's size";
  ASSERT_EQ(img.height, kHeight);
  EXPECT_GT(img.DistinctColours(), 50) << "a drawn menu, not a cleared window";

  // The logo's letters are white on the blue backdrop: some of its box is
  // white, most is not. A blank or untextured box would be uniform.
  const auto logo = RectOf(run.answers, "text", "SKYRAMP");
  ASSERT_TRUE(logo) << "the main menu lists its logo";
  const double logoInk = BrightShare(img, *logo);
  EXPECT_GT(logoInk, 0.05) << "the logo's text is drawn";
  EXPECT_LT(logoInk, 0.7) << "the logo's box is not one solid colour";

  // The same for the label of the Play button, on its orange face.
  const auto play = RectOf(run.answers, "button", "PLAY");
  ASSERT_TRUE(play) << "the main menu lists its Play button";
  const double playInk = BrightShare(img, *play);
  EXPECT_GT(playInk, 0.02) << "the Play button's label is drawn";
  EXPECT_LT(playInk, 0.5);
}

}  // namespace
}  // namespace skyramp::testing
