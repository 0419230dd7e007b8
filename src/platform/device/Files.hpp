#pragma once
// The data folder and crash-safe file writes.
//
// Everything the game keeps between runs (the save, the settings, the local
// stand-ins' data) lives in one folder: the one given with --data-dir, else
// $XDG_DATA_HOME/skyramp, else ~/.local/share/skyramp. It is created on
// demand (mode 0755); files we write get mode 0644.
//
// AtomicWriteFile replaces a file so that a crash or power cut at any moment
// leaves either the old contents or the new ones, never a mix:
//   1. open <path>.tmp-<pid> in the same folder   4. rename it over <path>
//   2. write every byte                            5. fsync the folder
//   3. fsync the temporary file
// Setting SKYRAMP_CRASH_AT_SAVE_STEP=N in the environment makes the writer
// exit at once (code 86) right after step N, so tests can check each step.
#include <cstddef>
#include <filesystem>
#include <string>
#include <string_view>
#include <utility>

namespace skyramp::files {

// Outcome of a file operation; never thrown, always returned.
struct Result {
  bool ok = true;
  std::string error;  // what failed and why, for the log; empty when ok

  explicit operator bool() const { return ok; }
  static Result Ok() { return {}; }
  static Result Fail(std::string message) { return {false, std::move(message)}; }
};

enum class ReadStatus { Ok, Missing, Failed };

struct ReadResult {
  ReadStatus status = ReadStatus::Missing;
  std::string text;
  std::string error;      // set when status is Failed
  bool truncated = false; // the read stopped at maxBytes
};

// Exit code of the crash seam, so a test can tell it from a real crash.
inline constexpr int kCrashSeamExitCode = 86;

// The folder given by --data-dir; an empty path goes back to the default.
void SetDataDirOverride(std::filesystem::path dir);

// The resolved data folder. Does not create it.
std::filesystem::path DataDir();

// A file name inside the data folder.
std::filesystem::path DataPath(std::string_view fileName);

// Creates a folder and its missing parents with mode 0755.
Result MakeDirs(const std::filesystem::path& dir);

// See the header comment. Creates the parent folder when missing. On failure
// the old file is left as it was and no temporary file is left behind.
Result AtomicWriteFile(const std::filesystem::path& path, std::string_view bytes);

// Benchmarks only: skip both fsync calls (steps 3 and 5 still "happen" for
// the crash seam). On by default; never turn off in the game.
void SetSyncEnabled(bool enabled);
bool SyncEnabled();

// Reads a whole file, at most maxBytes of it.
ReadResult ReadFile(const std::filesystem::path& path, std::size_t maxBytes = 64u << 20);

// Reads up to the first '\n' (not included); a '\r' before it is dropped too,
// so a file edited on another system still reads the same.
ReadResult ReadFirstLine(const std::filesystem::path& path, std::size_t maxBytes = 64u << 20);

// Copies a damaged file to <path>.corrupt-<unix time> (or -<time>-<n> when
// that name is taken) so it can be recovered by hand; the copy is synced
// before this returns. The copy's path goes to keptAs when given.
Result KeepAside(const std::filesystem::path& path, std::filesystem::path* keptAs = nullptr);

// Same, but moves the file instead of copying it.
Result MoveAside(const std::filesystem::path& path, std::filesystem::path* keptAs = nullptr);

// Removes <path>.tmp-<pid> files left by writers that died mid-save (their
// process is gone). Files of live processes are left alone.
void RemoveStaleTempFiles(const std::filesystem::path& path);

}  // namespace skyramp::files
