/*
 * Tests the process-wide settings store together with the settings.json behind it. The fixture
 * gives each test an empty folder and a store that has loaded nothing, so the first access reads
 * whatever file the test has put there. Sets change memory only; Save writes them out, and only if
 * something changed since the last successful save. Resetting the store stands in for a restart,
 * which proves that values came from disk.
 */
#include "platform/device/SettingsStore.hpp"

#include <gtest/gtest.h>

#include <nlohmann/json.hpp>

#include "platform_device/TempDataDir.hpp"

namespace skyramp {
namespace {

namespace fs = std::filesystem;
using testing::FilesStartingWith;
using testing::ReadBytes;
using testing::TempDataDir;
using testing::WriteBytes;

// dir_ is constructed before the constructor body and destroyed after the destructor body. The
// store is therefore reset once the temporary folder is in place, and again before that folder
// disappears.
class SettingsStoreTest : public ::testing::Test {
 protected:
  SettingsStoreTest() { SettingsStore::ResetForTests(); }
  ~SettingsStoreTest() override { SettingsStore::ResetForTests(); }

  // As after a restart: the next call reads settings.json again.
  static void Restart() { SettingsStore::ResetForTests(); }

  TempDataDir dir_;
};

TEST_F(SettingsStoreTest, ValuesOfEachTypeSurviveASaveAndRestart) {
  SettingsStore::SetInt("window.width", 1280);
  SettingsStore::SetInt("negative", INT32_MIN);
  SettingsStore::SetFloat("volume", 0.6f);
  // Has to be stored so that it reads back as a float. Were it taken for an integer, GetFloat
  // would return the default of -1.
  SettingsStore::SetFloat("whole", 3.0f);
  SettingsStore::SetString("name", "Fahrer \"Ö\" 1");
  ASSERT_TRUE(SettingsStore::Save());

  Restart();

  EXPECT_EQ(SettingsStore::GetInt("window.width"), 1280);
  EXPECT_EQ(SettingsStore::GetInt("negative"), INT32_MIN);
  EXPECT_EQ(SettingsStore::GetFloat("volume"), 0.6f);
  EXPECT_EQ(SettingsStore::GetFloat("whole", -1.0f), 3.0f) << "a whole float stays a float";
  EXPECT_EQ(SettingsStore::GetString("name"), "Fahrer \"Ö\" 1");
  const auto doc = nlohmann::json::parse(ReadBytes(dir_ / "settings.json"));
  // Widening 0.6f to double and printing that would give 0.6000000238418579. The short form still
  // reads back as exactly the same float, as the equality check above shows.
  EXPECT_EQ(doc["volume"].dump(), "0.6") << "floats are written in their short form";
}

TEST_F(SettingsStoreTest, AGetOfAnotherTypeOrAMissingKeyGivesTheDefault) {
  SettingsStore::SetInt("count", 3);
  // An int is not converted for a float getter: the stored 3 is ignored and the caller's 1.5 comes
  // back.
  EXPECT_EQ(SettingsStore::GetFloat("count", 1.5f), 1.5f);
  EXPECT_EQ(SettingsStore::GetString("count", "dflt"), "dflt");
  EXPECT_EQ(SettingsStore::GetInt("missing", 42), 42);
  EXPECT_FALSE(SettingsStore::HasKey("missing")) << "a Get never adds a key";

  SettingsStore::SetString("count", "three");
  EXPECT_EQ(SettingsStore::GetInt("count", -1), -1) << "a Set of another type replaces the value";
}

TEST_F(SettingsStoreTest, DeletedKeysStayDeletedAfterRestart) {
  SettingsStore::SetInt("keep", 1);
  SettingsStore::SetInt("drop", 2);
  ASSERT_TRUE(SettingsStore::Save());
  // "drop" is already on disk, so the delete has to count as a change, or the next Save would skip
  // writing and the key would return after the restart.
  SettingsStore::DeleteKey("drop");
  EXPECT_FALSE(SettingsStore::HasKey("drop"));
  ASSERT_TRUE(SettingsStore::Save());

  Restart();

  EXPECT_TRUE(SettingsStore::HasKey("keep"));
  EXPECT_FALSE(SettingsStore::HasKey("drop"));
}

TEST_F(SettingsStoreTest, SaveWritesNothingUntilSomethingChanges) {
  ASSERT_TRUE(SettingsStore::Save());
  EXPECT_FALSE(fs::exists(dir_ / "settings.json"));

  SettingsStore::SetInt("x", 1);
  ASSERT_TRUE(SettingsStore::Save());
  // The 99 acts as a marker. If setting the same value counted as a change, the next Save would
  // put 1 back over it.
  WriteBytes(dir_ / "settings.json", "{\"x\": 99}");  // edited behind the store's back
  SettingsStore::SetInt("x", 1);                     // same value: no change
  ASSERT_TRUE(SettingsStore::Save());
  EXPECT_EQ(ReadBytes(dir_ / "settings.json"), "{\"x\": 99}");
}

TEST_F(SettingsStoreTest, AFileWrittenBeforeFirstUseIsReadLazily) {
  WriteBytes(dir_ / "settings.json", R"({"a": 7, "b": 2.5, "c": "text"})");
  EXPECT_EQ(SettingsStore::GetInt("a"), 7);
  EXPECT_EQ(SettingsStore::GetFloat("b"), 2.5f);
  EXPECT_EQ(SettingsStore::GetString("c"), "text");
}

TEST_F(SettingsStoreTest, ADamagedFileIsMovedAsideAndTheStoreStartsEmpty) {
  // Two kinds of damage: text that does not parse, and valid JSON whose top level is not an
  // object. The last entry starts with a zero byte, so its length of 10 is given.
  const std::string damaged[] = {
      "",
      "{\"a\": 1",
      "[1, 2, 3]",
      "\"just a string\"",
      std::string("\x00\xff\xfe binary", 10),
  };
  for (const std::string& contents : damaged) {
    Restart();
    // The prefix also matches the ".corrupt-" copies of the previous round, which keeps the count
    // below at exactly one.
    for (const fs::path& old : FilesStartingWith(dir_.path(), "settings.json")) fs::remove(old);
    WriteBytes(dir_ / "settings.json", contents);

    // This first access after Restart() triggers the load, and with it the move of the damaged
    // file.
    EXPECT_FALSE(SettingsStore::HasKey("a"));

    auto kept = FilesStartingWith(dir_.path(), "settings.json.corrupt-");
    ASSERT_EQ(kept.size(), 1u) << "contents: " << contents;
    EXPECT_EQ(ReadBytes(kept[0]), contents);
    SettingsStore::SetInt("a", 5);
    EXPECT_TRUE(SettingsStore::Save());
    EXPECT_EQ(nlohmann::json::parse(ReadBytes(dir_ / "settings.json"))["a"], 5);
  }
}

TEST_F(SettingsStoreTest, EntriesOfUnsupportedTypesAreSkippedOneByOne) {
  // "huge" does not fit a 32-bit int and 1e300 lies beyond the float range. Both are skipped like
  // the wrong types, not cut down to fit.
  WriteBytes(dir_ / "settings.json",
             R"({"ok": 5, "flag": true, "none": null, "list": [1], "huge": 99999999999, "big": 1e300, "f": 0.25})");
  EXPECT_EQ(SettingsStore::GetInt("ok"), 5);
  EXPECT_EQ(SettingsStore::GetFloat("f"), 0.25f);
  for (const char* key : {"flag", "none", "list", "huge", "big"}) EXPECT_FALSE(SettingsStore::HasKey(key)) << key;
  EXPECT_TRUE(FilesStartingWith(dir_.path(), "settings.json.corrupt-").empty()) << "the file as a whole was fine";
}

TEST_F(SettingsStoreTest, NonFiniteFloatsAreRefused) {
  SettingsStore::SetFloat("v", 0.5f);
  // JSON has no notation for NaN or infinity, so such a value could not be saved. The refused
  // calls leave 0.5 in place.
  SettingsStore::SetFloat("v", std::numeric_limits<float>::quiet_NaN());
  SettingsStore::SetFloat("v", std::numeric_limits<float>::infinity());
  EXPECT_EQ(SettingsStore::GetFloat("v"), 0.5f);
}

TEST_F(SettingsStoreTest, AFailedSaveKeepsTheValuesAndTheNextSaveRetries) {
  WriteBytes(dir_ / "blocker", "a file where the data folder should be");
  // "blocker" is a plain file, so the data folder cannot be created beneath it until it is
  // removed.
  files::SetDataDirOverride(dir_ / "blocker" / "data");
  SettingsStore::SetInt("x", 3);

  EXPECT_FALSE(SettingsStore::Save());
  EXPECT_EQ(SettingsStore::GetInt("x"), 3);

  fs::remove(dir_ / "blocker");
  // There is no Set in between: the failed Save must have left the change pending, or this one
  // would write nothing.
  EXPECT_TRUE(SettingsStore::Save());
  EXPECT_EQ(nlohmann::json::parse(ReadBytes(dir_ / "blocker/data/settings.json"))["x"], 3);
}

}  // namespace
}  // namespace skyramp
