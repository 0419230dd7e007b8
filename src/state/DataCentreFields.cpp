/*
 * Describes DataCentre's static fields in one table, so that code can list them or find one by
 * name at run time. An entry refers to its field through a pointer for a scalar or a span for an
 * array, so access through it reaches the live value, not a copy. The kind of reference held also
 * decides the reported size and type name. The table neither loads nor saves.
 */
#include "state/DataCentreFields.hpp"

#include <array>

#include "state/DataCentre.hpp"

namespace skyramp {

namespace {

using DC = DataCentre;

// Fields not stored by Save(): fresh at each launch.
constexpr bool kNotStored = false;

// The array's length is deduced from its entries, so a new field needs just one more line. The
// five entries marked kNotStored are the fields that Save leaves out; the mark does not control
// saving, so keep the two in step by hand.
const std::array kFields{
    DataCentreField{"CurrentLevel", &DC::CurrentLevel},
    DataCentreField{"EnvID", &DC::EnvID, kNotStored},
    DataCentreField{"garage_btn", &DC::garage_btn, kNotStored},
    DataCentreField{"backButtonDisable", &DC::backButtonDisable, kNotStored},
    DataCentreField{"Coins", &DC::Coins},
    DataCentreField{"Score", &DC::Score},
    DataCentreField{"Stars", &DC::Stars},
    DataCentreField{"isRateus", &DC::isRateus},
    DataCentreField{"ContainerPos1", &DC::ContainerPos1},
    DataCentreField{"ContainerPos2", &DC::ContainerPos2},
    DataCentreField{"MUSIC", &DC::MUSIC},
    DataCentreField{"SOUND", &DC::SOUND},
    DataCentreField{"LevelCompleteMusicValue", &DC::LevelCompleteMusicValue},
    DataCentreField{"TotalStars", &DC::TotalStars},
    DataCentreField{"TutorialState", &DC::TutorialState},
    DataCentreField{"isMusic", &DC::isMusic},
    DataCentreField{"isSound", &DC::isSound},
    DataCentreField{"isControl_Arrow", &DC::isControl_Arrow},
    DataCentreField{"Quality_Level", &DC::Quality_Level},
    DataCentreField{"SelectedVehicle", &DC::SelectedVehicle},
    DataCentreField{"CurrentVehicleinSelection", &DC::CurrentVehicleinSelection},
    DataCentreField{"Upgrade_Level_Increment", &DC::Upgrade_Level_Increment},
    DataCentreField{"FirstTimeReward", &DC::FirstTimeReward},
    DataCentreField{"AdsIncrement2000", &DC::AdsIncrement2000},
    DataCentreField{"AdsIncrement5000", &DC::AdsIncrement5000},
    DataCentreField{"AdsIncrement15000", &DC::AdsIncrement15000},
    DataCentreField{"AdsIncrement50000", &DC::AdsIncrement50000},
    DataCentreField{"LastDateAd1", &DC::LastDateAd1},

    DataCentreField{"LevelsMode_01", std::span<int32_t>(DC::LevelsMode_01)},
    DataCentreField{"LevelsMode_02", std::span<int32_t>(DC::LevelsMode_02)},
    DataCentreField{"LevelsStar_01", std::span<int32_t>(DC::LevelsStar_01)},
    DataCentreField{"LevelsStar_02", std::span<int32_t>(DC::LevelsStar_02)},
    DataCentreField{"LevelsContainerPos_02", std::span<float>(DC::LevelsContainerPos_02), kNotStored},
    DataCentreField{"UnlockEnvironment", std::span<bool>(DC::UnlockEnvironment)},
    DataCentreField{"DailyRewardArray", std::span<int32_t>(DC::DailyRewardArray)},

    DataCentreField{"VehicleUnlocked", std::span<bool>(DC::VehicleUnlocked)},
    DataCentreField{"VehiclePrice", std::span<int32_t>(DC::VehiclePrice), kNotStored},

    DataCentreField{"Car_SPEED", std::span<float>(DC::Car_SPEED)},
    DataCentreField{"Car_ACCEL", std::span<float>(DC::Car_ACCEL)},
    DataCentreField{"Car_BRAKES", std::span<float>(DC::Car_BRAKES)},
    DataCentreField{"Car_NITRO", std::span<float>(DC::Car_NITRO)},
    DataCentreField{"Car_HAND", std::span<float>(DC::Car_HAND)},

    DataCentreField{"Car_SPEED_ORIGNAL", std::span<int32_t>(DC::Car_SPEED_ORIGNAL)},
    DataCentreField{"Car_NITRO_ORIGNAL", std::span<int32_t>(DC::Car_NITRO_ORIGNAL)},
    DataCentreField{"Car_BRAKES_ORIGNAL", std::span<int32_t>(DC::Car_BRAKES_ORIGNAL)},
    DataCentreField{"Car_ACCEL_ORIGNAL", std::span<int32_t>(DC::Car_ACCEL_ORIGNAL)},
    DataCentreField{"Car_HAND_ORIGNAL", std::span<int32_t>(DC::Car_HAND_ORIGNAL)},

    DataCentreField{"Car_SPEED_LEVEL", std::span<int32_t>(DC::Car_SPEED_LEVEL)},
    DataCentreField{"Car_NITRO_LEVEL", std::span<int32_t>(DC::Car_NITRO_LEVEL)},
    DataCentreField{"Car_BRAKES_LEVEL", std::span<int32_t>(DC::Car_BRAKES_LEVEL)},
    DataCentreField{"Car_ACCEL_LEVEL", std::span<int32_t>(DC::Car_ACCEL_LEVEL)},
    DataCentreField{"Car_HAND_LEVEL", std::span<int32_t>(DC::Car_HAND_LEVEL)},

    DataCentreField{"SPEED_IMPOV_DECIMAL", std::span<float>(DC::SPEED_IMPOV_DECIMAL)},
    DataCentreField{"ACCEL_IMPOV_DECIMAL", std::span<float>(DC::ACCEL_IMPOV_DECIMAL)},
    DataCentreField{"BRAKES_IMPOV_DECIMAL", std::span<float>(DC::BRAKES_IMPOV_DECIMAL)},
    DataCentreField{"NITRO_IMPOV_DECIMAL", std::span<float>(DC::NITRO_IMPOV_DECIMAL)},
    DataCentreField{"HAND_IMPOV_DECIMAL", std::span<float>(DC::HAND_IMPOV_DECIMAL)},
};

}  // namespace

std::size_t DataCentreField::size() const {
  return std::visit(
      [](const auto& r) -> std::size_t {
        // Must be decided at compile time, since a pointer has no size() and an ordinary if would
        // not compile. A text field counts as 1 whatever its length, while LevelsStar_02 gives 51.
        if constexpr (std::is_pointer_v<std::decay_t<decltype(r)>>) {
          return 1;
        } else {
          return r.size();
        }
      },
      ref);
}

std::string_view DataCentreField::typeName() const {
  // Names follow the order of the variant's alternatives, scalars before arrays, which is why
  // "int", "float" and "bool" appear twice. Index 3 gives "text" and index 4 "int" again.
  // Reordering or adding alternatives means changing this list too.
  static constexpr std::array<std::string_view, 7> kNames{"int", "float", "bool", "text", "int", "float", "bool"};
  return kNames[ref.index()];
}

// The table lives as long as the process, so the span stays valid. Entries are const, yet the
// fields they refer to can still be written through them.
std::span<const DataCentreField> DataCentreFields() { return kFields; }

// Compares whole names, case included, from the front. Array elements have no entries:
// "LevelsMode_01" is found, but the element key "LevelsMode_010" gives nullptr.
const DataCentreField* FindDataCentreField(std::string_view name) {
  // Iterating by reference matters: the address returned must be that of the table entry, not of a
  // loop copy that is gone on return.
  for (const auto& f : kFields)
    if (f.name == name) return &f;
  return nullptr;
}

}  // namespace skyramp
