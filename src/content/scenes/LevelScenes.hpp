#pragma once
namespace skyramp {
class Scene;
// The level scenes of environments 1 and 2, and the free-roam island.
void BuildLevelScene(Scene& scene, int environment);
void BuildFreeRoamScene(Scene& scene);
}  // namespace skyramp
