/*
 * Exercises the file helpers on a real file system: where the data folder is, atomic replacement,
 * clean-up of temporary files, bounded reads and setting damaged files aside. Nearly every test
 * works in its own TempDataDir and compares raw bytes before and after a call. The write tests
 * rest on one scheme: new contents go to a sibling named after the target plus ".tmp-" and the
 * process id, which is then renamed over the target. So a failure or a crash leaves one complete
 * version, and a leftover can be traced to the process that wrote it.
 */
#include "platform/device/Files.hpp"

#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cstdlib>
#include <optional>

#include "platform_device/TempDataDir.hpp"

namespace skyramp {
namespace {

namespace fs = std::filesystem;
using testing::FilesStartingWith;
using testing::ReadBytes;
using testing::TempDataDir;
using testing::WriteBytes;

// Sets or clears an environment variable for one scope.
class ScopedEnv {
 public:
  // Passing nullopt removes the variable, while an empty string sets it to empty; the two are
  // separate cases below. The old value is copied into a string first, because setenv may
  // invalidate the pointer getenv returned.
  ScopedEnv(const char* name, std::optional<std::string> value) : name_(name) {
    if (const char* old = std::getenv(name)) old_ = old;
    if (value) ::setenv(name, value->c_str(), 1);
    else ::unsetenv(name);
  }
  ~ScopedEnv() {
    if (old_) ::setenv(name_, old_->c_str(), 1);
    else ::unsetenv(name_);
  }

 private:
  // Only the pointer is kept, so the name must outlive the object. The callers pass string
  // literals.
  const char* name_;
  std::optional<std::string> old_;
};

unsigned Mode(const fs::path& p) {
  // Zeroed first, so a path that cannot be examined yields mode 0 and fails the comparison.
  struct stat st {};
  ::stat(p.c_str(), &st);
  return st.st_mode & 07777;
}

TEST(DataDir, ResolvesOverrideThenXdgThenHome) {
  struct Case {
    const char* name;
    std::string override;
    std::optional<std::string> xdg;
    std::string expected;
  };
  const Case cases[] = {
      {"--data-dir wins over everything", "/custom/dir", "/xdg", "/custom/dir"},
      {"XDG_DATA_HOME when absolute", "", "/xdg", "/xdg/skyramp"},
      {"relative XDG_DATA_HOME is ignored", "", "relative/xdg", "/home/player/.local/share/skyramp"},
      {"empty XDG_DATA_HOME is ignored", "", "", "/home/player/.local/share/skyramp"},
      {"no XDG_DATA_HOME", "", std::nullopt, "/home/player/.local/share/skyramp"},
  };
  // Pinned so that the expected paths do not depend on who runs the test. Each case then sets its
  // own XDG_DATA_HOME, restored at the end of the loop body.
  ScopedEnv home("HOME", "/home/player");
  for (const Case& c : cases) {
    ScopedEnv xdg("XDG_DATA_HOME", c.xdg);
    files::SetDataDirOverride(c.override);
    EXPECT_EQ(files::DataDir(), fs::path(c.expected)) << c.name;
  }
  // The override is state of the whole process and would otherwise leak into later tests.
  files::SetDataDirOverride({});
}

TEST(AtomicWriteFile, CreatesMissingFoldersAndWritesExactBytes) {
  TempDataDir dir;
  const fs::path target = dir / "a/b/save.bin";
  // The length is given because the text holds a zero byte: 9 bytes up to the line break, 1 zero,
  // 6 for "binary" and 1 for 0xff make 17.
  const std::string bytes("line one\n\0binary\xff", 17);

  files::Result r = files::AtomicWriteFile(target, bytes);

  ASSERT_TRUE(r.ok) << r.error;
  EXPECT_EQ(ReadBytes(target), bytes);
  EXPECT_EQ(Mode(dir / "a"), 0755u);
  EXPECT_EQ(Mode(dir / "a/b"), 0755u);
  EXPECT_EQ(Mode(target), 0644u);
  EXPECT_TRUE(FilesStartingWith(dir / "a/b", "save.bin.tmp-").empty()) << "no temporary file is left behind";
}

TEST(AtomicWriteFile, ReplacesAnExistingFileWithANewOne) {
  TempDataDir dir;
  const fs::path target = dir / "save.bin";
  WriteBytes(target, "old contents that are longer than the new ones");
  struct stat before {};
  ::stat(target.c_str(), &before);

  ASSERT_TRUE(files::AtomicWriteFile(target, "new").ok);

  struct stat after {};
  ::stat(target.c_str(), &after);
  EXPECT_EQ(ReadBytes(target), "new");
  // Rewriting in place would keep the inode number. With a rename, the new file exists beside the
  // old one for a moment, so the two numbers cannot be equal.
  EXPECT_NE(before.st_ino, after.st_ino) << "the file is replaced by rename, not rewritten in place";
}

TEST(AtomicWriteFile, FailureReturnsAnErrorAndKeepsTheOldFile) {
  TempDataDir dir;
  const fs::path target = dir / "save.bin";
  WriteBytes(target, "old");
  // A folder where the temporary file should go makes the open fail.
  fs::path tmp = target;
  // Must match the name AtomicWriteFile builds for this process. If that scheme changes, the
  // folder no longer blocks anything and the write succeeds.
  tmp += ".tmp-" + std::to_string(::getpid());
  fs::create_directory(tmp);

  files::Result r = files::AtomicWriteFile(target, "new");

  EXPECT_FALSE(r.ok);
  EXPECT_NE(r.error.find(tmp.string()), std::string::npos) << r.error;
  EXPECT_EQ(ReadBytes(target), "old");
}

TEST(AtomicWriteFile, FailsCleanlyWhenTheFolderCannotBeCreated) {
  TempDataDir dir;
  WriteBytes(dir / "plainfile", "x");

  // A regular file cannot have children, so creating "sub" below it has to fail.
  files::Result r = files::AtomicWriteFile(dir / "plainfile/sub/save.bin", "new");

  EXPECT_FALSE(r.ok);
  EXPECT_NE(r.error.find("plainfile"), std::string::npos) << r.error;
}

TEST(AtomicWriteFile, FailsWhenTheTargetIsAFolderAndLeavesNoTemporaryFile) {
  TempDataDir dir;
  // A regular file cannot be renamed over a folder, so this failure can come after the temporary
  // file was written, and that file has to be removed too.
  fs::create_directories(dir / "save.bin/inside");

  files::Result r = files::AtomicWriteFile(dir / "save.bin", "new");

  EXPECT_FALSE(r.ok);
  EXPECT_TRUE(fs::is_directory(dir / "save.bin/inside"));
  EXPECT_TRUE(FilesStartingWith(dir.path(), "save.bin.tmp-").empty());
}

// A crash after each step leaves either the complete old file or the
// complete new one. Forking death tests: the child must share this test's folder.
TEST(AtomicWriteFileDeathTest, CrashAtEveryStepLeavesOldOrNewFile) {
  struct Case {
    int step;
    const char* expected;
  };
  // The new contents become visible between steps 3 and 4; a crash up to step 3 leaves the old
  // file.
  const Case cases[] = {{1, "old"}, {2, "old"}, {3, "old"}, {4, "new contents"}, {5, "new contents"}};
  for (const Case& c : cases) {
    TempDataDir dir;
    const fs::path target = dir / "save.bin";
    WriteBytes(target, "old");
    // The block runs in a forked child, so the variable it sets never reaches the parent. If the
    // crash step does not fire, the child ends with 0 in place of the expected code and the test
    // fails. _Exit runs no destructors, so the child does not delete the folder the parent reads
    // next.
    EXPECT_EXIT(
        {
          ::setenv("SKYRAMP_CRASH_AT_SAVE_STEP", std::to_string(c.step).c_str(), 1);
          files::AtomicWriteFile(target, "new contents");
          std::_Exit(0);
        },
        ::testing::ExitedWithCode(files::kCrashSeamExitCode), "")
        << "step " << c.step;
    EXPECT_EQ(ReadBytes(target), c.expected) << "crash after step " << c.step;

    // A temporary file left by the dead writer is cleaned up later.
    files::RemoveStaleTempFiles(target);
    // The child has exited, so the process id in its temporary file's name no longer belongs to a
    // live writer.
    EXPECT_TRUE(FilesStartingWith(dir.path(), "save.bin.tmp-").empty()) << "step " << c.step;
  }
}

TEST(RemoveStaleTempFiles, KeepsFilesOfLiveProcessesAndUnrelatedNames) {
  TempDataDir dir;
  const fs::path target = dir / "save.bin";
  const std::string mine = "save.bin.tmp-" + std::to_string(::getpid());
  const std::string parent = "save.bin.tmp-" + std::to_string(::getppid());
  // Four reasons to keep a file: this process is alive, so is its parent, "notapid" names no
  // process, and "other" is not the target's base name.
  for (const std::string& name : {mine, parent, std::string("save.bin.tmp-notapid"), std::string("other.tmp-1")}) {
    WriteBytes(dir / name, "x");
  }

  files::RemoveStaleTempFiles(target);

  EXPECT_TRUE(fs::exists(dir / mine));
  EXPECT_TRUE(fs::exists(dir / parent));
  EXPECT_TRUE(fs::exists(dir / "save.bin.tmp-notapid"));
  EXPECT_TRUE(fs::exists(dir / "other.tmp-1"));
}

TEST(ReadFirstLine, ReturnsTextBeforeTheFirstLineBreak) {
  struct Case {
    std::string contents;
    std::string expected;
  };
  const std::string longLine(100'000, 'x');  // longer than one read chunk
  // A carriage return before the line break is dropped, a zero byte inside the line is kept, and
  // an empty file is Ok with empty text, not Missing. The zero-byte case passes lengths of 11 with
  // the line break and 10 without, since a plain literal would end at the zero.
  const Case cases[] = {
      {"first\nsecond\n", "first"},
      {"first\r\nsecond", "first"},
      {"no newline at all", "no newline at all"},
      {"\nsecond", ""},
      {"", ""},
      {longLine + "\nrest", longLine},
      {std::string("nul\0inside\n", 11), std::string("nul\0inside", 10)},
  };
  TempDataDir dir;
  for (const Case& c : cases) {
    WriteBytes(dir / "f", c.contents);
    files::ReadResult r = files::ReadFirstLine(dir / "f");
    EXPECT_EQ(r.status, files::ReadStatus::Ok);
    EXPECT_EQ(r.text, c.expected);
    EXPECT_FALSE(r.truncated);
  }
}

TEST(ReadFirstLine, ReportsMissingFilesAndStopsAtTheLimit) {
  TempDataDir dir;
  EXPECT_EQ(files::ReadFirstLine(dir / "absent").status, files::ReadStatus::Missing);
  EXPECT_EQ(files::ReadFile(dir / "absent").status, files::ReadStatus::Missing);
  EXPECT_EQ(files::ReadFirstLine(dir.path()).status, files::ReadStatus::Failed) << "a folder is not a file";

  WriteBytes(dir / "big", std::string(1000, 'y'));
  // The file has no line break, so the read ends at the limit with 100 of 1000 bytes and says so
  // in truncated. The 100,000-character line above fits within the default limit.
  files::ReadResult r = files::ReadFirstLine(dir / "big", 100);
  EXPECT_EQ(r.text.size(), 100u);
  EXPECT_TRUE(r.truncated);
}

TEST(KeepAside, CopiesTheFileUnderAFreshNameEachTime) {
  TempDataDir dir;
  const fs::path target = dir / "a.bin";
  WriteBytes(target, "damaged\x01 contents");

  fs::path first, second;
  ASSERT_TRUE(files::KeepAside(target, &first).ok);
  // Called straight after the first copy, so a time stamp alone may not tell the two names apart.
  ASSERT_TRUE(files::KeepAside(target, &second).ok);

  EXPECT_NE(first, second) << "a second copy in the same second must not replace the first";
  EXPECT_TRUE(first.filename().string().starts_with("a.bin.corrupt-"));
  EXPECT_EQ(ReadBytes(first), "damaged\x01 contents");
  EXPECT_EQ(ReadBytes(second), "damaged\x01 contents");
  EXPECT_EQ(ReadBytes(target), "damaged\x01 contents") << "the original stays where it was";
}

TEST(MoveAside, MovesTheFileAway) {
  TempDataDir dir;
  const fs::path target = dir / "settings.json";
  WriteBytes(target, "{broken");

  fs::path keptAs;
  ASSERT_TRUE(files::MoveAside(target, &keptAs).ok);

  EXPECT_FALSE(fs::exists(target));
  EXPECT_EQ(ReadBytes(keptAs), "{broken");
  // The output path is optional. With the source gone, the call reports failure and not a silent
  // success.
  EXPECT_FALSE(files::MoveAside(target).ok) << "nothing left to move";
}

}  // namespace
}  // namespace skyramp
