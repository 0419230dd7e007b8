#pragma once
// The track templates of the two level environments, one per level index
// (110 for environment 1, 30 for environment 2; none for any other). Each is
// planned and built only when the level scene creates it, from
// (environment, level) alone, so the same level is the same track every time.
#include <vector>

#include "platform/core/Engine.hpp"

namespace skyramp {

std::vector<Prefab> LevelTrackTemplates(int environment);

}  // namespace skyramp
