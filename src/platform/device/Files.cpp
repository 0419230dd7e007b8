/*
 * Reads, replaces and sets aside files through POSIX calls, turning each failure into a returned
 * message instead of an exception. Saves go through a temporary file whose name carries the
 * process id; RemoveStaleTempFiles later parses that id to tell leftovers from saves in progress.
 * Both read functions share ReadLoop and differ only in the callback that takes each chunk. The
 * data folder override and the sync switch are process-wide state that later calls consult.
 */
#include "platform/device/Files.hpp"

#include <fcntl.h>
#include <pwd.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <charconv>
#include <csignal>
#include <cstdlib>
#include <cstring>
#include <ctime>
#include <system_error>

#include "platform/core/Log.hpp"

namespace skyramp::files {

namespace fs = std::filesystem;

namespace {

fs::path g_dataDirOverride;
bool g_syncEnabled = true;

std::string ErrnoText(int err) { return std::error_code(err, std::generic_category()).message(); }

std::string Failure(std::string_view what, const fs::path& path, int err) {
  return std::string(what) + " " + path.string() + ": " + ErrnoText(err);
}

// Test seam: exit at once after the given step of a save.
void CrashPoint(int step) {
  // The whole value has to be a number: "3" matches step 3, while "3x" is ignored. _Exit runs no
  // destructors or exit handlers, so the files stay just as the step left them.
  const char* env = std::getenv("SKYRAMP_CRASH_AT_SAVE_STEP");
  if (env == nullptr || *env == '\0') return;
  int wanted = 0;
  const char* end = env + std::strlen(env);
  auto [ptr, ec] = std::from_chars(env, end, wanted);
  if (ec == std::errc() && ptr == end && wanted == step) std::_Exit(kCrashSeamExitCode);
}

// Closes a descriptor on every way out of a scope.
class FdGuard {
 public:
  explicit FdGuard(int fd) : fd_(fd) {}
  ~FdGuard() {
    if (fd_ >= 0) ::close(fd_);
  }
  FdGuard(const FdGuard&) = delete;
  FdGuard& operator=(const FdGuard&) = delete;
  int get() const { return fd_; }
  // Closes now and reports the error close() gives (a late write failure
  // on some file systems shows up only here).
  int Close() {
    // The member is cleared before close(), so the destructor can't close the same number again
    // after the system has given it to another file.
    int fd = fd_;
    fd_ = -1;
    return ::close(fd) == 0 ? 0 : errno;
  }

 private:
  int fd_;
};

// Returns 0 or an errno value. write() may take fewer bytes than asked: if 4 of 10 go in, the
// pointer moves by 4 and the next call sends the other 6. A signal that interrupts the call just
// repeats it.
int WriteAll(int fd, std::string_view bytes) {
  const char* p = bytes.data();
  std::size_t left = bytes.size();
  while (left > 0) {
    ssize_t n = ::write(fd, p, left);
    if (n < 0) {
      if (errno == EINTR) continue;
      return errno;
    }
    p += n;
    left -= static_cast<std::size_t>(n);
  }
  return 0;
}

int FsyncRetry(int fd) {
  while (::fsync(fd) != 0) {
    if (errno != EINTR) return errno;
  }
  return 0;
}

// A rename changes the folder rather than the file, so the folder needs its own fsync for the new
// name to last through a power cut.
int SyncFolder(const fs::path& dir) {
  int fd = ::open(dir.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
  if (fd < 0) return errno;
  FdGuard guard(fd);
  return FsyncRetry(fd);
}

// A bare name such as "save.json" has an empty parent, which open() and the directory iterator
// can't use; "." stands in for it.
fs::path ParentOrCurrent(const fs::path& path) {
  fs::path dir = path.parent_path();
  return dir.empty() ? fs::path(".") : dir;
}

// Prefers HOME, then the user's entry in the password database. An empty path means neither gave
// one, and DataDir then falls back to a relative folder.
fs::path HomeDir() {
  if (const char* home = std::getenv("HOME"); home != nullptr && *home != '\0') return home;
  if (const passwd* pw = ::getpwuid(::getuid()); pw != nullptr && pw->pw_dir != nullptr) return pw->pw_dir;
  return {};
}

// <path>.corrupt-<unix time>, or with -1, -2 ... when taken.
std::string AsideStem(const fs::path& path) {
  return path.string() + ".corrupt-" + std::to_string(static_cast<long long>(std::time(nullptr)));
}

// Reads from fd until stop(chunk) says so or maxBytes are in.
template <typename Stop>
ReadResult ReadLoop(const fs::path& path, std::size_t maxBytes, Stop stop) {
  ReadResult result;
  int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC);
  if (fd < 0) {
    int err = errno;
    // ENOTDIR means a parent in the path is a plain file, so nothing can exist there; it counts as
    // missing, just like ENOENT.
    if (err == ENOENT || err == ENOTDIR) return result;  // Missing
    result.status = ReadStatus::Failed;
    result.error = Failure("cannot open", path, err);
    return result;
  }
  FdGuard guard(fd);
  char buffer[64 * 1024];
  for (;;) {
    // The limit is tested before the end of the file is noticed, so a file of exactly maxBytes is
    // marked truncated too. A caller that accepts N bytes has to ask for N + 1.
    if (result.text.size() >= maxBytes) {
      result.truncated = true;
      break;
    }
    // Never asks for more than the room left, so the text can't grow past maxBytes.
    std::size_t want = std::min(sizeof buffer, maxBytes - result.text.size());
    ssize_t n = ::read(fd, buffer, want);
    if (n < 0) {
      if (errno == EINTR) continue;
      result.status = ReadStatus::Failed;
      result.error = Failure("cannot read", path, errno);
      result.text.clear();
      return result;
    }
    if (n == 0) break;
    // The callback appends the chunk to the text itself; its return value only decides whether
    // reading goes on.
    if (stop(result.text, std::string_view(buffer, static_cast<std::size_t>(n)))) break;
  }
  result.status = ReadStatus::Ok;
  return result;
}

}  // namespace

void SetDataDirOverride(fs::path dir) { g_dataDirOverride = std::move(dir); }

fs::path DataDir() {
  if (!g_dataDirOverride.empty()) return g_dataDirOverride;
  // The base directory spec asks to ignore relative values.
  if (const char* xdg = std::getenv("XDG_DATA_HOME"); xdg != nullptr && xdg[0] == '/') {
    return fs::path(xdg) / "skyramp";
  }
  fs::path home = HomeDir();
  if (!home.empty()) return home / ".local" / "share" / "skyramp";
  log::Warn("No home folder found; keeping game data in ./skyramp-data");
  return fs::path("skyramp-data");
}

fs::path DataPath(std::string_view fileName) { return DataDir() / fs::path(fileName); }

Result MakeDirs(const fs::path& dir) {
  fs::path sofar;
  // Iterating "/a/b" yields "/", "a" and "b", so the folders "/a" and "/a/b" are tried in turn.
  // The root and the empty part left by a trailing slash are skipped. Only folders created here
  // get their mode set; existing ones keep theirs.
  for (const fs::path& part : dir) {
    sofar /= part;
    if (part == "/" || part.empty()) continue;
    if (::mkdir(sofar.c_str(), 0755) == 0) {
      ::chmod(sofar.c_str(), 0755);  // whatever the umask took away
      continue;
    }
    int err = errno;
    if (err != EEXIST) return Result::Fail(Failure("cannot create folder", sofar, err));
    struct stat st {};
    // EEXIST also comes back for a plain file of that name, hence the check. stat() follows
    // symbolic links, so a link to a folder is accepted.
    if (::stat(sofar.c_str(), &st) != 0 || !S_ISDIR(st.st_mode)) {
      return Result::Fail(Failure("cannot create folder", sofar, ENOTDIR));
    }
  }
  return Result::Ok();
}

Result AtomicWriteFile(const fs::path& path, std::string_view bytes) {
  const fs::path dir = ParentOrCurrent(path);
  if (Result made = MakeDirs(dir); !made) return made;

  // The temporary file sits beside its target because rename() is atomic only within one file
  // system. The process id keeps two running games from writing to the same temporary file.
  fs::path tmp = path;
  tmp += ".tmp-" + std::to_string(::getpid());
  int fd = ::open(tmp.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0644);
  if (fd < 0) return Result::Fail(Failure("cannot create", tmp, errno));
  FdGuard guard(fd);
  ::fchmod(fd, 0644);
  CrashPoint(1);

  auto abandon = [&](std::string message) {
    // After a failed close or rename the guard is already empty (-1), so the descriptor is closed
    // here only if an earlier step failed.
    if (guard.get() >= 0) guard.Close();
    ::unlink(tmp.c_str());
    return Result::Fail(std::move(message));
  };

  if (int err = WriteAll(fd, bytes); err != 0) return abandon(Failure("cannot write", tmp, err));
  CrashPoint(2);
  if (g_syncEnabled) {
    if (int err = FsyncRetry(fd); err != 0) return abandon(Failure("cannot sync", tmp, err));
  }
  CrashPoint(3);
  // Closing comes before the rename so that a late write error shows up while the old file is
  // still in place.
  if (int err = guard.Close(); err != 0) return abandon(Failure("cannot close", tmp, err));

  if (::rename(tmp.c_str(), path.c_str()) != 0) {
    return abandon(Failure("cannot replace " + path.string() + " with", tmp, errno));
  }
  CrashPoint(4);
  if (g_syncEnabled) {
    // The new contents are in place; a failure here only weakens the
    // guarantee across a power cut, so it is worth a warning, not a failure.
    if (int err = SyncFolder(dir); err != 0) {
      log::Warn("Saved {} but could not sync its folder: {}", path.string(), ErrnoText(err));
    }
  }
  CrashPoint(5);
  return Result::Ok();
}

void SetSyncEnabled(bool enabled) { g_syncEnabled = enabled; }
bool SyncEnabled() { return g_syncEnabled; }

ReadResult ReadFile(const fs::path& path, std::size_t maxBytes) {
  return ReadLoop(path, maxBytes, [](std::string& text, std::string_view chunk) {
    text.append(chunk);
    return false;
  });
}

ReadResult ReadFirstLine(const fs::path& path, std::size_t maxBytes) {
  bool sawNewline = false;
  ReadResult result = ReadLoop(path, maxBytes, [&](std::string& text, std::string_view chunk) {
    std::size_t nl = chunk.find('\n');
    // Without a newline, nl is npos and substr takes the whole chunk, so a line longer than the
    // buffer is joined from several reads. "v1\r\nrest" leaves "v1\r" here, and the '\r' is
    // dropped after the loop.
    text.append(chunk.substr(0, nl));
    sawNewline = nl != std::string_view::npos;
    return sawNewline;
  });
  if (sawNewline) result.truncated = false;
  if (!result.text.empty() && result.text.back() == '\r') result.text.pop_back();
  return result;
}

Result KeepAside(const fs::path& path, fs::path* keptAs) {
  int in = ::open(path.c_str(), O_RDONLY | O_CLOEXEC);
  if (in < 0) return Result::Fail(Failure("cannot open", path, errno));
  FdGuard inGuard(in);

  const std::string stem = AsideStem(path);
  // Tries the plain name, then the suffixes -1 to -99. Only a taken name leads to another pass;
  // once a target is open, this pass returns, so the source is read from its start just once.
  for (int attempt = 0; attempt < 100; ++attempt) {
    fs::path target = attempt == 0 ? fs::path(stem) : fs::path(stem + "-" + std::to_string(attempt));
    // O_EXCL makes the system refuse an existing name in the same step that creates the file, so
    // an earlier copy can't be overwritten.
    int out = ::open(target.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0644);
    if (out < 0) {
      if (errno == EEXIST) continue;
      return Result::Fail(Failure("cannot create", target, errno));
    }
    FdGuard outGuard(out);
    // Removes the partial copy, so a file under the .corrupt name isn't left holding only part of
    // the data.
    auto fail = [&](std::string message) {
      outGuard.Close();
      ::unlink(target.c_str());
      return Result::Fail(std::move(message));
    };
    char buffer[64 * 1024];
    for (;;) {
      ssize_t n = ::read(in, buffer, sizeof buffer);
      if (n < 0) {
        if (errno == EINTR) continue;
        return fail(Failure("cannot read", path, errno));
      }
      if (n == 0) break;
      if (int err = WriteAll(out, std::string_view(buffer, static_cast<std::size_t>(n))); err != 0) {
        return fail(Failure("cannot write", target, err));
      }
    }
    if (g_syncEnabled) {
      if (int err = FsyncRetry(out); err != 0) return fail(Failure("cannot sync", target, err));
    }
    if (int err = outGuard.Close(); err != 0) return fail(Failure("cannot close", target, err));
    if (g_syncEnabled) SyncFolder(ParentOrCurrent(path));
    if (keptAs != nullptr) *keptAs = target;
    return Result::Ok();
  }
  return Result::Fail("no free name to keep " + path.string() + " aside");
}

Result MoveAside(const fs::path& path, fs::path* keptAs) {
  const std::string stem = AsideStem(path);
  for (int attempt = 0; attempt < 100; ++attempt) {
    fs::path target = attempt == 0 ? fs::path(stem) : fs::path(stem + "-" + std::to_string(attempt));
    std::error_code ec;
    if (fs::exists(target, ec)) continue;  // never replace an older copy
    // Both names are in the same folder, so the rename moves no data, and afterwards nothing
    // remains at path.
    if (::rename(path.c_str(), target.c_str()) != 0) {
      return Result::Fail(Failure("cannot move aside", path, errno));
    }
    if (g_syncEnabled) SyncFolder(ParentOrCurrent(path));
    if (keptAs != nullptr) *keptAs = target;
    return Result::Ok();
  }
  return Result::Fail("no free name to move " + path.string() + " aside");
}

void RemoveStaleTempFiles(const fs::path& path) {
  const fs::path dir = ParentOrCurrent(path);
  const std::string prefix = path.filename().string() + ".tmp-";
  std::error_code ec;
  // The error_code forms keep a missing or unreadable folder from throwing; the loop then simply
  // ends.
  for (fs::directory_iterator it(dir, ec), end; !ec && it != end; it.increment(ec)) {
    const std::string name = it->path().filename().string();
    if (name.size() <= prefix.size() || name.compare(0, prefix.size(), prefix) != 0) continue;
    const char* first = name.data() + prefix.size();
    const char* last = name.data() + name.size();
    pid_t pid = 0;
    auto [ptr, perr] = std::from_chars(first, last, pid);
    // For "save.json", the name "save.json.tmp-123" gives 123, while "save.json.tmp-12a" is left
    // alone. Zero and negative ids are refused because kill() takes them to mean process groups.
    if (perr != std::errc() || ptr != last || pid <= 0) continue;
    if (pid == ::getpid()) continue;
    // Signal 0 delivers nothing and only tests whether the process exists. EPERM means it is alive
    // under another user, so ESRCH alone allows the removal.
    if (::kill(pid, 0) == 0 || errno != ESRCH) continue;  // still running, or not ours to judge
    std::error_code rmErr;
    if (fs::remove(it->path(), rmErr)) log::Debug("Removed unfinished save {}", it->path().string());
  }
}

}  // namespace skyramp::files
