#pragma once
// Counters of the last rendered frame, for the developer overlay and benchmarks.
#include <cstdint>

namespace skyramp {

struct RenderStats {
  int drawCalls = 0;        // every draw call of the frame, all passes
  int shadowDrawCalls = 0;  // of those, the shadow pass (0 when shadows are off)
  int uiDrawCalls = 0;
  int objectsDrawn = 0;
  int objectsCulled = 0;    // outside the view or beyond the draw distance
  std::uint64_t triangles = 0;
  bool shadowPass = false;
  int msaaSamples = 0;
  bool fxaa = false;
  bool sceneReused = false;  // the 3D view was not drawn: the last one still held
  bool frameReused = false;  // nothing was drawn: the last finished frame still held
  int qualityLevel = 0;
  float renderMs = 0.0f;    // CPU time of the render step, swap included
  float frameMs = 0.0f;     // time since the previous frame started
  float averageFrameMs = 0.0f;
  std::uint64_t frames = 0;

  void BeginFrame() {
    drawCalls = shadowDrawCalls = uiDrawCalls = objectsDrawn = objectsCulled = 0;
    triangles = 0;
    shadowPass = sceneReused = frameReused = false;
  }
};

}  // namespace skyramp
