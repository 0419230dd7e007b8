/*
 * Turns each level index of an environment into a named prefab whose factory plans the track and
 * builds it under the given root.
 */
#include "content/tracks/LevelTracks.hpp"

#include <string>

#include "content/tracks/TrackBuilder.hpp"
#include "content/tracks/TrackCurriculum.hpp"
#include "content/tracks/TrackPlanner.hpp"

namespace skyramp {

std::vector<Prefab> LevelTrackTemplates(int environment) {
  std::vector<Prefab> tracks;
  const int count = track::LevelCountOf(environment);
  const std::string prefix = environment == 2 ? "CanyonTrack" : "SkyTrack";
  tracks.reserve(static_cast<std::size_t>(count));
  for (int i = 0; i < count; ++i) {
    // Names count from 1 while the planner's index counts from 0; both captures are copies, since
    // the factory runs after this loop ends.
    tracks.push_back(Prefab{prefix + std::to_string(i + 1), [environment, i](Object& root) {
                              track::BuildTrack(track::PlanTrack(environment, i), root);
                            }});
  }
  return tracks;
}

}  // namespace skyramp
