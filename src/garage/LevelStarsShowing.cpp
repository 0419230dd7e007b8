/*
 * Looks up a level's stars in the table of the current environment and lights that many images,
 * after switching them all off.
 */
#include "garage/LevelStarsShowing.hpp"

#include <algorithm>

#include "garage/SceneRefs.hpp"
#include "state/DataCentre.hpp"

namespace skyramp {

namespace {

template <std::size_t N>
int StarsAt(const std::array<int32_t, N>& table, int level) {
  // A level outside the table reads as no stars.
  return level >= 0 && static_cast<std::size_t>(level) < N ? table[static_cast<std::size_t>(level)] : 0;
}

}  // namespace

void LevelStarsShowing::OnEnable() {
  refs::ShowAll(ForegroundStars, false);
  stars = DataCentre::EnvID == 1 ? StarsAt(DataCentre::LevelsStar_01, levelNo) : StarsAt(DataCentre::LevelsStar_02, levelNo);
  // Keeps a saved count from indexing past the images or below zero.
  const int shown = std::clamp(stars, 0, static_cast<int>(ForegroundStars.size()));
  for (int i = 0; i < shown; ++i) refs::Show(ForegroundStars[static_cast<std::size_t>(i)], true);
}

}  // namespace skyramp
