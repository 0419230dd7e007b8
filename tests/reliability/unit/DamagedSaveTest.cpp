// Damaged saves never stop the game and are never silently lost: each kind
// of damage gets a clear log line, the damaged entries (or the whole file)
// fall back to the fields' defaults, the rest of the save still loads, and
// before the first save replaces it the damaged file is kept aside as
// a.bin.corrupt-<time> so the progress can be recovered by hand.
#include <gtest/gtest.h>

#include <functional>
#include <random>
#include <regex>

#include "app/AppTestSupport.hpp"
#include "state/DataCentre.hpp"
#include "state/PreferenceStore.hpp"
#include "support/GameProcess.hpp"
#include "support/LogCapture.hpp"
#include "support/SaveCheck.hpp"

namespace skyramp::testing {
namespace {

namespace fs = std::filesystem;

// A save as the game writes it, with values that differ from the defaults.
std::string RealSave(const fs::path& dir) {
  // The record and the store are static and outlive a test, so both are reset to keep an earlier
  // case's values out of this save.
  DataCentre::ResetToInitialValues();
  PreferenceStore::ResetForTests();
  DataCentre::Coins = 1234;
  DataCentre::Score = 98765;
  DataCentre::isMusic = false;
  // Written as "MUSIC : 0 :", the exact text that the float damages below search for.
  DataCentre::MUSIC = 0.0f;
  DataCentre::LevelsStar_01[3] = 2;
  DataCentre::VehicleUnlocked[4] = true;
  DataCentre::Car_SPEED[2] = 0.75f;
  // Holds the separator characters, so the tests also see whether such a text survives its
  // neighbours' damage.
  DataCentre::LastDateAd1 = "a:b;c";
  DataCentre::Save();
  std::string bytes = ReadWholeFile(dir / "a.bin");
  // Cleared again so that whatever a later Load shows must come from the file, not from values
  // left in memory.
  DataCentre::ResetToInitialValues();
  PreferenceStore::ResetForTests();
  return bytes;
}

// The real save with one entry's text replaced.
std::string Replace(std::string save, const std::string& entry, const std::string& with) {
  // The first match is replaced, so an entry must be spelled out far enough to be unique. If it is
  // not found, the test fails but goes on with the save unchanged.
  const auto at = save.find(entry);
  if (at == std::string::npos) ADD_FAILURE() << "the real save has no entry " << entry;
  else save.replace(at, entry.size(), with);
  return save;
}

// Lets a damage add text to the save's own line; after the newline it would start a second one.
std::string WithoutNewline(std::string s) {
  if (!s.empty() && s.back() == '\n') s.pop_back();
  return s;
}

// A fixed seed gives the same bytes on each run, so a failure can be repeated.
std::string Garbage(std::size_t n, unsigned seed) {
  std::mt19937 rng(seed);
  std::string s(n, '\0');
  for (char& c : s) c = static_cast<char>(rng() & 0xff);
  return s;
}

// One row of the parameterized test: make turns the real save into the damaged file, and the other
// members say what the load must log, keep and leave behind. A null check means that no single
// field needs a look.
struct Damage {
  const char* name;
  std::function<std::string(const std::string& real)> make;
  const char* message;  // part of a log line that names the trouble
  bool restLoads;       // the undamaged entries still load
  bool keptAside;       // the file holds something worth recovering
  std::function<void()> check;  // the damaged field's value after Load
};

// Damage to the whole file comes first and loses everything; the later rows harm one entry or add
// one, and the rest must load. A field that fails falls back to its default: 0 for Coins, true for
// isMusic, 0.6 for MUSIC. The number rows go just out of range: 99999999999 is above 2147483647,
// and 1e39 is above the largest float, about 3.4e38. The nul row passes the length 15 because the
// text would otherwise end at the nul, and splits its literal because "\034" would be read as one
// octal character.
const Damage kDamages[] = {
    {"empty file", [](const std::string&) { return std::string(); }, "is empty", false, false, nullptr},
    {"only a newline", [](const std::string&) { return std::string("\n"); }, "is empty", false, false, nullptr},
    {"binary garbage", [](const std::string&) { return Garbage(4096, 7); }, "is damaged", false, true, nullptr},
    {"10 MB on one line", [](const std::string&) { return std::string(10u << 20, 'x') + "\n"; }, "is damaged", false,
     true, nullptr},
    {"the save then 10 MB of junk on its line",
     [](const std::string& real) { return WithoutNewline(real) + " ; " + std::string(10u << 20, 'y') + "\n"; },
     "parts instead of 3", true, true, nullptr},
    {"an int stored as a float",
     [](const std::string& real) { return Replace(real, "Coins : 1234 : System.Int32", "Coins : 1234.5 : System.Single"); },
     "holds a System.Single where a System.Int32 was expected", true, true,
     [] { EXPECT_EQ(DataCentre::Coins, 0); }},
    {"a bool stored as an int",
     [](const std::string& real) { return Replace(real, "isMusic : False : System.Boolean", "isMusic : 0 : System.Int32"); },
     "holds a System.Int32 where a System.Boolean was expected", true, true,
     [] { EXPECT_TRUE(DataCentre::isMusic); }},
    {"a duplicate key: the last one wins",
     [](const std::string& real) { return WithoutNewline(real) + " ; Coins : 99 : System.Int32\n"; },
     "occurs more than once", true, true, [] { EXPECT_EQ(DataCentre::Coins, 99); }},
    {"an int that is not a number",
     [](const std::string& real) { return Replace(real, "Coins : 1234 :", "Coins : 12a4 :"); },
     "\"12a4\" is not a valid System.Int32", true, true, [] { EXPECT_EQ(DataCentre::Coins, 0); }},
    {"an int past 32 bits",
     [](const std::string& real) { return Replace(real, "Coins : 1234 :", "Coins : 99999999999 :"); },
     "is not a valid System.Int32", true, true, [] { EXPECT_EQ(DataCentre::Coins, 0); }},
    {"a bool that is not a bool",
     [](const std::string& real) { return Replace(real, "isMusic : False :", "isMusic : nope :"); },
     "is not a valid System.Boolean", true, true, [] { EXPECT_TRUE(DataCentre::isMusic); }},
    {"a NaN float", [](const std::string& real) { return Replace(real, "MUSIC : 0 :", "MUSIC : NaN :"); },
     "\"NaN\" is not a valid System.Single", true, true, [] { EXPECT_EQ(DataCentre::MUSIC, 0.6f); }},
    {"an infinite float", [](const std::string& real) { return Replace(real, "MUSIC : 0 :", "MUSIC : inf :"); },
     "is not a valid System.Single", true, true, [] { EXPECT_EQ(DataCentre::MUSIC, 0.6f); }},
    {"a negative infinite float",
     [](const std::string& real) { return Replace(real, "MUSIC : 0 :", "MUSIC : -Infinity :"); },
     "is not a valid System.Single", true, true, [] { EXPECT_EQ(DataCentre::MUSIC, 0.6f); }},
    {"a float too large for single precision",
     [](const std::string& real) { return Replace(real, "MUSIC : 0 :", "MUSIC : 1e39 :"); },
     "is not a valid System.Single", true, true, [] { EXPECT_EQ(DataCentre::MUSIC, 0.6f); }},
    {"an unknown tag",
     [](const std::string& real) { return Replace(real, "Coins : 1234 : System.Int32", "Coins : 1234 : System.Int64"); },
     "Unsupported type: System.Int64", true, true, [] { EXPECT_EQ(DataCentre::Coins, 0); }},
    {"a tag in the wrong case",
     [](const std::string& real) { return Replace(real, "Coins : 1234 : System.Int32", "Coins : 1234 : system.int32"); },
     "Unsupported type: system.int32", true, true, [] { EXPECT_EQ(DataCentre::Coins, 0); }},
    {"an entry with two parts",
     [](const std::string& real) { return Replace(real, "Coins : 1234 : System.Int32", "Coins : 1234"); },
     "2 parts instead of 3", true, true, [] { EXPECT_EQ(DataCentre::Coins, 0); }},
    {"nul bytes inside an entry",
     [](const std::string& real) { return Replace(real, "Coins : 1234 :", std::string("Coins : 12\0" "34 :", 15)); },
     "is not a valid System.Int32", true, true, [] { EXPECT_EQ(DataCentre::Coins, 0); }},
};

class DamagedSaveTest : public ::testing::TestWithParam<Damage> {
 protected:
  // A member, so it lives through the whole test body, and each row gets its own.
  CleanState state_;
};

// Goes through a full recovery: write the damaged file, load it, check log and fields, save, then
// check both the new save and the copy set aside. The order matters, since the save replaces the
// damaged file.
TEST_P(DamagedSaveTest, ClearMessageSafeDefaultAndTheDamagedFileKeptAside) {
  const Damage& d = GetParam();
  const fs::path dir = state_.dir().path();
  const std::string damaged = d.make(RealSave(dir));
  // RealSave has left a whole save at this path; this overwrites it.
  WriteWholeFile(dir / "a.bin", damaged);

  {
    // The inner block ends the capture after the load, so the message must come from Load and not
    // from the later Save.
    LogCapture log;
    EXPECT_NO_THROW(DataCentre::Load());
    EXPECT_TRUE(log.Contains(d.message)) << d.name << ": the log said\n" << log.text();
  }
  if (d.restLoads) {
    // None of the rows that expect the rest to load touches these four entries.
    EXPECT_EQ(DataCentre::Score, 98765) << d.name;
    EXPECT_EQ(DataCentre::LevelsStar_01[3], 2) << d.name;
    EXPECT_TRUE(DataCentre::VehicleUnlocked[4]) << d.name;
    EXPECT_EQ(DataCentre::LastDateAd1, "a:b;c") << d.name;
  } else {
    EXPECT_EQ(DataCentre::Score, 0) << d.name;
    EXPECT_FALSE(DataCentre::VehicleUnlocked[4]) << d.name;
    // The real save holds 0.75 here, so 0.5 shows the default came back rather than the saved
    // value or zero.
    EXPECT_EQ(DataCentre::Car_SPEED[2], 0.5f) << d.name;
  }
  // Calling an empty std::function throws, so rows without a check are skipped.
  if (d.check) d.check();

  // Moves one value away from what was loaded, so the new save has a change to record; in the
  // duplicate row Coins goes from 99 to 100.
  DataCentre::Coins += 1;
  DataCentre::Save();
  ASSERT_TRUE(PreferenceStore::LastFlushOk()) << d.name;
  // The new save must be whole even where the old one was not: lost entries are written again with
  // the values now in the fields.
  SaveReadout saved = ReadWholeSave(dir / "a.bin");
  EXPECT_TRUE(saved.table) << d.name << ": " << saved.problem;

  const auto kept = FilesStartingWith(dir, "a.bin.corrupt-");
  // Fatal on a mismatch, because the lines below read kept[0].
  ASSERT_EQ(kept.size(), d.keptAside ? 1u : 0u) << d.name;
  if (d.keptAside) {
    // Accepts ten or more digits with an optional counter, such as a.bin.corrupt-1234567890 or
    // a.bin.corrupt-1234567890-1.
    EXPECT_TRUE(std::regex_match(kept[0].filename().string(), std::regex(R"(a\.bin\.corrupt-[0-9]{10,}(-[0-9]+)?)")))
        << kept[0];
    // Compared inside EXPECT_TRUE, so a mismatch does not print two files of up to 10 MB.
    EXPECT_TRUE(ReadWholeFile(kept[0]) == damaged) << d.name << ": the copy holds the file exactly as it was";
  }
}

// GoogleTest wants parameter names that are unique and free of spaces and punctuation: "10 MB on
// one line" becomes 10MBononeline. Two rows whose names differ only in such characters would
// clash.
std::string DamageName(const ::testing::TestParamInfo<Damage>& p) {
  std::string n;
  for (const char* c = p.param.name; *c; ++c)
    if (std::isalnum(static_cast<unsigned char>(*c))) n.push_back(*c);
  return n;
}

INSTANTIATE_TEST_SUITE_P(Kinds, DamagedSaveTest, ::testing::ValuesIn(kDamages), DamageName);

// A save cut short at any byte (a copy that stopped, a disk that filled
// up under another writer) never gives a wrong value: every entry that
// still parses holds exactly what the whole save held.
TEST(TruncatedSave, EveryCutGivesOnlyTrueEntries) {
  CleanState state;
  // ParseLine takes the line without its newline, so the last cut below is the complete line.
  const std::string real = WithoutNewline(RealSave(state.dir().path()));
  const PreferenceParseResult whole = PreferenceStore::ParseLine(real);
  // The uncut line is the yardstick for every cut, so it must parse without issues first.
  ASSERT_TRUE(whole.issues.empty());
  ASSERT_GE(whole.table.size(), kSaveEntries);

  std::size_t cutsWithLoss = 0;
  for (std::size_t cut = 0; cut <= real.size(); ++cut) {
    const PreferenceParseResult part = PreferenceStore::ParseLine(std::string_view(real).substr(0, cut));
    // An entry ends with its type, so a cut inside a value also loses the type: "Coins : 12" has
    // two parts and gives no entry, rather than a Coins of 12.
    for (const auto& [key, value] : part.table) {
      auto it = whole.table.find(key);
      ASSERT_NE(it, whole.table.end()) << "cut at " << cut << " made up a key " << key;
      ASSERT_EQ(it->second, value) << "cut at " << cut << " changed " << key;
    }
    if (part.table.size() < whole.table.size()) ++cutsWithLoss;
  }
  // The loop makes size() + 1 cuts, and all but the last must lose something; dropping even the
  // final character costs an entry.
  EXPECT_EQ(cutsWithLoss, real.size()) << "only the whole line holds every entry";
}

// The same through the store and the record, at a spread of cuts: the game
// loads what survived, keeps the rest at its defaults, and keeps the cut
// file aside.
TEST(TruncatedSave, TheGameLoadsWhatSurvivedAndKeepsTheCutFile) {
  CleanState state;
  const fs::path dir = state.dir().path();
  const std::string real = RealSave(dir);
  // Starts at 1 because an empty file is not set aside. The step spreads about 38 cuts over the
  // save: 20000 bytes give a step of 540 and cuts at 1, 541 and so on up to 19981.
  for (std::size_t cut = 1; cut < real.size(); cut += real.size() / 37) {
    // The prefix also matches the copies set aside, so the count of one below belongs to this cut
    // alone.
    for (const auto& p : FilesStartingWith(dir, "a.bin")) fs::remove(p);
    WriteWholeFile(dir / "a.bin", real.substr(0, cut));
    // Without both resets, values loaded at the previous cut could hide entries that this one
    // lost.
    DataCentre::ResetToInitialValues();
    PreferenceStore::ResetForTests();
    EXPECT_NO_THROW(DataCentre::Load());
    // No field is changed after the load, yet the save must still replace the cut file with a
    // whole one.
    DataCentre::Save();
    SaveReadout saved = ReadWholeSave(dir / "a.bin");
    EXPECT_TRUE(saved.table) << "cut at " << cut << ": " << saved.problem;
    EXPECT_EQ(FilesStartingWith(dir, "a.bin.corrupt-").size(), 1u) << "cut at " << cut;
  }
}

}  // namespace
}  // namespace skyramp::testing
