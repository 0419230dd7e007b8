/*
 * Runs a filter shader over a whole texture, writing to whichever framebuffer the caller has
 * bound. Create builds the program first, so a constructed pass has a linked one.
 */
#include "backend/sdl/FxaaPass.hpp"

#include <epoxy/gl.h>

#include "backend/sdl/Shaders.hpp"

namespace skyramp {

sdl::Result<std::unique_ptr<FxaaPass>> FxaaPass::Create() {
  using R = sdl::Result<std::unique_ptr<FxaaPass>>;
  auto program = GlProgram::Build("fxaa", shaders::kFxaaVertex, shaders::kFxaaFragment);
  if (!program) return R::Fail(program.error());
  return R::Ok(std::unique_ptr<FxaaPass>(new FxaaPass(program.take())));
}

FxaaPass::FxaaPass(GlProgram program) : program_(std::move(program)) {
  uScene_ = program_.Uniform("uScene");
  uTexel_ = program_.Uniform("uTexel");
  glGenVertexArrays(1, &vao_);
}

FxaaPass::~FxaaPass() {
  if (vao_) glDeleteVertexArrays(1, &vao_);
}

void FxaaPass::Draw(unsigned sceneTexture, glm::ivec2 size) const {
  glViewport(0, 0, size.x, size.y);
  glDisable(GL_DEPTH_TEST);
  glDepthMask(GL_FALSE);
  glDisable(GL_BLEND);
  glDisable(GL_SCISSOR_TEST);
  glDisable(GL_CULL_FACE);
  program_.Use();
  glActiveTexture(GL_TEXTURE0);
  glBindTexture(GL_TEXTURE_2D, sceneTexture);
  glUniform1i(uScene_, 0);
  // One texel in texture coordinates: 1280x720 gives 1/1280 and 1/720, so both sizes must be above
  // zero.
  glUniform2f(uTexel_, 1.0f / static_cast<float>(size.x), 1.0f / static_cast<float>(size.y));
  glBindVertexArray(vao_);
  glDrawArrays(GL_TRIANGLES, 0, 3);
  glBindVertexArray(0);
  glBindTexture(GL_TEXTURE_2D, 0);
  // A depth clear obeys this mask, so leaving it off would break later clears. The other states
  // stay disabled for the next pass to set.
  glDepthMask(GL_TRUE);
}

}  // namespace skyramp
