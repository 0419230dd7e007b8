#pragma once
// Plans the track of one level: the features of the level's curriculum
// strung together with straights and bends, driven by a cursor that lays road
// ahead of itself. The same (environment, level) always gives the same plan.
//
// The planner stretches the connecting straights until its pace model says a
// good run takes the level's target time, so early levels are short and
// later ones longer, and none is a fifteen-second dash.
#include "content/tracks/TrackPlan.hpp"

namespace skyramp::track {

TrackPlan PlanTrack(int environment, int level);

}  // namespace skyramp::track
