#pragma once
// The game binary as a child process, driven through the automation
// protocol: commands to its standard input, one JSON answer per line from
// its standard output, its log to a file. Started with fork and exec (no
// shell), so the tests can kill it at any moment.
#include <sys/types.h>

#include <chrono>
#include <filesystem>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include <nlohmann/json.hpp>

namespace skyramp::testing {

struct GameProcessOptions {
  std::filesystem::path dataDir;
  std::vector<std::string> extraArgs;                        // after --headless --data-dir D --script -
  std::vector<std::pair<std::string, std::string>> env;      // set in the child
  std::filesystem::path logFile;                             // standard error; /dev/null when empty
  std::filesystem::path workDir;                             // the child's working folder; unchanged when empty
  long fileSizeLimit = -1;                                   // RLIMIT_FSIZE soft limit in bytes; none when < 0
  int umask = -1;                                            // the child's umask; inherited when < 0
  std::vector<std::string> unsetEnv;                         // removed in the child

  GameProcessOptions() = default;
  GameProcessOptions(std::filesystem::path data, std::filesystem::path log)
      : dataDir(std::move(data)), logFile(std::move(log)) {}
  GameProcessOptions&& WithEnv(std::string name, std::string value) && {
    env.emplace_back(std::move(name), std::move(value));
    return std::move(*this);
  }
  GameProcessOptions&& WithArgs(std::vector<std::string> args) && {
    extraArgs.insert(extraArgs.end(), args.begin(), args.end());
    return std::move(*this);
  }
};

class GameProcess {
 public:
  explicit GameProcess(const GameProcessOptions& options);
  ~GameProcess();
  GameProcess(const GameProcess&) = delete;
  GameProcess& operator=(const GameProcess&) = delete;

  pid_t pid() const { return pid_; }

  // Writes a line (a newline is added). False once the game has gone.
  bool Send(std::string_view line);
  // Sends many lines at once (one write where the pipe takes it).
  bool SendAll(const std::vector<std::string>& lines);
  // Closes the game's standard input: the run ends after the last command.
  void CloseInput();

  // The next answer line, or nothing at end of output or after the timeout.
  std::optional<std::string> ReadLine(std::chrono::milliseconds timeout);
  // The same, parsed; a line that is not JSON fails the calling test.
  std::optional<nlohmann::json> ReadAnswer(std::chrono::milliseconds timeout = std::chrono::seconds(60));
  // Sends a command and returns its answer.
  nlohmann::json Command(std::string_view line, std::chrono::milliseconds timeout = std::chrono::seconds(60));
  // Every answer line still to come, up to the end of the output.
  std::vector<std::string> DrainLines(std::chrono::milliseconds timeout = std::chrono::seconds(60));

  void Kill(int signal);
  // Waits for the exit; the raw wait status.
  int Wait();
  bool running() const { return pid_ > 0 && !reaped_; }

 private:
  pid_t pid_ = -1;
  int in_ = -1;
  int out_ = -1;
  bool reaped_ = false;
  int status_ = 0;
  std::string buffer_;
  bool eof_ = false;
};

// Path of the game binary under test.
std::filesystem::path GameBinary();

// A fresh folder for one test, removed afterwards (unless SKYRAMP_KEEP_TEST_DIRS is set).
class ScratchDir {
 public:
  ScratchDir();
  ~ScratchDir();
  ScratchDir(const ScratchDir&) = delete;
  ScratchDir& operator=(const ScratchDir&) = delete;
  const std::filesystem::path& path() const { return path_; }
  std::filesystem::path operator/(std::string_view name) const { return path_ / name; }

 private:
  std::filesystem::path path_;
};

std::string ReadWholeFile(const std::filesystem::path& path);
void WriteWholeFile(const std::filesystem::path& path, std::string_view bytes);

}  // namespace skyramp::testing
