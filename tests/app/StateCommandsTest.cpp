// state / set / save / load / play against the real game state.
#include <gtest/gtest.h>

#include <string>

#include "app/AutomationDriver.hpp"
#include "app/HeadlessRunner.hpp"
#include "AppTestSupport.hpp"
#include "state/DataCentreFields.hpp"

namespace skyramp {
namespace {

class StateCommandsTest : public ::testing::Test {
 protected:
  // Checks that the command succeeded and returns its answer, or a null Json if there was none, so
  // that the calling test can carry on.
  Json Ok(const std::string& line) {
    auto out = driver_.Execute(line);
    EXPECT_TRUE(out && out->ok) << line << " answered " << (out ? out->answer.dump() : "nothing");
    return out ? out->answer : Json();
  }
  testing::CleanState state_;
  HeadlessRunner runner_;
  AutomationDriver driver_{runner_};
};

TEST_F(StateCommandsTest, SetThenStateReadsBackEachType) {
  struct Case {
    std::string field, value;
    Json expected;
  };
  // Values such as 0.7 and 4267.3 have no exact float form. They compare equal here because the
  // answer gives the float's short decimal form; plain widening of 0.7f would give about
  // 0.69999999.
  const Case cases[] = {
      {"Coins", "1500", 1500},
      {"Coins", "+7", 7},
      {"Coins", "-3", -3},  // test set-up may need odd values; the type is what is checked
      {"MUSIC", "0.25", 0.25},
      {"ContainerPos2", "4267.3", 4267.3},
      {"isMusic", "false", false},
      {"LastDateAd1", "2024-05-01 10:00", "2024-05-01 10:00"},
      {"LevelsMode_01[109]", "1", 1},
      {"VehicleUnlocked[3]", "true", true},
      {"Car_SPEED[9]", "0.7", 0.7},
  };
  for (const auto& c : cases) {
    // The quotes keep a value with a space, such as the date and time, in one token. Without them
    // that row would have too many arguments.
    Json set = Ok("set " + c.field + " \"" + c.value + "\"");
    EXPECT_EQ(set["value"], c.expected) << c.field;
    // Read back by a second command, so a set that merely echoed its input would be caught.
    Json got = Ok("state " + c.field);
    EXPECT_EQ(got["field"], c.field);
    EXPECT_EQ(got["value"], c.expected) << c.field;
  }
  EXPECT_EQ(DataCentre::LevelsMode_01[109], 1) << "set changes the game's own field";
  EXPECT_TRUE(DataCentre::VehicleUnlocked[3]);
}

TEST_F(StateCommandsTest, StateWithoutAFieldListsEveryField) {
  Json all = Ok("state")["state"];
  // Goes through the field table itself, so a field added there is covered without a change here.
  for (const auto& f : DataCentreFields()) {
    // Checked before indexing, because operator[] on a Json that is not const inserts a null for a
    // missing key.
    ASSERT_TRUE(all.contains(std::string(f.name))) << f.name;
    if (f.isArray()) {
      EXPECT_EQ(all[std::string(f.name)].size(), f.size()) << f.name;
    }
  }
  EXPECT_EQ(all["LevelsMode_01"][0], 1) << "level 1 starts unlocked";
  EXPECT_EQ(all["MUSIC"], 0.6) << "floats read as their short form";
  EXPECT_EQ(all["VehiclePrice"][8], 900000);
}

TEST_F(StateCommandsTest, SaveKeepsAFieldThatLoadBringsBack) {
  Ok("set Coins 4321");
  Ok("set LevelsStar_01[4] 3");
  Json saved = Ok("save");
  EXPECT_EQ(saved["file"], (state_.dir() / "a.bin").string());
  // Both fields are overwritten between save and load. Otherwise a load that did nothing would
  // pass.
  Ok("set Coins 1");
  Ok("set LevelsStar_01[4] 0");
  Ok("load");
  EXPECT_EQ(Ok("state Coins")["value"], 4321);
  EXPECT_EQ(Ok("state LevelsStar_01[4]")["value"], 3);
}

TEST_F(StateCommandsTest, SetAloneSavesNothing) {
  Ok("set Coins 77");
  // The store and the fields are both put back to their initial state, so load could bring back 77
  // just if set had written it out.
  PreferenceStore::ResetForTests();
  DataCentre::ResetToInitialValues();
  Ok("load");
  EXPECT_EQ(DataCentre::Coins, 0);
}

TEST_F(StateCommandsTest, PlayChoosesTheLevelAndLoadsItsEnvironment) {
  struct Case {
    int env, level, car;
    std::string scene;
  };
  // The rows use the highest level of environments 1 and 2 (109 and 29) and the highest car (9).
  // The last row's car, 1, is the one expected after the reload at the end, so changing the order
  // changes that check.
  const Case cases[] = {{1, 109, 2, "GamePlay01"}, {2, 29, 0, "GamePlay02"}, {3, 0, 9, "FreeRoam"},
                        {1, 0, 1, "GamePlay01"}};  // a restart of the scene already loaded
  for (const auto& c : cases) {
    Json a = Ok("play " + std::to_string(c.env) + " " + std::to_string(c.level) + " " + std::to_string(c.car));
    EXPECT_EQ(a["scene"], c.scene);
    EXPECT_EQ(Ok("scene")["name"], c.scene) << "the scene is active when play answers";
    EXPECT_EQ(DataCentre::EnvID, c.env);
    EXPECT_EQ(DataCentre::CurrentLevel, c.level);
    EXPECT_EQ(DataCentre::CurrentVehicleinSelection, c.car);
    EXPECT_EQ(DataCentre::SelectedVehicle, c.car) << "as the garage's Play stores it";
  }
  // With memory reset, the car read after Load can come just from what play saved.
  PreferenceStore::ResetForTests();
  DataCentre::ResetToInitialValues();
  DataCentre::Load();
  EXPECT_EQ(DataCentre::SelectedVehicle, 1) << "play saves like the garage does";
}

TEST_F(StateCommandsTest, PlayWithoutACarKeepsTheOneInSelection) {
  // Set directly and not through a command. Play without a CAR must leave it alone and still copy
  // it to SelectedVehicle.
  DataCentre::CurrentVehicleinSelection = 4;
  Ok("play 2 3");
  EXPECT_EQ(DataCentre::CurrentVehicleinSelection, 4);
  EXPECT_EQ(DataCentre::SelectedVehicle, 4);
}

}  // namespace
}  // namespace skyramp
