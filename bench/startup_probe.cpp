// Starts the real game binary with an automation script on a pipe and times
// its answers from just before the start, so start-up is measured as a
// player sees it; reads the child's peak resident memory (VmHWM) at points.
//
//   startup_probe [--prefix NAME] [--level ENV LEVEL] -- /path/to/skyramp ARGS...
//
// Figures (prefix "window" by default):
//   PREFIX_first_frame_ms   the first frame drawn (answer of "frames 1")
//   PREFIX_menu_ms          the main menu on top and taking input
//   PREFIX_menu_work_ms     the same less the splash's fixed 1 s wait (window only:
//                           headless, that second is virtual and takes no time)
//   PREFIX_rss_menu_mb      peak resident memory after 2 s in the main menu
//   PREFIX_rss_level_mb     peak after 5 s of autopilot in the level given
#include <sys/types.h>
#include <sys/wait.h>
#include <fcntl.h>
#include <unistd.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <string>
#include <vector>

#include "support/Figures.hpp"

namespace {

using skyramp::bench::Figure;
using skyramp::bench::NowMs;

constexpr double kSplashWaitMs = 1000.0;  // SplashScript's real-time wait

[[noreturn]] void Die(const std::string& why) {
  std::fprintf(stderr, "startup_probe: %s\n", why.c_str());
  std::exit(1);
}

double PeakRssMb(pid_t pid) {
  std::ifstream status("/proc/" + std::to_string(pid) + "/status");
  for (std::string line; std::getline(status, line);)
    if (line.rfind("VmHWM:", 0) == 0) return std::atof(line.c_str() + 6) / 1024.0;  // kB
  return 0.0;
}

class Child {
 public:
  explicit Child(const std::vector<std::string>& argv) {
    int toChild[2], fromChild[2];
    if (pipe(toChild) != 0 || pipe(fromChild) != 0) Die("pipe failed");
    start_ = NowMs();
    pid_ = fork();
    if (pid_ < 0) Die("fork failed");
    if (pid_ == 0) {
      dup2(toChild[0], 0);
      dup2(fromChild[1], 1);
      if (std::getenv("SKYRAMP_PROBE_STDERR") == nullptr) {
        const int null = open("/dev/null", O_WRONLY);
        if (null >= 0) dup2(null, 2);
      }
      close(toChild[1]);
      close(fromChild[0]);
      std::vector<char*> args;
      for (const std::string& a : argv) args.push_back(const_cast<char*>(a.c_str()));
      args.push_back(nullptr);
      execv(args[0], args.data());
      _exit(127);
    }
    close(toChild[0]);
    close(fromChild[1]);
    in_ = fdopen(toChild[1], "w");
    out_ = fdopen(fromChild[0], "r");
  }

  // Sends one command; returns the milliseconds from the start to its answer.
  double Ask(const std::string& command) {
    std::fprintf(in_, "%s\n", command.c_str());
    std::fflush(in_);
    std::string answer;
    for (int c = std::fgetc(out_); c != EOF && c != '\n'; c = std::fgetc(out_)) answer.push_back(static_cast<char>(c));
    const double t = NowMs() - start_;
    if (answer.rfind("{\"ok\":true", 0) != 0) Die("'" + command + "' answered: " + (answer.empty() ? "nothing" : answer));
    return t;
  }

  int Finish() {
    std::fprintf(in_, "quit\n");
    std::fclose(in_);
    // Read to the end: closing first would kill the game with SIGPIPE on its last answer.
    while (std::fgetc(out_) != EOF) {
    }
    std::fclose(out_);
    int status = 0;
    waitpid(pid_, &status, 0);
    return WIFEXITED(status) ? WEXITSTATUS(status) : 128;
  }

  pid_t pid() const { return pid_; }

 private:
  pid_t pid_ = -1;
  double start_ = 0.0;
  FILE* in_ = nullptr;
  FILE* out_ = nullptr;
};

}  // namespace

int main(int argc, char** argv) {
  std::string prefix = "window";
  int env = 0, level = -1;
  std::vector<std::string> command;
  for (int i = 1; i < argc; ++i) {
    const std::string a = argv[i];
    if (a == "--prefix" && i + 1 < argc) {
      prefix = argv[++i];
    } else if (a == "--level" && i + 2 < argc) {
      env = std::atoi(argv[++i]);
      level = std::atoi(argv[++i]);
    } else if (a == "--") {
      for (++i; i < argc; ++i) command.emplace_back(argv[i]);
    } else {
      Die("usage: startup_probe [--prefix NAME] [--level ENV LEVEL] -- /path/to/skyramp ARGS...");
    }
  }
  if (command.empty()) Die("no game command given after --");
  const bool headless = std::find(command.begin(), command.end(), "--headless") != command.end();
  command.insert(command.begin() + 1, {"--script", "-"});

  Child game(command);
  const double first = game.Ask("frames 1");
  const double menu = game.Ask("wait-screen MainMenuController 30");
  Figure(prefix + "_first_frame_ms", first);
  Figure(prefix + "_menu_ms", menu);
  // Headless, the splash's second passes on the virtual clock in 60 quick frames.
  if (!headless) Figure(prefix + "_menu_work_ms", menu - kSplashWaitMs);
  game.Ask("frames 120");
  Figure(prefix + "_rss_menu_mb", PeakRssMb(game.pid()));
  if (env > 0) {
    game.Ask("play " + std::to_string(env) + " " + std::to_string(level));
    game.Ask("frames 1");  // the level's first frame places the car
    game.Ask("autopilot on");
    game.Ask("frames 300");
    Figure(prefix + "_rss_level_mb", PeakRssMb(game.pid()));
  }
  const int status = game.Finish();
  if (status != 0) Die("the game ended with status " + std::to_string(status));
  return 0;
}
