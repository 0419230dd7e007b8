#pragma once
// Fast approximate anti-aliasing: one full-screen pass that blurs along the
// edges it finds in the picture's brightness. Far cheaper than multisampling
// on a software renderer, where every sample is shaded and stored on the CPU.
#include <memory>

#include <glm/vec2.hpp>

#include "backend/sdl/GlProgram.hpp"
#include "backend/sdl/Result.hpp"

namespace skyramp {

class FxaaPass {
 public:
  // Needs a current GL context.
  static sdl::Result<std::unique_ptr<FxaaPass>> Create();
  FxaaPass(const FxaaPass&) = delete;
  FxaaPass& operator=(const FxaaPass&) = delete;
  ~FxaaPass();

  // Filters `sceneTexture` (linearly sampled, `size` pixels) into the bound
  // framebuffer, covering all of it.
  void Draw(unsigned sceneTexture, glm::ivec2 size) const;

 private:
  explicit FxaaPass(GlProgram program);
  GlProgram program_;
  int uScene_ = -1, uTexel_ = -1;
  unsigned vao_ = 0;  // empty: the triangle comes from gl_VertexID
};

}  // namespace skyramp
