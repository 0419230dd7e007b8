/*
 * Tests PreferenceStore at two levels. The first group passes lines and tables straight to
 * ParseLine and SerializeLine and checks escaping, number formats, and which damaged entries are
 * dropped with which message. The second group works on a.bin in a temporary folder: reads take
 * values from the file and may add defaults to the table, writes change the table, and Flush
 * replaces the file. The store is static, so the fixture resets it around each test, and Restart
 * drops the table so that later reads come from disk. Copies of damaged files, failed writes and
 * crashes during a flush are covered there too.
 */
#include "state/PreferenceStore.hpp"

#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <bit>
#include <cmath>
#include <locale>
#include <random>

#include "platform_device/TempDataDir.hpp"

namespace skyramp {
namespace {

namespace fs = std::filesystem;
using testing::FilesStartingWith;
using testing::ReadBytes;
using testing::TempDataDir;
using testing::WriteBytes;

// ---- the line form, without files ------------------------------------------------

PreferenceTable RoundTrip(const PreferenceTable& table) {
  PreferenceParseResult parsed = PreferenceStore::ParseLine(PreferenceStore::SerializeLine(table));
  // The streamed message is evaluated only when the check fails, so front() is not called on an
  // empty list.
  EXPECT_TRUE(parsed.issues.empty()) << parsed.issues.front().message;
  return parsed.table;
}

TEST(PreferenceLine, EscapesSeparatorCharactersAndReadsThemBack) {
  struct Case {
    std::string text;
    std::string written;  // the escaped form in the file
  };
  // A backslash is put before each ':' and ';' and nowhere else, so a lone backslash stays single.
  // Reading drops only a backslash directly before one of those two: \: in the text is written as
  // \\: and loses one backslash on the way back.
  const Case cases[] = {
      {"a:b;c", "a\\:b\\;c"},
      {"", ""},
      {"back\\slash", "back\\slash"},
      {"\\:", "\\\\:"},   // a backslash already before a colon
      {"\\;", "\\\\;"},
      {" : ", " \\: "},   // the field separator itself
      {" ; ", " \\; "},   // the entry separator itself
      {"ends with \\", "ends with \\"},
      {"  spaces  ", "  spaces  "},
      {"Grüße ✓", "Grüße ✓"},
  };
  for (const Case& c : cases) {
    // The text also serves as the key, so escaping is checked in both places. Empty text needs the
    // key "k" because entries with an empty key are dropped.
    PreferenceTable table{{c.text.empty() ? "k" : c.text, c.text}};
    const std::string line = PreferenceStore::SerializeLine(table);
    const std::string key = c.text.empty() ? "k" : c.written;
    EXPECT_EQ(line, key + " : " + c.written + " : System.String") << "text: " << c.text;
    EXPECT_EQ(RoundTrip(table), table) << "text: " << c.text;
  }
}

TEST(PreferenceLine, ReadsTheDocumentedExample) {
  PreferenceParseResult parsed = PreferenceStore::ParseLine(
      "Coins : 2500 : System.Int32 ; MUSIC : 0.6 : System.Single ; isSound : True : System.Boolean");
  EXPECT_TRUE(parsed.issues.empty());
  EXPECT_EQ(parsed.table, (PreferenceTable{{"Coins", 2500}, {"MUSIC", 0.6f}, {"isSound", true}}));
}

TEST(PreferenceLine, WritesEachTypeWithItsTagAndSortsByKey) {
  PreferenceTable table{{"b", -1942}, {"a", 0.6f}, {"d", false}, {"c", std::string("x")}};
  EXPECT_EQ(PreferenceStore::SerializeLine(table),
            "a : 0.6 : System.Single ; b : -1942 : System.Int32 ; c : x : System.String ; d : False : System.Boolean");
  EXPECT_EQ(PreferenceStore::SerializeLine({}), "");
}

TEST(PreferenceLine, FloatsAreWrittenShortWithADotAndReadBackExactly) {
  struct Case {
    float value;
    const char* text;
  };
  const Case cases[] = {{0.6f, "0.6"},     {4267.3f, "4267.3"}, {-36.0f, "-36"}, {-1942.0f, "-1942"},
                        {25000.0f, "25000"}, {0.0f, "0"},        {-0.0f, "-0"},  {0.45f, "0.45"}};
  for (const Case& c : cases) {
    EXPECT_EQ(PreferenceStore::SerializeLine({{"f", c.value}}), std::string("f : ") + c.text + " : System.Single");
  }

  // Any finite float, including the tiny and the huge, comes back bit for bit.
  std::mt19937 rng(1234);
  // The fixed seed makes a failure repeatable. Random bit patterns reach very small and very large
  // values of both signs; NaN and infinity are skipped because the parser rejects them.
  for (int i = 0; i < 20000; ++i) {
    const float f = std::bit_cast<float>(static_cast<uint32_t>(rng()));
    if (!std::isfinite(f)) continue;
    const PreferenceTable back = RoundTrip({{"f", f}});
    // Bits are compared because == treats 0.0 and -0.0 as equal.
    ASSERT_EQ(std::bit_cast<uint32_t>(std::get<float>(back.at("f"))), std::bit_cast<uint32_t>(f)) << f;
  }
}

// Numbers must not follow the process's locale, or a save would not read
// back after the player changes the language of the device.
TEST(PreferenceLine, NumbersIgnoreAGlobalLocaleWithADecimalComma) {
  // The grouping "\3" means groups of three digits, so a writer that followed this locale would
  // give 4.267,3 and 25.000.
  struct Comma : std::numpunct<char> {
    char do_decimal_point() const override { return ','; }
    char do_thousands_sep() const override { return '.'; }
    std::string do_grouping() const override { return "\3"; }
  };
  // The locale takes ownership of the facet and deletes it, so this new needs no matching delete.
  const std::locale previous = std::locale::global(std::locale(std::locale::classic(), new Comma));
  const std::string line = PreferenceStore::SerializeLine({{"f", 4267.3f}, {"i", 25000}});
  // Restored before the check, so the changed locale does not reach later code in the process.
  std::locale::global(previous);
  EXPECT_EQ(line, "f : 4267.3 : System.Single ; i : 25000 : System.Int32");
}

// One damaged line with the entries that must survive it. The line is a std::string because one
// case contains nul bytes, at which a C string would end.
struct DamageCase {
  const char* name;
  std::string line;
  PreferenceTable expected;
  const char* issue;  // part of the first issue's text; nullptr when none is expected
};

TEST(PreferenceLine, DamagedEntriesAreSkippedAndTheRestIsKept) {
  // 2147483648 is one above the int32_t maximum, and 1e39 exceeds the largest float, about 3.4e38.
  // An entry with an empty key is skipped without an issue. A repeated key replaces the earlier
  // value only when the later entry is valid. The nul-byte case passes its length, 11, because the
  // string would otherwise stop before its first byte.
  const DamageCase cases[] = {
      {"empty line", "", {}, nullptr},
      {"only separators", " ;  ; ", {}, nullptr},
      {"empty key", " : 5 : System.Int32 ; Coins : 1 : System.Int32", {{"Coins", 1}}, nullptr},
      {"one part", "garbage", {}, "1 parts instead of 3"},
      {"two parts", "Coins : 5", {}, "2 parts instead of 3"},
      {"unknown tag", "Coins : 5 : System.Double", {}, "Unsupported type: System.Double"},
      {"tag with stray space", "Coins : 5 : System.Int32 ", {}, "Unsupported type: System.Int32 "},
      {"int not a number", "Coins : five : System.Int32", {}, "not a valid System.Int32"},
      {"int out of range", "Coins : 2147483648 : System.Int32", {}, "not a valid System.Int32"},
      {"int with junk", "Coins : 12ab : System.Int32", {}, "not a valid System.Int32"},
      {"empty int", "Coins :  : System.Int32", {}, "not a valid System.Int32"},
      {"float nan", "MUSIC : nan : System.Single", {}, "not a valid System.Single"},
      {"float infinite", "MUSIC : 1e39 : System.Single", {}, "not a valid System.Single"},
      {"float grouped", "MUSIC : 1,000.5 : System.Single", {}, "not a valid System.Single"},
      {"bool word", "isSound : yes : System.Boolean", {}, "not a valid System.Boolean"},
      {"four parts use the first three", "Coins : 1 : System.Int32 : extra", {{"Coins", 1}}, "has 4 parts"},
      {"duplicate key, last wins", "Coins : 1 : System.Int32 ; Coins : 2 : System.Int32", {{"Coins", 2}},
       "occurs more than once"},
      {"duplicate key, bad second keeps first", "Coins : 1 : System.Int32 ; Coins : x : System.Int32",
       {{"Coins", 1}}, "not a valid"},
      {"good entries around garbage", "Coins : 7 : System.Int32 ; \x01\x02\xff ; Score : 9 : System.Int32",
       {{"Coins", 7}, {"Score", 9}}, "1 parts instead of 3"},
      {"cut off in the middle", "Coins : 7 : System.Int32 ; Score : 9 : System.In", {{"Coins", 7}},
       "Unsupported type: System.In"},
      {"binary with nul bytes", std::string("\0\0 : \0 : \xfe\xff", 11), {}, "Unsupported type"},
  };
  for (const DamageCase& c : cases) {
    PreferenceParseResult parsed = PreferenceStore::ParseLine(c.line);
    EXPECT_EQ(parsed.table, c.expected) << c.name;
    if (c.issue == nullptr) {
      EXPECT_TRUE(parsed.issues.empty()) << c.name << ": " << parsed.issues.front().message;
    } else {
      // ASSERT leaves the test here, since calling front() on an empty list below would be
      // undefined.
      ASSERT_FALSE(parsed.issues.empty()) << c.name;
      EXPECT_NE(parsed.issues.front().message.find(c.issue), std::string::npos)
          << c.name << ": " << parsed.issues.front().message;
    }
  }
}

TEST(PreferenceLine, AnUnknownTypeIsLoggedAsAnErrorWithTheSpecText) {
  PreferenceParseResult parsed = PreferenceStore::ParseLine("Coins : 5 : System.Int64");
  ASSERT_FALSE(parsed.issues.empty());
  EXPECT_EQ(parsed.issues[0].level, PreferenceIssue::Level::Error);
  EXPECT_EQ(parsed.issues[0].message, "Unsupported type: System.Int64");
}

TEST(PreferenceLine, LenientForms) {
  struct Case {
    std::string line;
    PreferenceValue expected;
  };
  // A single comma is read as the decimal point, while 1,000.5 with both a comma and a dot is
  // rejected in the damage cases. -2147483648 is the smallest int32_t and must pass the range
  // check.
  const Case cases[] = {
      {"v : 0,6 : System.Single", 0.6f},   // written where "," is the separator
      {"v : +5 : System.Int32", 5},
      {"v : -2147483648 : System.Int32", INT32_MIN},
      {"v : TRUE : System.Boolean", true},
      {"v : false : System.Boolean", false},
      {"v : 1e+08 : System.Single", 1e8f},
  };
  for (const Case& c : cases) {
    PreferenceParseResult parsed = PreferenceStore::ParseLine(c.line);
    EXPECT_TRUE(parsed.issues.empty()) << c.line;
    EXPECT_EQ(parsed.table["v"], c.expected) << c.line;
  }
}

// ---- the store with its file -------------------------------------------------------

class PreferenceStoreTest : public ::testing::Test {
 protected:
  PreferenceStoreTest() { PreferenceStore::ResetForTests(); }
  ~PreferenceStoreTest() override { PreferenceStore::ResetForTests(); }

  fs::path SaveFile() const { return dir_ / "a.bin"; }
  void WriteSave(std::string_view bytes) const { WriteBytes(SaveFile(), bytes); }
  // The table as the file on disk holds it.
  PreferenceTable OnDisk() const {
    std::string text = ReadBytes(SaveFile());
    EXPECT_TRUE(text.ends_with("\n")) << "the line ends with a newline";
    // ParseLine is given the line without its newline. The condition is needed because pop_back is
    // undefined on an empty string.
    if (!text.empty()) text.pop_back();
    PreferenceParseResult parsed = PreferenceStore::ParseLine(text);
    EXPECT_TRUE(parsed.issues.empty());
    return parsed.table;
  }
  // Drops the table and any unflushed change but leaves the file, as ending the process would.
  static void Restart() { PreferenceStore::ResetForTests(); }
  std::vector<fs::path> KeptAside() const { return FilesStartingWith(dir_.path(), "a.bin.corrupt-"); }
  // Tells files apart by identity rather than content: a flush that replaces the file gives a new
  // number even when the bytes are the same. st starts zeroed, so a failed stat yields 0.
  ino_t Inode() const {
    struct stat st {};
    ::stat(SaveFile().c_str(), &st);
    return st.st_ino;
  }

  TempDataDir dir_;
};

TEST_F(PreferenceStoreTest, AMissingKeyReadTwiceGivesTheDefaultAndIsAddedOnce) {
  EXPECT_EQ(PreferenceStore::ReadInt("Coins", 25), 25);
  EXPECT_TRUE(PreferenceStore::Contains("Coins"));
  EXPECT_EQ(PreferenceStore::ReadInt("Coins", 99), 25) << "the second read finds the entry the first one added";
  EXPECT_EQ(PreferenceStore::ReadText("LastDateAd1", ""), "");

  PreferenceStore::Flush();

  EXPECT_EQ(OnDisk(), (PreferenceTable{{"Coins", 25}, {"LastDateAd1", std::string()}}));
  EXPECT_EQ(ReadBytes(SaveFile()), "Coins : 25 : System.Int32 ; LastDateAd1 :  : System.String\n");
}

TEST_F(PreferenceStoreTest, ValuesOfEveryTypeSurviveAFlushAndRestart) {
  PreferenceStore::WriteInt("i", -1942);
  PreferenceStore::WriteFloat("f1", 0.6f);
  PreferenceStore::WriteFloat("f2", 4267.3f);
  PreferenceStore::WriteFloat("f3", -1942.0f);
  PreferenceStore::WriteBool("b", false);
  PreferenceStore::WriteText("t", "a:b;c");
  PreferenceStore::Flush();
  ASSERT_TRUE(PreferenceStore::LastFlushOk());

  Restart();

  // The fallbacks differ from the saved values, so a lost entry cannot pass unnoticed.
  EXPECT_EQ(PreferenceStore::ReadInt("i", 0), -1942);
  EXPECT_EQ(PreferenceStore::ReadFloat("f1", 0), 0.6f);
  EXPECT_EQ(PreferenceStore::ReadFloat("f2", 0), 4267.3f);
  EXPECT_EQ(PreferenceStore::ReadFloat("f3", 0), -1942.0f);
  EXPECT_EQ(PreferenceStore::ReadBool("b", true), false);
  EXPECT_EQ(PreferenceStore::ReadText("t", ""), "a:b;c");
  EXPECT_TRUE(KeptAside().empty()) << "our own file is not damaged";
}

TEST_F(PreferenceStoreTest, OnlyTheFirstLineIsRead) {
  WriteSave("Coins : 5 : System.Int32\nScore : 9 : System.Int32\n");
  EXPECT_EQ(PreferenceStore::ReadInt("Coins", 0), 5);
  EXPECT_EQ(PreferenceStore::ReadInt("Score", -1), -1);
}

TEST_F(PreferenceStoreTest, AByteOrderMarkAndWindowsLineEndAreTolerated) {
  // The literal is split because C is a hex digit and would become part of \xBF. The mark stands
  // before the first key and the carriage return after the last tag, so Coins fails if the one is
  // kept and isSound if the other is.
  WriteSave("\xEF\xBB\xBF" "Coins : 5 : System.Int32 ; isSound : False : System.Boolean\r\n");
  EXPECT_EQ(PreferenceStore::ReadInt("Coins", 0), 5);
  EXPECT_EQ(PreferenceStore::ReadBool("isSound", true), false);
  // A write makes the flush replace the file, which is the moment a file judged damaged would be
  // copied aside.
  PreferenceStore::WriteInt("Coins", 6);
  PreferenceStore::Flush();
  EXPECT_TRUE(KeptAside().empty());
}

TEST_F(PreferenceStoreTest, FlushWithoutAnyChangeLeavesTheFileUntouched) {
  PreferenceStore::Flush();
  EXPECT_FALSE(fs::exists(SaveFile())) << "nothing to save, nothing created";

  Restart();
  const std::string original = "Coins : 5 : System.Int32\n";
  WriteSave(original);
  const ino_t before = Inode();
  EXPECT_EQ(PreferenceStore::ReadInt("Coins", 0), 5);  // a read of a present key is no change
  PreferenceStore::Flush();
  EXPECT_EQ(Inode(), before);
  EXPECT_EQ(ReadBytes(SaveFile()), original);

  EXPECT_EQ(PreferenceStore::ReadInt("Score", 3), 3);  // a default-adding read is a change
  PreferenceStore::Flush();
  EXPECT_NE(Inode(), before);
  EXPECT_EQ(OnDisk(), (PreferenceTable{{"Coins", 5}, {"Score", 3}}));

  // Once changed, every flush rewrites the file.
  const ino_t second = Inode();
  PreferenceStore::Flush();
  // Each new file is compared with the one just before it, which still exists while its
  // replacement is written. The number of an older, deleted file may be used again.
  EXPECT_NE(Inode(), second);
}

TEST_F(PreferenceStoreTest, AReadOfAnotherTypeGivesTheDefaultAndReplacesTheEntry) {
  WriteSave("Coins : True : System.Boolean ; MUSIC : 7 : System.Int32 ; Score : 12 : System.Int32\n");

  EXPECT_EQ(PreferenceStore::ReadInt("Coins", 3), 3);
  EXPECT_EQ(PreferenceStore::ReadFloat("MUSIC", 0.6f), 0.6f);
  EXPECT_EQ(PreferenceStore::ReadText("Score", "x"), "12") << "ReadText takes any type";
  // ReadText returned the number as text without replacing the entry, so it is still an int32_t.
  EXPECT_EQ(PreferenceStore::ReadInt("Score", 0), 12);
  PreferenceStore::Flush();

  EXPECT_EQ(OnDisk(), (PreferenceTable{{"Coins", 3}, {"MUSIC", 0.6f}, {"Score", 12}}));
  ASSERT_EQ(KeptAside().size(), 1u) << "the file with the wrong types is kept for recovery";
}

TEST_F(PreferenceStoreTest, ADamagedFileIsKeptAsideOnceBeforeItIsReplaced) {
  // Score has a valid tag but no number, and junk has one part instead of three, so only Coins is
  // taken from the file.
  const std::string damaged = "Coins : 250 : System.Int32 ; Score : lots : System.Int32 ; junk\n";
  WriteSave(damaged);

  EXPECT_EQ(PreferenceStore::ReadInt("Coins", 0), 250);
  EXPECT_EQ(PreferenceStore::ReadInt("Score", 40), 40) << "the damaged entry keeps its default";
  EXPECT_TRUE(KeptAside().empty()) << "nothing is copied until the file is about to be replaced";

  PreferenceStore::Flush();
  PreferenceStore::WriteInt("Coins", 300);
  // This flush replaces the store's own output, so it must not make a second copy.
  PreferenceStore::Flush();

  const auto kept = KeptAside();
  ASSERT_EQ(kept.size(), 1u);
  EXPECT_EQ(ReadBytes(kept[0]), damaged);
  EXPECT_EQ(OnDisk(), (PreferenceTable{{"Coins", 300}, {"Score", 40}}));
}

TEST_F(PreferenceStoreTest, AnEmptyOrGarbageFileStartsFromDefaults) {
  struct Case {
    const char* name;
    std::string contents;
    bool keptAside;  // worth keeping for recovery by hand
  };
  // The split after \x7f keeps E out of the hex escape, and the length of 19 keeps the bytes after
  // the embedded nuls. A file without entries has nothing to recover and is not copied; one with a
  // broken entry is.
  const Case cases[] = {
      {"empty file", "", false},
      {"only a newline", "\n", false},
      {"truncated save", "Coins : 250 : System.Int32 ; Sco", true},
      {"binary garbage", std::string("\x7f" "ELF\x02\x01\x01\0\0\0 ; \xff\xfe : \x01", 19), true},
  };
  for (const Case& c : cases) {
    Restart();
    // The prefix also matches copies kept aside by the previous case, which would spoil the count
    // below.
    for (const fs::path& p : FilesStartingWith(dir_.path(), "a.bin")) fs::remove(p);
    WriteSave(c.contents);

    EXPECT_EQ(PreferenceStore::ReadInt("Score", 7), 7) << c.name;
    PreferenceStore::Flush();

    EXPECT_TRUE(PreferenceStore::LastFlushOk()) << c.name;
    EXPECT_EQ(OnDisk().at("Score"), PreferenceValue(7)) << c.name;
    EXPECT_EQ(KeptAside().size(), c.keptAside ? 1u : 0u) << c.name;
  }
}

TEST_F(PreferenceStoreTest, TextWithLineBreaksStaysOnOneLine) {
  // The save is a single line, so the break is written as a space, and the original text does not
  // come back.
  PreferenceStore::WriteText("t", "two\nlines");
  PreferenceStore::WriteInt("z", 1);  // sorts after "t": lost if the line were broken
  PreferenceStore::Flush();
  Restart();
  EXPECT_EQ(PreferenceStore::ReadText("t", ""), "two lines");
  EXPECT_EQ(PreferenceStore::ReadInt("z", 0), 1);
}

TEST_F(PreferenceStoreTest, EmptyKeysAreNeitherStoredNorWritten) {
  PreferenceStore::WriteInt("", 5);
  // The default is returned but not added, unlike a read of a missing key that has a name.
  EXPECT_EQ(PreferenceStore::ReadInt("", 9), 9);
  EXPECT_EQ(PreferenceStore::EntryCount(), 0u);
}

TEST_F(PreferenceStoreTest, AFailedFlushKeepsTheTableAndTheOldFileAndTellsTheListenerOnce) {
  WriteSave("Coins : 5 : System.Int32\n");
  std::vector<std::string> told;
  PreferenceStore::SetFlushFailureListener([&](const std::string& why) { told.push_back(why); });
  // A folder in the way of the temporary file makes every write fail.
  fs::path blocker = SaveFile();
  // The temporary file is named after the save and the process id. A directory under that name
  // cannot be opened as a file for writing, while the old save stays readable.
  blocker += ".tmp-" + std::to_string(::getpid());
  fs::create_directory(blocker);

  PreferenceStore::WriteInt("Coins", 6);
  EXPECT_NO_THROW(PreferenceStore::Flush());
  EXPECT_FALSE(PreferenceStore::LastFlushOk());
  PreferenceStore::WriteInt("Coins", 7);
  PreferenceStore::Flush();

  EXPECT_EQ(told.size(), 1u) << "one message per run of failures";
  EXPECT_EQ(ReadBytes(SaveFile()), "Coins : 5 : System.Int32\n");
  EXPECT_EQ(PreferenceStore::ReadInt("Coins", 0), 7);

  fs::remove(blocker);
  // No new write call is needed, as the unsaved 7 is still in the table. This success also ends
  // the run of failures, so the next failure is reported again.
  PreferenceStore::Flush();
  EXPECT_TRUE(PreferenceStore::LastFlushOk());
  EXPECT_EQ(OnDisk(), (PreferenceTable{{"Coins", 7}}));

  fs::create_directory(blocker);
  PreferenceStore::Flush();
  EXPECT_EQ(told.size(), 2u) << "a new run of failures is told again";
}

TEST_F(PreferenceStoreTest, AThrowingListenerDoesNotEscapeFlush) {
  WriteBytes(dir_ / "plainfile", "x");
  // The data folder would lie beneath a regular file, so it cannot be created and the flush has to
  // fail.
  files::SetDataDirOverride(dir_ / "plainfile" / "data");
  PreferenceStore::SetFlushFailureListener([](const std::string&) { throw std::runtime_error("listener bug"); });
  PreferenceStore::WriteInt("Coins", 1);
  EXPECT_NO_THROW(PreferenceStore::Flush());
  EXPECT_FALSE(PreferenceStore::LastFlushOk());
}

TEST_F(PreferenceStoreTest, TheDamagedFileIsCopiedOnlyOnceEvenWhenTheWriteFails) {
  WriteSave("Coins : x : System.Int32\n");
  // The read finds the bad entry and adds the default, which gives the flush a change to write.
  EXPECT_EQ(PreferenceStore::ReadInt("Coins", 1), 1);
  fs::path blocker = SaveFile();
  blocker += ".tmp-" + std::to_string(::getpid());
  fs::create_directory(blocker);
  PreferenceStore::Flush();  // copy made, write failed
  ASSERT_EQ(KeptAside().size(), 1u);
  fs::remove(blocker);
  PreferenceStore::Flush();
  EXPECT_EQ(KeptAside().size(), 1u) << "a copy that worked is not made again";
}

// A crash mid-save leaves the last complete save; forked death tests share
// this test's folder.
TEST_F(PreferenceStoreTest, ACrashDuringFlushLeavesTheOldOrTheNewSave) {
  for (int step = 1; step <= 5; ++step) {
    Restart();
    WriteSave("Coins : 5 : System.Int32\n");
    // The block runs in a child process, so the environment variable and the write do not reach
    // the parent. The child leaves with the seam's exit code only if it stops at the given step;
    // otherwise it runs on to _Exit(0).
    EXPECT_EXIT(
        {
          ::setenv("SKYRAMP_CRASH_AT_SAVE_STEP", std::to_string(step).c_str(), 1);
          PreferenceStore::WriteInt("Coins", 6);
          PreferenceStore::Flush();
          std::_Exit(0);
        },
        ::testing::ExitedWithCode(files::kCrashSeamExitCode), "");
    // Clears the parent's table, so the next read takes what the child left on disk.
    Restart();
    // Steps 1 to 3 leave the old value 5; from step 4 on the new file is in place and 6 is read.
    EXPECT_EQ(PreferenceStore::ReadInt("Coins", 0), step < 4 ? 5 : 6) << "crash after step " << step;
    // The child has its own process id, so its leftover has a name that the parent's flush would
    // not reuse. It must be gone once the save has been read again.
    EXPECT_TRUE(FilesStartingWith(dir_.path(), "a.bin.tmp-").empty()) << "the dead writer's file is cleaned up";
  }
}

}  // namespace
}  // namespace skyramp
