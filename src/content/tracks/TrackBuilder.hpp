#pragma once
// Turns a track plan into scene objects under a root: the road of each
// surface as one triangle mesh (drawn and collided as one static BVH mesh),
// the loops, the "gameover" obstacles and moving hurdles, the "checkpoint"
// markers, the "SpawnPoint", the "Finish" trigger with its "FinishParticals"
// effect, the "gameover" catch surface under everything, the scenery of the
// environment (the sea far below, or a canyon at dusk) and the route on a
// TrackRoute for the autopilot.
#include "content/tracks/TrackPlan.hpp"

namespace skyramp {
class Object;
}

namespace skyramp::track {

void BuildTrack(const TrackPlan& plan, Object& root);

}  // namespace skyramp::track
