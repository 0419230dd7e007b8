#pragma once
// Draws the 3D world: every active MeshRenderer of the loaded scenes, seen from
// the active Camera with the highest depth (no camera: sky only).
//
// Per frame: collect renderers and their world bounds → cull against the view
// (the far clip is the camera's, scaled by the quality's draw distance) →
// shadow pass from the sun (quality 3 and up) → opaque objects front to back →
// sky on the far plane where nothing was drawn → transparent objects back to
// front, without depth writes.
#include <cstdint>
#include <memory>
#include <vector>

#include <glm/glm.hpp>

#include "backend/sdl/GlProgram.hpp"
#include "backend/sdl/GpuMeshCache.hpp"
#include "backend/sdl/RenderQuality.hpp"
#include "backend/sdl/RenderStats.hpp"
#include "backend/sdl/Result.hpp"
#include "backend/sdl/ShadowMap.hpp"
#include "platform/render/SceneLighting.hpp"

namespace skyramp {

class Camera;
class Engine;
class MeshRenderer;

class Renderer3D {
 public:
  // Needs a current GL context; fails with the shader log if a shader does not build.
  static sdl::Result<std::unique_ptr<Renderer3D>> Create();
  Renderer3D(const Renderer3D&) = delete;
  Renderer3D& operator=(const Renderer3D&) = delete;
  ~Renderer3D();

  // Gathers what the frame would draw. True when that differs from what the
  // last Draw drew (objects, their transforms and looks, camera, light,
  // quality, size): an unchanged view can reuse the last picture.
  bool Prepare(const Engine& engine, glm::ivec2 size, const RenderQuality& quality);
  // Draws what Prepare gathered into framebuffer `targetFbo`.
  void Draw(unsigned targetFbo, RenderStats& stats);
  // Both in one.
  void Render(const Engine& engine, glm::ivec2 size, const RenderQuality& quality, unsigned targetFbo,
              RenderStats& stats);

  const GpuMeshCache& meshes() const { return meshes_; }

 private:
  struct Programs {
    GlProgram scene, shadow, sky;
  };
  explicit Renderer3D(Programs programs);
  void BuildSkyGrid();

  struct Item {
    const MeshRenderer* renderer = nullptr;
    glm::mat4 model{1.0f};
    glm::vec3 centre{0.0f};
    float radius = 0.0f;
    float distance = 0.0f;
  };
  struct View {
    bool hasCamera = false;
    glm::vec3 eye{0.0f};
    glm::mat4 view{1.0f}, proj{1.0f}, viewProj{1.0f};
    float fovY = 1.0f, aspect = 1.0f, nearClip = 0.3f, farClip = 1000.0f;
    float fogStart = 0.0f, fogEnd = 1.0f;
  };

  void Collect(const Engine& engine);
  void Sign(glm::ivec2 size, const RenderQuality& quality);
  View MakeView(glm::ivec2 size, const RenderQuality& quality) const;
  void Cull(const View& view, RenderStats& stats);
  bool ShadowPass(const View& view, const RenderQuality& quality, RenderStats& stats);
  void SetFrameUniforms(const View& view, bool shadows, const RenderQuality& quality);
  void DrawItems(const std::vector<const Item*>& items, RenderStats& stats);
  void DrawSky(const View& view, RenderStats& stats);

  Programs programs_;
  GpuMeshCache meshes_;
  ShadowMap shadowMap_;
  ShadowFit shadowFit_;
  unsigned skyVao_ = 0, skyVbo_ = 0, skyIbo_ = 0;
  int skyIndexCount_ = 0;
  std::uint64_t frame_ = 0;

  // Filled by Prepare for Draw.
  View view_;
  glm::ivec2 size_{0};
  RenderQuality quality_;
  // Every input of a frame's picture as 32-bit words; drawn_ is the last
  // drawn one. Both keep their capacity.
  std::vector<std::uint32_t> signature_, drawn_;

  // Filled by Collect each frame; kept to avoid reallocating.
  std::vector<Item> items_;
  std::vector<const Item*> opaque_, transparent_, casters_;
  const Camera* camera_ = nullptr;
  const SceneLighting* lighting_ = nullptr;
  SceneLighting defaultLighting_;

  // Uniform locations of the scene program, looked up once.
  struct SceneUniforms {
    int model, normalMat, viewProj, lightViewProj, shadowNormalOffset;
    int color, patternColor, pattern, patternScale, emissive, shininess, unlit;
    int cameraPos, sunDir, sunColor, ambient, fogColor, fogRange;
    int shadowMode, shadowMap, shadowTexel, shadowFade;
  } u_{};
};

}  // namespace skyramp
