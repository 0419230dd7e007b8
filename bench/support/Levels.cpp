/*
 * Instantiates each track template in turn, sums its meshes over the whole object tree, and keeps
 * the sizes of the largest.
 */
#include "support/Levels.hpp"

#include <tuple>

#include "content/tracks/LevelTracks.hpp"
#include "platform/core/Engine.hpp"
#include "platform/core/Object.hpp"
#include "platform/core/Scene.hpp"
#include "platform/physics/Collider.hpp"
#include "platform/render/MeshRenderer.hpp"

namespace skyramp::bench {

namespace {

// Adds this object and then its descendants to the same totals. A mesh used by several objects
// counts once for each, as that is what gets drawn or collided with.
void Measure(const Object& o, LevelSize& s) {
  ++s.objects;
  if (const auto* mr = o.GetComponent<MeshRenderer>(); mr && mr->mesh) s.triangles += mr->mesh->triangleCount();
  if (const auto* mc = o.GetComponent<MeshCollider>(); mc && mc->mesh) s.colliderTriangles += mc->mesh->triangleCount();
  for (const Object* c : o.children()) Measure(*c, s);
}

}  // namespace

LevelSize FindLargestLevel() {
  LevelSize best;
  int scanned = 0;
  Engine engine;
  engine.scenes().Register("Scan", [](Scene&) {});
  for (int env : {1, 2}) {
    const std::vector<Prefab> tracks = LevelTrackTemplates(env);
    for (std::size_t i = 0; i < tracks.size(); ++i) {
      engine.scenes().LoadNow(engine, 0);  // drops the previous track
      LevelSize s;
      s.environment = env;
      s.level = static_cast<int>(i);
      s.track = tracks[i].name;
      Measure(engine.Instantiate(tracks[i]), s);
      ++scanned;
      // Tuples compare left to right, so triangles matter only when collider triangles are equal.
      // The strict comparison keeps the earlier level on a full tie.
      if (std::tie(s.colliderTriangles, s.triangles, s.objects) >
          std::tie(best.colliderTriangles, best.triangles, best.objects))
        best = s;
    }
  }
  engine.scenes().LoadNow(engine, 0);
  best.levelsScanned = scanned;
  return best;
}

}  // namespace skyramp::bench
