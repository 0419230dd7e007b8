#pragma once
// The one process-wide record of the game's state: economy, progress, car
// stats, settings, tutorial step and a few per-run navigation values.
//
// Screens read and change the fields directly (DataCentre::Coins += 5) and
// call Save() right after a change that must survive a restart. Load()
// refreshes every stored field from the save store, keeping a field's
// current value when the store has no entry for it. Each stored field is
// kept under its own name; array element i under the array's name followed
// by i in decimal ("LevelsMode_01" + "109").
//
// Not stored, fresh at every launch: EnvID, garage_btn, backButtonDisable,
// LevelsContainerPos_02, VehiclePrice.
#include <array>
#include <cstddef>
#include <cstdint>
#include <span>
#include <string>
#include <string_view>

namespace skyramp {

// Built-in initial contents of the tables; a save overrides the stored ones.
namespace data_centre_initial {

template <typename T, std::size_t N>
constexpr std::array<T, N> Filled(T value, T first) {
  std::array<T, N> a{};
  a.fill(value);
  a[0] = first;
  return a;
}
template <typename T, std::size_t N>
constexpr std::array<T, N> Filled(T value) {
  return Filled<T, N>(value, value);
}

inline constexpr std::array<float, 30> LevelsContainerPos_02{
    4267.3f, 4267.3f, 3752.0f, 3370.0f, 3078.0f, 2826.0f, 2421.0f, 2102.0f, 1846.0f, 1522.0f,
    1181.0f, 819.0f, 566.0f, 254.0f, -36.0f, -397.0f, -690.0f, -1033.0f, -1337.0f, -1670.0f,
    -1940.0f, -2260.0f, -2596.0f, -2904.0f, -3277.0f, -3455.0f, -3693.0f, -4152.0f, -4152.0f, -4252.0f};
inline constexpr std::array<bool, 3> UnlockEnvironment{true, false, false};
inline constexpr std::array<int32_t, 8> DailyRewardArray{1000, 1200, 1500, 1400, 1300, 1600, 1700, 2000};
// Element 8 really is 900000; 10 and 11 are never offered.
inline constexpr std::array<int32_t, 12> VehiclePrice{0,     2500,  8000,  15000,  20000,  30000,
                                                      40000, 70000, 900000, 100000, 120000, 150000};

inline constexpr std::array<float, 10> Car_SPEED{0.4f, 0.45f, 0.5f, 0.52f, 0.55f, 0.57f, 0.57f, 0.58f, 0.58f, 0.59f};
inline constexpr std::array<float, 10> Car_ACCEL{0.3f, 0.35f, 0.4f, 0.42f, 0.44f, 0.46f, 0.47f, 0.47f, 0.48f, 0.48f};
inline constexpr std::array<float, 10> Car_BRAKES{0.2f, 0.25f, 0.3f, 0.32f, 0.34f, 0.36f, 0.35f, 0.37f, 0.38f, 0.38f};
inline constexpr std::array<float, 10> Car_NITRO{0.44f, 0.48f, 0.52f, 0.58f, 0.55f, 0.59f, 0.58f, 0.58f, 0.62f, 0.64f};
inline constexpr std::array<float, 10> Car_HAND{0.25f, 0.35f, 0.45f, 0.48f, 0.52f, 0.55f, 0.45f, 0.48f, 0.52f, 0.55f};

inline constexpr std::array<int32_t, 10> Car_SPEED_ORIGNAL{100, 105, 110, 110, 110, 110, 110, 110, 115, 115};
inline constexpr std::array<int32_t, 10> Car_NITRO_ORIGNAL{180, 185, 190, 195, 200, 205, 210, 210, 210, 210};
inline constexpr std::array<int32_t, 10> Car_BRAKES_ORIGNAL{25000, 25000, 26000, 26000, 26000,
                                                            26000, 26000, 26000, 26000, 26000};
inline constexpr std::array<int32_t, 10> Car_ACCEL_ORIGNAL{20000, 21000, 22000, 23000, 24000,
                                                           25000, 22000, 23000, 24000, 25000};
inline constexpr std::array<int32_t, 10> Car_HAND_ORIGNAL{32, 32, 32, 33, 33, 34, 32, 33, 33, 34};

}  // namespace data_centre_initial

class DataCentre {
 public:
  // ---- scalars ----
  static inline int32_t CurrentLevel = 0;
  static inline int32_t EnvID = 0;                // not stored
  static inline bool garage_btn = false;          // not stored
  static inline bool backButtonDisable = false;   // not stored
  static inline int32_t Coins = 0;
  static inline int32_t Score = 0;
  static inline int32_t Stars = 0;
  static inline bool isRateus = true;
  static inline float ContainerPos1 = -1942.0f;
  static inline float ContainerPos2 = 4267.3f;
  static inline float MUSIC = 0.6f;
  static inline float SOUND = 0.6f;
  static inline float LevelCompleteMusicValue = 0.0f;
  static inline int32_t TotalStars = 0;
  static inline int32_t TutorialState = 0;
  static inline bool isMusic = true;
  static inline bool isSound = true;
  static inline bool isControl_Arrow = true;
  static inline int32_t Quality_Level = 1;
  static inline int32_t SelectedVehicle = 0;
  static inline int32_t CurrentVehicleinSelection = 0;
  static inline bool Upgrade_Level_Increment = true;
  static inline bool FirstTimeReward = true;
  static inline int32_t AdsIncrement2000 = 0;
  static inline int32_t AdsIncrement5000 = 0;
  static inline int32_t AdsIncrement15000 = 0;
  static inline int32_t AdsIncrement50000 = 0;
  static inline std::string LastDateAd1;

  // ---- levels and environments ----
  static inline std::array<int32_t, 110> LevelsMode_01 = data_centre_initial::Filled<int32_t, 110>(0, 1);
  static inline std::array<int32_t, 30> LevelsMode_02 = data_centre_initial::Filled<int32_t, 30>(0, 1);
  static inline std::array<int32_t, 110> LevelsStar_01{};
  static inline std::array<int32_t, 51> LevelsStar_02{};  // 51 for 30 levels: saves hold 51
  static inline std::array<float, 30> LevelsContainerPos_02 = data_centre_initial::LevelsContainerPos_02;  // not stored
  static inline std::array<bool, 3> UnlockEnvironment = data_centre_initial::UnlockEnvironment;
  static inline std::array<int32_t, 8> DailyRewardArray = data_centre_initial::DailyRewardArray;

  // ---- vehicles ----
  static inline std::array<bool, 10> VehicleUnlocked = data_centre_initial::Filled<bool, 10>(false, true);
  static inline std::array<int32_t, 12> VehiclePrice = data_centre_initial::VehiclePrice;  // not stored

  static inline std::array<float, 10> Car_SPEED = data_centre_initial::Car_SPEED;
  static inline std::array<float, 10> Car_ACCEL = data_centre_initial::Car_ACCEL;
  static inline std::array<float, 10> Car_BRAKES = data_centre_initial::Car_BRAKES;
  static inline std::array<float, 10> Car_NITRO = data_centre_initial::Car_NITRO;
  static inline std::array<float, 10> Car_HAND = data_centre_initial::Car_HAND;

  static inline std::array<int32_t, 10> Car_SPEED_ORIGNAL = data_centre_initial::Car_SPEED_ORIGNAL;
  static inline std::array<int32_t, 10> Car_NITRO_ORIGNAL = data_centre_initial::Car_NITRO_ORIGNAL;
  static inline std::array<int32_t, 10> Car_BRAKES_ORIGNAL = data_centre_initial::Car_BRAKES_ORIGNAL;
  static inline std::array<int32_t, 10> Car_ACCEL_ORIGNAL = data_centre_initial::Car_ACCEL_ORIGNAL;
  static inline std::array<int32_t, 10> Car_HAND_ORIGNAL = data_centre_initial::Car_HAND_ORIGNAL;

  static inline std::array<int32_t, 10> Car_SPEED_LEVEL = data_centre_initial::Filled<int32_t, 10>(1);
  static inline std::array<int32_t, 10> Car_NITRO_LEVEL = data_centre_initial::Filled<int32_t, 10>(1);
  static inline std::array<int32_t, 10> Car_BRAKES_LEVEL = data_centre_initial::Filled<int32_t, 10>(1);
  static inline std::array<int32_t, 10> Car_ACCEL_LEVEL = data_centre_initial::Filled<int32_t, 10>(1);
  static inline std::array<int32_t, 10> Car_HAND_LEVEL = data_centre_initial::Filled<int32_t, 10>(1);

  static inline std::array<float, 10> SPEED_IMPOV_DECIMAL{};
  static inline std::array<float, 10> ACCEL_IMPOV_DECIMAL{};
  static inline std::array<float, 10> BRAKES_IMPOV_DECIMAL{};
  static inline std::array<float, 10> NITRO_IMPOV_DECIMAL{};
  static inline std::array<float, 10> HAND_IMPOV_DECIMAL{};

  // ---- persistence ----
  static void Load();
  static void Save();

  // Element i under tag + decimal i, i from 0 upward. LoadArray keeps an
  // element's current value when the store lacks its key.
  static void LoadArray(std::span<int32_t> array, std::string_view tag);
  static void LoadArray(std::span<bool> array, std::string_view tag);
  static void LoadArray(std::span<float> array, std::string_view tag);
  static void SaveArray(std::span<const int32_t> array, std::string_view tag);
  static void SaveArray(std::span<const bool> array, std::string_view tag);
  static void SaveArray(std::span<const float> array, std::string_view tag);

  // Additions that cannot overflow: the result is held within 0 ..
  // INT32_MAX (a balance or a total score has no meaning below zero).
  // They return the new value and do not save.
  static int32_t AddCoins(int64_t amount);
  static int32_t AddScore(int64_t amount);

  // Every field back to its value at process start (tests).
  static void ResetToInitialValues();
};

}  // namespace skyramp
