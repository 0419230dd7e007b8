#pragma once
// What each quality level turns on. The renderer looks this up every frame, so
// a change in the settings screen shows on the next frame.
namespace skyramp {

struct RenderQuality {
  int level = 3;
  int shadowMapSize = 0;        // 0: no shadow pass
  bool shadowPcf = false;       // soft edges from a 3x3 filter
  float shadowDistance = 0.0f;  // metres of the view the shadow map covers
  int msaaSamples = 0;          // 0: no multisampling
  bool fxaa = false;            // edge filter pass (without multisampling)
  float drawDistance = 1.0f;    // scales the camera's far clip and the fog

  // Levels outside 0..5 are clamped.
  static RenderQuality ForLevel(int level);
};

}  // namespace skyramp
