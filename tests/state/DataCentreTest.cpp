/*
 * Checks that the static fields of DataCentre reset, save and load correctly, and that adding
 * coins or score clamps the result. Hand-written lists pair each key with a pointer or span into
 * the live fields; AsTable turns them into the table a save should hold, and ChangeAll writes
 * through them. Tests compare that table with the one parsed from a.bin in a temporary folder. The
 * fields and PreferenceStore are process-wide, so the fixture resets both around each of its
 * tests, and a Restart between Save and Load leaves the file as the only source of values.
 */
#include "state/DataCentre.hpp"

#include <gtest/gtest.h>
#include <sys/stat.h>

#include <limits>
#include <set>
#include <variant>

#include "platform_device/TempDataDir.hpp"
#include "state/PreferenceStore.hpp"

namespace skyramp {
namespace {

namespace fs = std::filesystem;
using testing::ReadBytes;
using testing::TempDataDir;
using testing::WriteBytes;
using DC = DataCentre;

// Every field, listed here independently of DataCentre.cpp, so a field that
// Load or Save forgets shows up.
struct Scalar {
  const char* name;
  // Points at the live static field, so reading gives the current value and writing changes
  // DataCentre. The pointer type also decides which type tag is expected in the save.
  std::variant<int32_t*, float*, bool*, std::string*> field;
};
struct Array {
  const char* name;
  std::variant<std::span<int32_t>, std::span<float>, std::span<bool>> field;
};

const Scalar kStoredScalars[] = {
    {"Coins", &DC::Coins},
    {"Score", &DC::Score},
    {"Stars", &DC::Stars},
    {"MUSIC", &DC::MUSIC},
    {"SOUND", &DC::SOUND},
    {"LevelCompleteMusicValue", &DC::LevelCompleteMusicValue},
    {"FirstTimeReward", &DC::FirstTimeReward},
    {"CurrentLevel", &DC::CurrentLevel},
    {"AdsIncrement2000", &DC::AdsIncrement2000},
    {"AdsIncrement5000", &DC::AdsIncrement5000},
    {"AdsIncrement15000", &DC::AdsIncrement15000},
    {"AdsIncrement50000", &DC::AdsIncrement50000},
    {"LastDateAd1", &DC::LastDateAd1},
    {"SelectedVehicle", &DC::SelectedVehicle},
    {"CurrentVehicleinSelection", &DC::CurrentVehicleinSelection},
    {"Upgrade_Level_Increment", &DC::Upgrade_Level_Increment},
    {"TotalStars", &DC::TotalStars},
    {"TutorialState", &DC::TutorialState},
    {"ContainerPos1", &DC::ContainerPos1},
    {"ContainerPos2", &DC::ContainerPos2},
    {"isRateus", &DC::isRateus},
    {"isMusic", &DC::isMusic},
    {"isSound", &DC::isSound},
    {"isControl_Arrow", &DC::isControl_Arrow},
    {"Quality_Level", &DC::Quality_Level},
};
const Scalar kUnstoredScalars[] = {
    {"EnvID", &DC::EnvID}, {"garage_btn", &DC::garage_btn}, {"backButtonDisable", &DC::backButtonDisable}};

const Array kStoredArrays[] = {
    {"LevelsMode_01", DC::LevelsMode_01},
    {"LevelsMode_02", DC::LevelsMode_02},
    {"LevelsStar_01", DC::LevelsStar_01},
    {"LevelsStar_02", DC::LevelsStar_02},
    {"UnlockEnvironment", DC::UnlockEnvironment},
    {"DailyRewardArray", DC::DailyRewardArray},
    {"VehicleUnlocked", DC::VehicleUnlocked},
    {"Car_SPEED", DC::Car_SPEED},
    {"Car_ACCEL", DC::Car_ACCEL},
    {"Car_BRAKES", DC::Car_BRAKES},
    {"Car_NITRO", DC::Car_NITRO},
    {"Car_HAND", DC::Car_HAND},
    {"Car_SPEED_ORIGNAL", DC::Car_SPEED_ORIGNAL},
    {"Car_ACCEL_ORIGNAL", DC::Car_ACCEL_ORIGNAL},
    {"Car_BRAKES_ORIGNAL", DC::Car_BRAKES_ORIGNAL},
    {"Car_NITRO_ORIGNAL", DC::Car_NITRO_ORIGNAL},
    {"Car_HAND_ORIGNAL", DC::Car_HAND_ORIGNAL},
    {"Car_SPEED_LEVEL", DC::Car_SPEED_LEVEL},
    {"Car_ACCEL_LEVEL", DC::Car_ACCEL_LEVEL},
    {"Car_BRAKES_LEVEL", DC::Car_BRAKES_LEVEL},
    {"Car_NITRO_LEVEL", DC::Car_NITRO_LEVEL},
    {"Car_HAND_LEVEL", DC::Car_HAND_LEVEL},
    {"SPEED_IMPOV_DECIMAL", DC::SPEED_IMPOV_DECIMAL},
    {"ACCEL_IMPOV_DECIMAL", DC::ACCEL_IMPOV_DECIMAL},
    {"BRAKES_IMPOV_DECIMAL", DC::BRAKES_IMPOV_DECIMAL},
    {"NITRO_IMPOV_DECIMAL", DC::NITRO_IMPOV_DECIMAL},
    {"HAND_IMPOV_DECIMAL", DC::HAND_IMPOV_DECIMAL},
};
const Array kUnstoredArrays[] = {
    {"LevelsContainerPos_02", DC::LevelsContainerPos_02}, {"VehiclePrice", DC::VehiclePrice}};

// The listed fields as a table, under the keys a save would use.
template <std::size_t NS, std::size_t NA>
PreferenceTable AsTable(const Scalar (&scalars)[NS], const Array (&arrays)[NA]) {
  // emplace keeps the first value of a repeated key, so two fields that produced the same key
  // would make the table smaller than the 547 entries expected of a save.
  PreferenceTable table;
  for (const Scalar& s : scalars) {
    std::visit([&](auto* p) { table.emplace(s.name, PreferenceValue(*p)); }, s.field);
  }
  for (const Array& a : arrays) {
    std::visit(
        [&](auto span) {
          for (std::size_t i = 0; i < span.size(); ++i) table.emplace(a.name + std::to_string(i), PreferenceValue(span[i]));
        },
        a.field);
  }
  return table;
}

PreferenceTable StoredFields() { return AsTable(kStoredScalars, kStoredArrays); }
PreferenceTable UnstoredFields() { return AsTable(kUnstoredScalars, kUnstoredArrays); }
// The stored half comes first, then " | ", then the unstored half. A test cuts at the first
// separator, so no stored value may contain it.
std::string EveryField() {
  return PreferenceStore::SerializeLine(StoredFields()) + " | " + PreferenceStore::SerializeLine(UnstoredFields());
}

// Taken before any test runs: the values every field starts the process with.
const std::string kAtProcessStart = EveryField();

// Gives every listed field a value unlike its initial one and unlike its neighbours'.
template <std::size_t NS, std::size_t NA>
void ChangeAll(const Scalar (&scalars)[NS], const Array (&arrays)[NA]) {
  // The counter restarts with each call and is raised before use, so the first element gets n = 2:
  // an int32_t becomes 1014 and a float about -50.1.
  int n = 1;
  auto change = [&](auto& v) {
    using T = std::decay_t<decltype(v)>;
    ++n;
    // Bools can only flip. The text form contains ':' and ';', so a save has to escape it;
    // LastDateAd1, the 13th scalar, gets "text:14;".
    if constexpr (std::is_same_v<T, bool>) v = !v;
    else if constexpr (std::is_same_v<T, int32_t>) v = 1000 + 7 * n;
    else if constexpr (std::is_same_v<T, float>) v = 0.1f * static_cast<float>(n) - 50.3f;
    else v = "text:" + std::to_string(n) + ";";
  };
  for (const Scalar& s : scalars) std::visit([&](auto* p) { change(*p); }, s.field);
  for (const Array& a : arrays) {
    // The span is a copy but views the same elements, so the writes reach DataCentre.
    std::visit([&](auto span) {
      for (auto& v : span) change(v);
    }, a.field);
  }
}

class DataCentreTest : public ::testing::Test {
 protected:
  DataCentreTest() { Restart(); }
  ~DataCentreTest() override { Restart(); }

  // As after quitting and starting the game again.
  static void Restart() {
    // Only memory is cleared. The file in dir_ stays, so a following Load has to take its values
    // from disk.
    PreferenceStore::ResetForTests();
    DC::ResetToInitialValues();
  }
  fs::path SaveFile() const { return dir_ / "a.bin"; }
  PreferenceTable OnDisk() const {
    std::string text = ReadBytes(SaveFile());
    if (!text.empty()) text.pop_back();
    PreferenceParseResult parsed = PreferenceStore::ParseLine(text);
    EXPECT_TRUE(parsed.issues.empty());
    return parsed.table;
  }

  TempDataDir dir_;
};

TEST_F(DataCentreTest, ResetGivesBackTheValuesOfProcessStart) {
  ChangeAll(kStoredScalars, kStoredArrays);
  ChangeAll(kUnstoredScalars, kUnstoredArrays);
  // Without this check the test would pass even if ChangeAll changed nothing.
  ASSERT_NE(EveryField(), kAtProcessStart);
  DC::ResetToInitialValues();
  EXPECT_EQ(EveryField(), kAtProcessStart);
}

TEST_F(DataCentreTest, AFreshInstallKeepsInitialValuesAndTheFirstSaveWrites547Entries) {
  DC::Load();
  EXPECT_EQ(EveryField(), kAtProcessStart) << "Load without a save changes nothing";
  EXPECT_FALSE(fs::exists(SaveFile())) << "the file is first written by the first Save";

  DC::Save();

  const PreferenceTable onDisk = OnDisk();
  EXPECT_EQ(onDisk.size(), 547u) << "25 scalars and 522 array elements";
  // PreferenceValue compares the type as well as the value, so an int32_t saved as a float fails
  // even when the number is equal.
  EXPECT_EQ(onDisk, StoredFields()) << "each field under its own key with its own type";
  for (const char* unstored : {"EnvID", "garage_btn", "backButtonDisable", "VehiclePrice0", "LevelsContainerPos_020"}) {
    EXPECT_FALSE(onDisk.contains(unstored)) << unstored;
  }
}

TEST_F(DataCentreTest, InitialValuesThatAreEasyToGetWrong) {
  EXPECT_EQ(DC::LevelsStar_02.size(), 51u);
  EXPECT_EQ(DC::VehiclePrice[8], 900000);
  EXPECT_EQ(DC::VehiclePrice[10], 120000);
  EXPECT_EQ(DC::VehiclePrice[11], 150000);
  EXPECT_EQ(DC::LevelsContainerPos_02[14], -36.0f);
  EXPECT_EQ(DC::LevelsContainerPos_02[29], -4252.0f);
  EXPECT_EQ(DC::Car_BRAKES[6], 0.35f);
  EXPECT_EQ(DC::Car_NITRO[4], 0.55f);
  EXPECT_EQ(DC::Car_ACCEL_ORIGNAL[6], 22000);
  EXPECT_EQ(DC::Car_BRAKES_ORIGNAL[1], 25000);
  EXPECT_EQ(DC::Car_BRAKES_ORIGNAL[2], 26000);

  DC::Save();
  const std::string line = ReadBytes(SaveFile());
  // Each string pins key, number format and type tag together. LevelsMode_01109 is element 109 of
  // LevelsMode_01, a whole float such as -1942 has no decimal part, and empty text leaves two
  // spaces between the colons.
  for (const char* entry : {"ContainerPos1 : -1942 : System.Single", "ContainerPos2 : 4267.3 : System.Single",
                            "MUSIC : 0.6 : System.Single", "LastDateAd1 :  : System.String",
                            "LevelsMode_01109 : 0 : System.Int32", "Car_SPEED0 : 0.4 : System.Single",
                            "UnlockEnvironment0 : True : System.Boolean", "Quality_Level : 1 : System.Int32"}) {
    EXPECT_NE(line.find(entry), std::string::npos) << entry;
  }
}

TEST_F(DataCentreTest, EveryStoredFieldSurvivesASaveAndRestart) {
  ChangeAll(kStoredScalars, kStoredArrays);
  ChangeAll(kUnstoredScalars, kUnstoredArrays);
  // Taken before Restart, because StoredFields reads the live fields and would return initial
  // values afterwards.
  const PreferenceTable saved = StoredFields();
  DC::Save();

  Restart();
  DC::Load();

  EXPECT_EQ(StoredFields(), saved);
  // Both substrings begin at the separator and hold the unstored half. It was changed before the
  // save, so equality shows that the changes were not carried over.
  EXPECT_EQ(EveryField().substr(EveryField().find(" | ")), kAtProcessStart.substr(kAtProcessStart.find(" | ")))
      << "fields that are not stored start fresh";
}

TEST_F(DataCentreTest, AnOlderSaveWithFewerElementsKeepsDefaultsForTheRest) {
  std::string line = "Coins : 10 : System.Int32";
  // Elements 0 to 29 are present; the array has 51, so 30 to 50 are missing from this file.
  for (int i = 0; i < 30; ++i) line += " ; LevelsStar_02" + std::to_string(i) + " : 3 : System.Int32";
  WriteBytes(SaveFile(), line + "\n");

  DC::Load();

  for (std::size_t i = 0; i < 30; ++i) EXPECT_EQ(DC::LevelsStar_02[i], 3) << i;
  for (std::size_t i = 30; i < 51; ++i) EXPECT_EQ(DC::LevelsStar_02[i], 0) << i;
  DC::Save();
  const PreferenceTable onDisk = OnDisk();
  EXPECT_EQ(onDisk.size(), 547u);
  EXPECT_EQ(onDisk.at("LevelsStar_0250"), PreferenceValue(0)) << "missing elements are stored from the next save on";
  EXPECT_EQ(onDisk.at("LevelsStar_0229"), PreferenceValue(3));
}

TEST_F(DataCentreTest, LoadKeepsTheCurrentValueOfAFieldTheSaveLacks) {
  WriteBytes(SaveFile(), "Score : 10 : System.Int32\n");
  // 77 is neither the initial value nor in the file, so it survives only if Load falls back to the
  // field's current value.
  DC::Coins = 77;
  DC::Load();
  EXPECT_EQ(DC::Coins, 77);
  EXPECT_EQ(DC::Score, 10);
}

TEST_F(DataCentreTest, AChangeWithoutSaveIsUndoneByTheNextLoad) {
  DC::Coins = 100;
  DC::Save();
  DC::Coins = 500;
  DC::Load();
  EXPECT_EQ(DC::Coins, 100);
}

TEST_F(DataCentreTest, AnUnlockedEnvironmentStaysUnlockedAfterARestart) {
  DC::Load();
  DC::UnlockEnvironment[1] = true;
  DC::Save();

  Restart();
  DC::Load();

  EXPECT_TRUE(DC::UnlockEnvironment[1]);
}

TEST_F(DataCentreTest, ADamagedSaveLoadsWhatItCanAndKeepsDefaultsForTheRest) {
  // Coins holds no number, TutorialState has a float tag for an int field, and LevelsMode_015 has
  // a cut-off tag, so these three keep their defaults. The comma in 0,6 is accepted as a decimal
  // point, and Score and Car_SPEED3 are intact.
  WriteBytes(SaveFile(),
             "Coins : lots : System.Int32 ; Score : 50 : System.Int32 ; TutorialState : 3 : System.Single ; "
             "MUSIC : 0,6 : System.Single ; Car_SPEED3 : 0.9 : System.Single ; LevelsMode_015 : 1 : System.Int3\n");

  EXPECT_NO_THROW(DC::Load());

  EXPECT_EQ(DC::Coins, 0);
  EXPECT_EQ(DC::Score, 50);
  EXPECT_EQ(DC::TutorialState, 0) << "a value of the wrong type keeps the default";
  EXPECT_EQ(DC::MUSIC, 0.6f);
  EXPECT_EQ(DC::Car_SPEED[3], 0.9f);
  EXPECT_EQ(DC::LevelsMode_01[5], 0);
  DC::Save();
  EXPECT_EQ(OnDisk().size(), 547u);
}

TEST_F(DataCentreTest, SaveRewritesTheFileOnEveryCall) {
  DC::Save();
  // The replacement is written as a separate file while the old one still exists, so the two inode
  // numbers must differ. Writing in place would keep the number.
  struct stat before {};
  ::stat(SaveFile().c_str(), &before);
  DC::Save();
  struct stat after {};
  ::stat(SaveFile().c_str(), &after);
  EXPECT_NE(before.st_ino, after.st_ino) << "a new file replaced the old one";
}

TEST(DataCentreAdd, CoinsAndScoreStayWithinZeroAndInt32Max) {
  constexpr int32_t kMax = std::numeric_limits<int32_t>::max();
  struct Case {
    int32_t start;
    int64_t amount;
    int32_t expected;
  };
  // The amount is 64 bits wide, so kMax - 1 plus 5 must stop at kMax, and 5 plus the int64_t
  // maximum would overflow even int64_t if added plainly. A negative sum stops at 0, also from a
  // negative start: -5 + 3 is -2 and gives 0.
  const Case cases[] = {
      {0, 5, 5},
      {100, -30, 70},
      {kMax - 1, 5, kMax},
      {kMax, 1, kMax},
      {10, -20, 0},
      {5, std::numeric_limits<int64_t>::max(), kMax},
      {5, std::numeric_limits<int64_t>::min(), 0},
      {kMax, -kMax, 0},
      {-5, 3, 0},  // only a hand-edited save can hold a negative balance
  };
  for (const Case& c : cases) {
    DC::Coins = c.start;
    EXPECT_EQ(DC::AddCoins(c.amount), c.expected) << c.start << " + " << c.amount;
    EXPECT_EQ(DC::Coins, c.expected);
    DC::Score = c.start;
    EXPECT_EQ(DC::AddScore(c.amount), c.expected) << c.start << " + " << c.amount;
    EXPECT_EQ(DC::Score, c.expected);
  }
  // This test has no fixture, so it must restore the shared fields itself.
  DC::ResetToInitialValues();
}

}  // namespace
}  // namespace skyramp
