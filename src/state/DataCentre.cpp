/*
 * Moves the static game state between memory and the preference store, and does the bounded
 * arithmetic on coins and score. Load and Save go through the same names, scalars first and then
 * arrays, and each array takes the overload that fits its element type. Both directions build
 * element keys with ElementKey, so what one writes the other finds. The add and reset functions
 * change memory only, so a caller follows them with Save when the change must last.
 */
#include "state/DataCentre.hpp"

#include <algorithm>
#include <charconv>
#include <limits>

#include "state/PreferenceStore.hpp"

namespace skyramp {

namespace {

// Reuses one key buffer per array: tag, then the index in decimal.
class ElementKey {
 public:
  explicit ElementKey(std::string_view tag) : key_(tag), tagLength_(tag.size()) { key_.reserve(tag.size() + 4); }
  // The returned view points into key_, so it holds only until the next call or the end of this
  // object. Use one key before asking for the next.
  std::string_view operator()(std::size_t index) {
    // A 64-bit index has at most 20 decimal digits, so 24 characters are enough and ec needs no
    // check.
    char digits[24];
    auto [end, ec] = std::to_chars(digits, digits + sizeof digits, index);
    // Cuts the key back to the bare tag, or digits from earlier calls would pile up. After
    // "LevelsMode_019" the resize leaves the 13 characters "LevelsMode_01", and index 10 then
    // gives "LevelsMode_0110".
    key_.resize(tagLength_);
    key_.append(digits, end);
    return key_;
  }

 private:
  std::string key_;
  std::size_t tagLength_;
};

// Adds in 64 bits and narrows only after clamping. 100 plus -250 makes -150 and returns 0;
// 2147483647 plus 5 makes 2147483652 and returns 2147483647.
int32_t ClampedAdd(int32_t current, int64_t amount) {
  // Clamp the amount first so the 64-bit sum itself cannot overflow.
  constexpr int64_t kRange = int64_t{1} << 33;
  // Limiting the amount to 2^33 never alters the result, because that is more than the whole
  // 32-bit range: from any current value it already carries the sum past 0 or INT32_MAX.
  const int64_t sum = int64_t{current} + std::clamp(amount, -kRange, kRange);
  return static_cast<int32_t>(std::clamp<int64_t>(sum, 0, std::numeric_limits<int32_t>::max()));
}

}  // namespace

// The element's own value is passed as the fallback, so a save with fewer elements fills the front
// of the array and leaves the tail as it was.
void DataCentre::LoadArray(std::span<int32_t> array, std::string_view tag) {
  ElementKey key(tag);
  for (std::size_t i = 0; i < array.size(); ++i) array[i] = PreferenceStore::ReadInt(key(i), array[i]);
}

// std::array<bool, N> converts to a span of bool and to no other span here, so the compiler picks
// the matching store call and a wrong type cannot slip in.
void DataCentre::LoadArray(std::span<bool> array, std::string_view tag) {
  ElementKey key(tag);
  for (std::size_t i = 0; i < array.size(); ++i) array[i] = PreferenceStore::ReadBool(key(i), array[i]);
}

void DataCentre::LoadArray(std::span<float> array, std::string_view tag) {
  ElementKey key(tag);
  for (std::size_t i = 0; i < array.size(); ++i) array[i] = PreferenceStore::ReadFloat(key(i), array[i]);
}

// Writes each element, changed or not. The length comes from the field itself, so resizing an
// array also changes how many keys are written.
void DataCentre::SaveArray(std::span<const int32_t> array, std::string_view tag) {
  ElementKey key(tag);
  for (std::size_t i = 0; i < array.size(); ++i) PreferenceStore::WriteInt(key(i), array[i]);
}

void DataCentre::SaveArray(std::span<const bool> array, std::string_view tag) {
  ElementKey key(tag);
  for (std::size_t i = 0; i < array.size(); ++i) PreferenceStore::WriteBool(key(i), array[i]);
}

void DataCentre::SaveArray(std::span<const float> array, std::string_view tag) {
  ElementKey key(tag);
  for (std::size_t i = 0; i < array.size(); ++i) PreferenceStore::WriteFloat(key(i), array[i]);
}

// Merges the store into memory rather than replacing it: a key that is absent leaves whatever the
// field holds now, even if play has changed it. For built-in values in those gaps, call
// ResetToInitialValues first. The quoted names are the save format, so renaming a field must leave
// its string alone or existing saves lose that value.
void DataCentre::Load() {
  using PS = PreferenceStore;
  Coins = PS::ReadInt("Coins", Coins);
  Score = PS::ReadInt("Score", Score);
  Stars = PS::ReadInt("Stars", Stars);
  MUSIC = PS::ReadFloat("MUSIC", MUSIC);
  SOUND = PS::ReadFloat("SOUND", SOUND);
  LevelCompleteMusicValue = PS::ReadFloat("LevelCompleteMusicValue", LevelCompleteMusicValue);
  FirstTimeReward = PS::ReadBool("FirstTimeReward", FirstTimeReward);
  CurrentLevel = PS::ReadInt("CurrentLevel", CurrentLevel);
  AdsIncrement2000 = PS::ReadInt("AdsIncrement2000", AdsIncrement2000);
  AdsIncrement5000 = PS::ReadInt("AdsIncrement5000", AdsIncrement5000);
  AdsIncrement15000 = PS::ReadInt("AdsIncrement15000", AdsIncrement15000);
  AdsIncrement50000 = PS::ReadInt("AdsIncrement50000", AdsIncrement50000);
  LastDateAd1 = PS::ReadText("LastDateAd1", LastDateAd1);
  SelectedVehicle = PS::ReadInt("SelectedVehicle", SelectedVehicle);
  CurrentVehicleinSelection = PS::ReadInt("CurrentVehicleinSelection", CurrentVehicleinSelection);
  Upgrade_Level_Increment = PS::ReadBool("Upgrade_Level_Increment", Upgrade_Level_Increment);
  TotalStars = PS::ReadInt("TotalStars", TotalStars);
  TutorialState = PS::ReadInt("TutorialState", TutorialState);
  ContainerPos1 = PS::ReadFloat("ContainerPos1", ContainerPos1);
  ContainerPos2 = PS::ReadFloat("ContainerPos2", ContainerPos2);
  isRateus = PS::ReadBool("isRateus", isRateus);
  isMusic = PS::ReadBool("isMusic", isMusic);
  isSound = PS::ReadBool("isSound", isSound);
  isControl_Arrow = PS::ReadBool("isControl_Arrow", isControl_Arrow);
  Quality_Level = PS::ReadInt("Quality_Level", Quality_Level);

  LoadArray(LevelsMode_01, "LevelsMode_01");
  LoadArray(LevelsMode_02, "LevelsMode_02");
  LoadArray(LevelsStar_01, "LevelsStar_01");
  // Reads all 51 elements, keys "LevelsStar_020" to "LevelsStar_0250", not just one for each of
  // the 30 levels.
  LoadArray(LevelsStar_02, "LevelsStar_02");
  LoadArray(UnlockEnvironment, "UnlockEnvironment");
  LoadArray(DailyRewardArray, "DailyRewardArray");
  LoadArray(VehicleUnlocked, "VehicleUnlocked");
  LoadArray(Car_SPEED, "Car_SPEED");
  LoadArray(Car_ACCEL, "Car_ACCEL");
  LoadArray(Car_BRAKES, "Car_BRAKES");
  LoadArray(Car_NITRO, "Car_NITRO");
  LoadArray(Car_HAND, "Car_HAND");
  LoadArray(Car_SPEED_ORIGNAL, "Car_SPEED_ORIGNAL");
  LoadArray(Car_ACCEL_ORIGNAL, "Car_ACCEL_ORIGNAL");
  LoadArray(Car_BRAKES_ORIGNAL, "Car_BRAKES_ORIGNAL");
  LoadArray(Car_NITRO_ORIGNAL, "Car_NITRO_ORIGNAL");
  LoadArray(Car_HAND_ORIGNAL, "Car_HAND_ORIGNAL");
  LoadArray(Car_SPEED_LEVEL, "Car_SPEED_LEVEL");
  LoadArray(Car_ACCEL_LEVEL, "Car_ACCEL_LEVEL");
  LoadArray(Car_BRAKES_LEVEL, "Car_BRAKES_LEVEL");
  LoadArray(Car_NITRO_LEVEL, "Car_NITRO_LEVEL");
  LoadArray(Car_HAND_LEVEL, "Car_HAND_LEVEL");
  LoadArray(SPEED_IMPOV_DECIMAL, "SPEED_IMPOV_DECIMAL");
  LoadArray(ACCEL_IMPOV_DECIMAL, "ACCEL_IMPOV_DECIMAL");
  LoadArray(BRAKES_IMPOV_DECIMAL, "BRAKES_IMPOV_DECIMAL");
  LoadArray(NITRO_IMPOV_DECIMAL, "NITRO_IMPOV_DECIMAL");
  LoadArray(HAND_IMPOV_DECIMAL, "HAND_IMPOV_DECIMAL");
}

// Rewrites the whole stored state, not just what changed. Its list must mirror Load: a field named
// only here is never restored, and one named only in Load is never written.
void DataCentre::Save() {
  using PS = PreferenceStore;
  PS::WriteInt("Coins", Coins);
  PS::WriteInt("Score", Score);
  PS::WriteInt("Stars", Stars);
  PS::WriteFloat("MUSIC", MUSIC);
  PS::WriteFloat("SOUND", SOUND);
  PS::WriteFloat("LevelCompleteMusicValue", LevelCompleteMusicValue);
  PS::WriteBool("FirstTimeReward", FirstTimeReward);
  PS::WriteInt("CurrentLevel", CurrentLevel);
  PS::WriteInt("AdsIncrement2000", AdsIncrement2000);
  PS::WriteInt("AdsIncrement5000", AdsIncrement5000);
  PS::WriteInt("AdsIncrement15000", AdsIncrement15000);
  PS::WriteInt("AdsIncrement50000", AdsIncrement50000);
  PS::WriteText("LastDateAd1", LastDateAd1);
  PS::WriteInt("SelectedVehicle", SelectedVehicle);
  PS::WriteInt("CurrentVehicleinSelection", CurrentVehicleinSelection);
  PS::WriteBool("Upgrade_Level_Increment", Upgrade_Level_Increment);
  PS::WriteInt("TotalStars", TotalStars);
  PS::WriteInt("TutorialState", TutorialState);
  PS::WriteFloat("ContainerPos1", ContainerPos1);
  PS::WriteFloat("ContainerPos2", ContainerPos2);
  PS::WriteBool("isRateus", isRateus);
  PS::WriteBool("isMusic", isMusic);
  PS::WriteBool("isSound", isSound);
  PS::WriteBool("isControl_Arrow", isControl_Arrow);
  PS::WriteInt("Quality_Level", Quality_Level);

  SaveArray(LevelsMode_01, "LevelsMode_01");
  SaveArray(LevelsMode_02, "LevelsMode_02");
  SaveArray(LevelsStar_01, "LevelsStar_01");
  SaveArray(LevelsStar_02, "LevelsStar_02");
  SaveArray(UnlockEnvironment, "UnlockEnvironment");
  // Tables with built-in contents are written too, and the stored copy wins at the next Load.
  // Editing such a table in the header therefore does not reach a player who has already saved.
  SaveArray(DailyRewardArray, "DailyRewardArray");
  SaveArray(VehicleUnlocked, "VehicleUnlocked");
  SaveArray(Car_SPEED, "Car_SPEED");
  SaveArray(Car_ACCEL, "Car_ACCEL");
  SaveArray(Car_BRAKES, "Car_BRAKES");
  SaveArray(Car_NITRO, "Car_NITRO");
  SaveArray(Car_HAND, "Car_HAND");
  SaveArray(Car_SPEED_ORIGNAL, "Car_SPEED_ORIGNAL");
  SaveArray(Car_ACCEL_ORIGNAL, "Car_ACCEL_ORIGNAL");
  SaveArray(Car_BRAKES_ORIGNAL, "Car_BRAKES_ORIGNAL");
  SaveArray(Car_NITRO_ORIGNAL, "Car_NITRO_ORIGNAL");
  SaveArray(Car_HAND_ORIGNAL, "Car_HAND_ORIGNAL");
  SaveArray(Car_SPEED_LEVEL, "Car_SPEED_LEVEL");
  SaveArray(Car_ACCEL_LEVEL, "Car_ACCEL_LEVEL");
  SaveArray(Car_BRAKES_LEVEL, "Car_BRAKES_LEVEL");
  SaveArray(Car_NITRO_LEVEL, "Car_NITRO_LEVEL");
  SaveArray(Car_HAND_LEVEL, "Car_HAND_LEVEL");
  SaveArray(SPEED_IMPOV_DECIMAL, "SPEED_IMPOV_DECIMAL");
  SaveArray(ACCEL_IMPOV_DECIMAL, "ACCEL_IMPOV_DECIMAL");
  SaveArray(BRAKES_IMPOV_DECIMAL, "BRAKES_IMPOV_DECIMAL");
  SaveArray(NITRO_IMPOV_DECIMAL, "NITRO_IMPOV_DECIMAL");
  SaveArray(HAND_IMPOV_DECIMAL, "HAND_IMPOV_DECIMAL");

  // Comes once, after the last write, so that it covers the full set.
  PS::Flush();
}

// Returns the balance after clamping. A negative amount spends, but a shortfall is not refused:
// with 300 coins, adding -500 returns 0. Compare the price with Coins before calling.
int32_t DataCentre::AddCoins(int64_t amount) { return Coins = ClampedAdd(Coins, amount); }

int32_t DataCentre::AddScore(int64_t amount) { return Score = ClampedAdd(Score, amount); }

// Leaves the store alone: a later Load brings saved values back, while a later Save overwrites
// them. The scalar values repeat the header's initialisers by hand, so change both together; the
// tables draw on the shared data_centre_initial constants.
void DataCentre::ResetToInitialValues() {
  namespace init = data_centre_initial;
  CurrentLevel = 0;
  EnvID = 0;
  garage_btn = false;
  backButtonDisable = false;
  Coins = 0;
  Score = 0;
  Stars = 0;
  isRateus = true;
  ContainerPos1 = -1942.0f;
  ContainerPos2 = 4267.3f;
  MUSIC = 0.6f;
  SOUND = 0.6f;
  LevelCompleteMusicValue = 0.0f;
  TotalStars = 0;
  TutorialState = 0;
  isMusic = true;
  isSound = true;
  isControl_Arrow = true;
  Quality_Level = 1;
  SelectedVehicle = 0;
  CurrentVehicleinSelection = 0;
  Upgrade_Level_Increment = true;
  FirstTimeReward = true;
  AdsIncrement2000 = 0;
  AdsIncrement5000 = 0;
  AdsIncrement15000 = 0;
  AdsIncrement50000 = 0;
  LastDateAd1.clear();

  // Fills with 0, then sets element 0 to 1, so just the first of the 110 entries starts nonzero.
  LevelsMode_01 = init::Filled<int32_t, 110>(0, 1);
  LevelsMode_02 = init::Filled<int32_t, 30>(0, 1);
  LevelsStar_01 = {};
  LevelsStar_02 = {};
  LevelsContainerPos_02 = init::LevelsContainerPos_02;
  UnlockEnvironment = init::UnlockEnvironment;
  DailyRewardArray = init::DailyRewardArray;
  // Vehicle 0 starts unlocked and the other nine locked.
  VehicleUnlocked = init::Filled<bool, 10>(false, true);
  VehiclePrice = init::VehiclePrice;
  Car_SPEED = init::Car_SPEED;
  Car_ACCEL = init::Car_ACCEL;
  Car_BRAKES = init::Car_BRAKES;
  Car_NITRO = init::Car_NITRO;
  Car_HAND = init::Car_HAND;
  Car_SPEED_ORIGNAL = init::Car_SPEED_ORIGNAL;
  Car_NITRO_ORIGNAL = init::Car_NITRO_ORIGNAL;
  Car_BRAKES_ORIGNAL = init::Car_BRAKES_ORIGNAL;
  Car_ACCEL_ORIGNAL = init::Car_ACCEL_ORIGNAL;
  Car_HAND_ORIGNAL = init::Car_HAND_ORIGNAL;
  // The one-argument form gives element 0 the same value as the rest, so all ten start at 1.
  Car_SPEED_LEVEL = init::Filled<int32_t, 10>(1);
  Car_NITRO_LEVEL = init::Filled<int32_t, 10>(1);
  Car_BRAKES_LEVEL = init::Filled<int32_t, 10>(1);
  Car_ACCEL_LEVEL = init::Filled<int32_t, 10>(1);
  Car_HAND_LEVEL = init::Filled<int32_t, 10>(1);
  SPEED_IMPOV_DECIMAL = {};
  ACCEL_IMPOV_DECIMAL = {};
  BRAKES_IMPOV_DECIMAL = {};
  NITRO_IMPOV_DECIMAL = {};
  HAND_IMPOV_DECIMAL = {};
}

}  // namespace skyramp
