/*
 * Runs the game as a child process, talks to it over two pipes, and supplies the scratch folders
 * and whole-file helpers the tests need. The constructor forks and prepares the child, Send and
 * SendAll write command lines, and ReadLine collects raw output in buffer_ and hands it out line
 * by line to ReadAnswer and DrainLines. Answers are paired with commands by order alone, so lines
 * owed to earlier sends must be read before Command is used. running() stays true after the game
 * exits, until Wait has collected it.
 */
#include "support/GameProcess.hpp"

#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <stdlib.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <fstream>
#include <sstream>
#include <stdexcept>

#include <gtest/gtest.h>

namespace skyramp::testing {

namespace fs = std::filesystem;

GameProcess::GameProcess(const GameProcessOptions& o) {
  int inPipe[2], outPipe[2];
  // dup2 leaves close-on-exec off for descriptors 0 and 1, so the game keeps those copies. Without
  // the flag it would also hold the write end of its own input and never see that input end.
  if (::pipe2(inPipe, O_CLOEXEC) != 0 || ::pipe2(outPipe, O_CLOEXEC) != 0) throw std::runtime_error("pipe failed");

  // Everything the child needs is built before the fork.
  const std::string binary = GameBinary().string();
  std::vector<std::string> args{binary, "--headless", "--data-dir", o.dataDir.string(), "--script", "-"};
  args.insert(args.end(), o.extraArgs.begin(), o.extraArgs.end());
  // The pointers lead into the strings of args, so args must not change from here on; execv needs
  // the closing null.
  std::vector<char*> argv;
  for (auto& a : args) argv.push_back(a.data());
  argv.push_back(nullptr);
  const std::string logPath = o.logFile.empty() ? std::string("/dev/null") : o.logFile.string();
  const std::string workDir = o.workDir.string();

  pid_ = ::fork();
  if (pid_ < 0) throw std::runtime_error("fork failed");
  if (pid_ == 0) {
    ::dup2(inPipe[0], 0);
    ::dup2(outPipe[1], 1);
    // Opened before the chdir, so a relative log path counts from the test's folder, while a
    // relative binary path counts from workDir.
    const int err = ::open(logPath.c_str(), O_WRONLY | O_CREAT | O_APPEND | O_CLOEXEC, 0644);
    if (err >= 0) ::dup2(err, 2);
    // Removal comes first, so a name in both lists ends up set.
    for (const auto& name : o.unsetEnv) ::unsetenv(name.c_str());
    for (const auto& [name, value] : o.env) ::setenv(name.c_str(), value.c_str(), 1);
    if (o.umask >= 0) ::umask(static_cast<mode_t>(o.umask));
    if (!workDir.empty() && ::chdir(workDir.c_str()) != 0) ::_exit(127);
    if (o.fileSizeLimit >= 0) {
      // A write past the limit then fails with EFBIG instead of killing.
      ::signal(SIGXFSZ, SIG_IGN);
      // An ignored signal stays ignored across execv. Reading the limits first keeps the hard
      // limit as it was.
      rlimit lim{};
      ::getrlimit(RLIMIT_FSIZE, &lim);
      lim.rlim_cur = static_cast<rlim_t>(o.fileSizeLimit);
      ::setrlimit(RLIMIT_FSIZE, &lim);
    }
    ::execv(argv[0], argv.data());
    ::_exit(127);
  }
  ::close(inPipe[0]);
  ::close(outPipe[1]);
  // With the child's ends closed in the parent, the game's exit can bring end of file to ReadLine.
  in_ = inPipe[1];
  out_ = outPipe[0];
}

GameProcess::~GameProcess() {
  if (in_ >= 0) ::close(in_);
  if (running()) {
    ::kill(pid_, SIGKILL);
    Wait();
  }
  if (out_ >= 0) ::close(out_);
}

bool GameProcess::Send(std::string_view line) { return SendAll({std::string(line)}); }

bool GameProcess::SendAll(const std::vector<std::string>& lines) {
  if (in_ < 0) return false;
  std::string bytes;
  for (const auto& l : lines) bytes.append(l).push_back('\n');
  const char* p = bytes.data();
  std::size_t left = bytes.size();
  // A game that died must not kill the test with SIGPIPE.
  struct sigaction ignore {}, previous {};
  ignore.sa_handler = SIG_IGN;
  ::sigaction(SIGPIPE, &ignore, &previous);
  bool ok = true;
  while (left > 0) {
    const ssize_t n = ::write(in_, p, left);
    if (n < 0) {
      if (errno == EINTR) continue;
      ok = false;
      break;
    }
    // write may take only part of the bytes: after 4096 of 10000, p moves on and 5904 remain.
    p += n;
    left -= static_cast<std::size_t>(n);
  }
  ::sigaction(SIGPIPE, &previous, nullptr);
  return ok;
}

void GameProcess::CloseInput() {
  if (in_ >= 0) ::close(in_);
  in_ = -1;
}

std::optional<std::string> GameProcess::ReadLine(std::chrono::milliseconds timeout) {
  const auto deadline = std::chrono::steady_clock::now() + timeout;
  for (;;) {
    if (const auto nl = buffer_.find('\n'); nl != std::string::npos) {
      std::string line = buffer_.substr(0, nl);
      buffer_.erase(0, nl + 1);
      return line;
    }
    // An unfinished last line stays in buffer_ and is not returned.
    if (eof_) return std::nullopt;
    const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(deadline - std::chrono::steady_clock::now());
    if (left.count() <= 0) return std::nullopt;
    pollfd p{out_, POLLIN, 0};
    const int r = ::poll(&p, 1, static_cast<int>(left.count()));
    if (r < 0 && errno == EINTR) continue;
    if (r <= 0) continue;
    char chunk[65536];
    const ssize_t n = ::read(out_, chunk, sizeof chunk);
    if (n < 0 && errno == EINTR) continue;
    if (n <= 0) {
      eof_ = true;
      continue;
    }
    buffer_.append(chunk, static_cast<std::size_t>(n));
  }
}

std::optional<nlohmann::json> GameProcess::ReadAnswer(std::chrono::milliseconds timeout) {
  auto line = ReadLine(timeout);
  if (!line) return std::nullopt;
  auto json = nlohmann::json::parse(*line, nullptr, false);
  EXPECT_FALSE(json.is_discarded()) << "an answer that is not JSON: " << *line;
  return json;
}

nlohmann::json GameProcess::Command(std::string_view line, std::chrono::milliseconds timeout) {
  if (!Send(line)) return nlohmann::json{{"ok", false}, {"error", "the game has gone"}};
  auto answer = ReadAnswer(timeout);
  if (!answer) return nlohmann::json{{"ok", false}, {"error", "no answer to: " + std::string(line)}};
  return *answer;
}

// The timeout starts anew for each line; it does not bound the whole drain.
std::vector<std::string> GameProcess::DrainLines(std::chrono::milliseconds timeout) {
  std::vector<std::string> lines;
  while (auto line = ReadLine(timeout)) lines.push_back(std::move(*line));
  return lines;
}

// Once the child is reaped its pid may belong to another process, so nothing is sent.
void GameProcess::Kill(int signal) {
  if (running()) ::kill(pid_, signal);
}

int GameProcess::Wait() {
  // waitpid can collect a child just once, so later calls return the stored status.
  if (pid_ <= 0 || reaped_) return status_;
  while (::waitpid(pid_, &status_, 0) < 0 && errno == EINTR) {
  }
  reaped_ = true;
  return status_;
}

fs::path GameBinary() {
  if (const char* env = std::getenv("SKYRAMP_BINARY_UNDER_TEST"); env != nullptr && *env != '\0') return env;
  return SKYRAMP_BINARY;
}

ScratchDir::ScratchDir() {
  std::string pattern = (fs::temp_directory_path() / "skyramp-reliability-XXXXXX").string();
  // mkdtemp fills in the X's in place, so pattern then holds the real path.
  if (::mkdtemp(pattern.data()) == nullptr) throw std::runtime_error("mkdtemp failed");
  path_ = pattern;
}

ScratchDir::~ScratchDir() {
  if (std::getenv("SKYRAMP_KEEP_TEST_DIRS") != nullptr) return;
  std::error_code ec;
  // A test may have made a folder read-only; give it back before removing.
  for (auto it = fs::recursive_directory_iterator(path_, ec); !ec && it != fs::recursive_directory_iterator();
       it.increment(ec)) {
    // Done before the iterator moves on, since that step opens the folder.
    if (it->is_directory(ec)) fs::permissions(it->path(), fs::perms::owner_all, fs::perm_options::add, ec);
  }
  fs::permissions(path_, fs::perms::owner_all, fs::perm_options::add, ec);
  fs::remove_all(path_, ec);
}

// A missing file gives an empty string, just as an empty file does.
std::string ReadWholeFile(const fs::path& path) {
  std::ifstream in(path, std::ios::binary);
  std::ostringstream ss;
  ss << in.rdbuf();
  return ss.str();
}

void WriteWholeFile(const fs::path& path, std::string_view bytes) {
  std::ofstream out(path, std::ios::binary | std::ios::trunc);
  out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
}

}  // namespace skyramp::testing
