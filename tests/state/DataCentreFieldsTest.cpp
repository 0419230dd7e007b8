// The name table must point every name at the field the save keeps under
// that name; a slip here would make `set X` change Y.
#include "state/DataCentreFields.hpp"

#include <gtest/gtest.h>

#include <set>
#include <string>

#include "platform_device/TempDataDir.hpp"
#include "state/DataCentre.hpp"
#include "state/PreferenceStore.hpp"

namespace skyramp {
namespace {

// DataCentre and PreferenceStore hold static state that outlives a test, so both are reset before
// and after each one. dir_ is built before the constructor body and destroyed after the destructor
// body, so both resets run while the temporary folder exists.
class DataCentreFieldsTest : public ::testing::Test {
 protected:
  DataCentreFieldsTest() { Reset(); }
  ~DataCentreFieldsTest() override { Reset(); }
  static void Reset() {
    DataCentre::ResetToInitialValues();
    PreferenceStore::ResetForTests();
  }
  testing::TempDataDir dir_;
};

// Array elements are saved under the name with the index appended directly, without a separator:
// element 50 of LevelsStar_02 becomes LevelsStar_0250. For a scalar, i is ignored.
std::string SaveKey(const DataCentreField& f, std::size_t i) {
  return f.isArray() ? std::string(f.name) + std::to_string(i) : std::string(f.name);
}

TEST_F(DataCentreFieldsTest, EachNameReachesTheFieldSavedUnderIt) {
  // A distinct value in every element, written through the table...
  int32_t next = 1000;
  for (const auto& f : DataCentreFields()) {
    std::visit(
        [&](auto& r) {
          using R = std::decay_t<decltype(r)>;
          auto mark = [&](auto& v) {
            using V = std::decay_t<decltype(v)>;
            if constexpr (std::is_same_v<V, std::string>) {
              v = "text" + std::to_string(next++);
            } else if constexpr (std::is_same_v<V, bool>) {
              // A bool has only two values and cannot be distinct, so flipping it at least moves
              // it off its initial value.
              v = !v;
            } else {
              v = static_cast<V>(next++);
            }
          };
          if constexpr (std::is_pointer_v<R>) {
            mark(*r);
          } else {
            for (auto& v : r) mark(v);
          }
        },
        f.ref);
  }
  DataCentre::Save();

  // ...must come back from the save under the field's own key, and every
  // saved key must be one of the table's.
  std::size_t storedKeys = 0;
  for (const auto& f : DataCentreFields())
    if (f.stored) storedKeys += f.size();
  // Together with the Contains checks below, this shows that the two key sets are equal. It has to
  // run before the reads, because reading a missing key would add it and raise the count.
  EXPECT_EQ(PreferenceStore::EntryCount(), storedKeys) << "the save holds a field the table does not list";
  for (const auto& f : DataCentreFields()) {
    for (std::size_t i = 0; i < f.size(); ++i) {
      const std::string key = SaveKey(f, i);
      if (!f.stored) {
        EXPECT_FALSE(PreferenceStore::Contains(key)) << key << " is not meant to be saved";
        continue;
      }
      ASSERT_TRUE(PreferenceStore::Contains(key)) << key << " is missing from the save";
      std::visit(
          [&](auto& r) {
            using R = std::decay_t<decltype(r)>;
            auto check = [&](const auto& v) {
              using V = std::decay_t<decltype(v)>;
              if constexpr (std::is_same_v<V, std::string>) {
                EXPECT_EQ(PreferenceStore::ReadText(key, "?"), v) << key;
              } else if constexpr (std::is_same_v<V, bool>) {
                // The fallback is the opposite of the expected value, so a missing or wrongly
                // typed entry fails here. The -1 fallbacks below work the same way, as the marks
                // start at 1000.
                EXPECT_EQ(PreferenceStore::ReadBool(key, !v), v) << key;
              } else if constexpr (std::is_same_v<V, float>) {
                EXPECT_EQ(PreferenceStore::ReadFloat(key, -1.0f), v) << key;
              } else {
                EXPECT_EQ(PreferenceStore::ReadInt(key, -1), v) << key;
              }
            };
            if constexpr (std::is_pointer_v<R>) {
              check(*r);
            } else {
              check(r[i]);
            }
          },
          f.ref);
    }
  }
}

TEST_F(DataCentreFieldsTest, NamesAreUniqueAndFound) {
  std::set<std::string_view> seen;
  for (const auto& f : DataCentreFields()) {
    EXPECT_TRUE(seen.insert(f.name).second) << f.name << " is listed twice";
    // Comparing addresses requires the lookup to return the table's own entry, not a copy or
    // another entry of the same name.
    EXPECT_EQ(FindDataCentreField(f.name), &f);
  }
  EXPECT_EQ(FindDataCentreField("coins"), nullptr) << "names are exact";
  ASSERT_NE(FindDataCentreField("LevelsStar_02"), nullptr);
  EXPECT_EQ(FindDataCentreField("LevelsStar_02")->size(), 51u);
  EXPECT_EQ(FindDataCentreField("Car_SPEED_ORIGNAL")->typeName(), "int");
  EXPECT_EQ(FindDataCentreField("MUSIC")->typeName(), "float");
}

}  // namespace
}  // namespace skyramp
