/*
 * Computes the light's orthographic matrix for a slice of the camera's view and owns the depth
 * texture and framebuffer that shadow casters are drawn into. FitShadow is plain arithmetic and
 * needs no GL, while the ShadowMap methods need a current context. Ensure has to succeed before
 * BindForWriting, which would otherwise bind framebuffer 0 with an empty viewport.
 */
#include "backend/sdl/ShadowMap.hpp"

#include <epoxy/gl.h>

#include <algorithm>
#include <array>
#include <cmath>
#include <initializer_list>

#include <glm/gtc/matrix_transform.hpp>

#include "platform/core/Log.hpp"

namespace skyramp {

ShadowFit FitShadow(const glm::mat4& sliceInverseViewProj, glm::vec3 sunDirection, int mapSize) {
  ShadowFit fit;
  std::array<glm::vec3, 8> corners;
  std::size_t k = 0;
  for (float z : {-1.0f, 1.0f})
    for (float y : {-1.0f, 1.0f})
      for (float x : {-1.0f, 1.0f}) {
        const glm::vec4 p = sliceInverseViewProj * glm::vec4(x, y, z, 1.0f);
        corners[k++] = glm::vec3(p) / p.w;
      }
  glm::vec3 centre(0.0f);
  for (const auto& c : corners) centre += c;
  centre /= 8.0f;
  float radius = 0.0f;
  for (const auto& c : corners) radius = std::max(radius, glm::length(c - centre));
  // Whole metres: the box size then stays fixed while the camera turns.
  radius = std::ceil(radius);

  // A zero direction cannot be normalized, so the light then shines straight down.
  glm::vec3 dir = glm::length(sunDirection) > 1e-6f ? glm::normalize(sunDirection) : glm::vec3(0, -1, 0);
  // For a nearly vertical sun the y axis would be almost parallel to the view direction, and
  // lookAt could not build a stable basis from it.
  const glm::vec3 up = std::fabs(dir.y) > 0.99f ? glm::vec3(0, 0, 1) : glm::vec3(0, 1, 0);
  // Fixed rotation about the world origin; only the box moves, in texel steps.
  const glm::mat4 lightView = glm::lookAt(glm::vec3(0.0f), dir, up);
  glm::vec3 lc = glm::vec3(lightView * glm::vec4(centre, 1.0f));
  const float texel = 2.0f * radius / static_cast<float>(std::max(mapSize, 1));
  // With radius 50 and a 2000 texel map a texel is 0.05, so 12.34 snaps to 12.3.
  lc.x = std::floor(lc.x / texel) * texel;
  lc.y = std::floor(lc.y / texel) * texel;
  const float behind = radius + 150.0f;
  // The light looks down negative z, so distances are negated z. With lc.z -20 and radius 50, near
  // is -180 and far is 70; an orthographic box may start behind the origin.
  const glm::mat4 proj = glm::ortho(lc.x - radius, lc.x + radius, lc.y - radius, lc.y + radius, -lc.z - behind,
                                    -lc.z + radius);
  fit.viewProj = proj * lightView;
  fit.centre = lc;
  fit.radius = radius;
  fit.depthBehind = behind;
  fit.texelWorld = texel;
  return fit;
}

ShadowMap::~ShadowMap() { Release(); }

void ShadowMap::Release() {
  if (fbo_) glDeleteFramebuffers(1, &fbo_);
  if (texture_) glDeleteTextures(1, &texture_);
  fbo_ = texture_ = 0;
  size_ = 0;
}

bool ShadowMap::Ensure(int size) {
  // After a failure size_ and fbo_ are 0, so the next call tries again.
  if (size == size_ && fbo_) return true;
  Release();
  glGenTextures(1, &texture_);
  glBindTexture(GL_TEXTURE_2D, texture_);
  glTexImage2D(GL_TEXTURE_2D, 0, GL_DEPTH_COMPONENT24, size, size, 0, GL_DEPTH_COMPONENT, GL_UNSIGNED_INT, nullptr);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
  // sampler2DShadow needs the compare mode; with linear filtering a tap then blends comparison
  // results, not depths.
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_COMPARE_MODE, GL_COMPARE_REF_TO_TEXTURE);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_COMPARE_FUNC, GL_LEQUAL);
  glGenFramebuffers(1, &fbo_);
  glBindFramebuffer(GL_FRAMEBUFFER, fbo_);
  glFramebufferTexture2D(GL_FRAMEBUFFER, GL_DEPTH_ATTACHMENT, GL_TEXTURE_2D, texture_, 0);
  const GLenum none = GL_NONE;
  glDrawBuffers(1, &none);
  glReadBuffer(GL_NONE);
  const bool ok = glCheckFramebufferStatus(GL_FRAMEBUFFER) == GL_FRAMEBUFFER_COMPLETE;
  glBindFramebuffer(GL_FRAMEBUFFER, 0);
  if (!ok) {
    log::Error("shadow map {} incomplete; shadows off", size);
    Release();
    return false;
  }
  size_ = size;
  return true;
}

void ShadowMap::BindForWriting() const {
  glBindFramebuffer(GL_FRAMEBUFFER, fbo_);
  glViewport(0, 0, size_, size_);
}

}  // namespace skyramp
