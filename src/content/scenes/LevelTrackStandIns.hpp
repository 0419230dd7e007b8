#pragma once
// STAND-IN until the track generator exists: the track templates of the two
// level environments, a few hand-made courses repeated over the level list
// (110 entries for environment 1, 30 for environment 2). Each track brings
// one "SpawnPoint", a "Finish" trigger with its "FinishParticals" effect, a
// "gameover" catch surface below, a couple of obstacles, and its racing line
// for the autopilot (a TrackRoute on the track's root).
#include <vector>

#include "platform/core/Engine.hpp"

namespace skyramp {

// The number of levels of an environment (1 or 2); 0 for any other.
int LevelCountOf(int environment);
std::vector<Prefab> LevelTrackTemplates(int environment);

}  // namespace skyramp
