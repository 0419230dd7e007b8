#pragma once
// A small outdoor scene that exercises the renderer: ground, a road, ramps,
// boxes and pillars with each surface pattern, a glass box, a camera and the
// scene's light. Used by the window tests and the render benchmark.
namespace skyramp {

class Scene;

void BuildRenderTestScene(Scene& scene);

}  // namespace skyramp
