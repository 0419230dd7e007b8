#pragma once
// Finds the largest level by building every level's track once, so the
// figures follow the tracks as they change instead of naming one level.
#include <cstddef>
#include <string>

namespace skyramp::bench {

struct LevelSize {
  int environment = 1;   // EnvID: 1 or 2
  int level = 0;         // CurrentLevel, from 0
  std::string track;     // the track template's name
  std::size_t triangles = 0;          // drawn meshes
  std::size_t colliderTriangles = 0;  // mesh colliders
  std::size_t objects = 0;
  int levelsScanned = 0;
};

// Builds each track of both environments in a scratch engine (no physics
// world) and returns the one with the most collider triangles, then drawn
// triangles, then objects. Must run while no other engine exists.
LevelSize FindLargestLevel();

}  // namespace skyramp::bench
