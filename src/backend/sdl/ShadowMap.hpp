#pragma once
// The sun's depth map, and how it is fitted around the part of the camera's
// view near enough to show shadows.
#include <glm/glm.hpp>

namespace skyramp {

struct ShadowFit {
  glm::mat4 viewProj{1.0f};
  glm::vec3 centre{0.0f};  // in light view space, x and y snapped to texels
  float radius = 0.0f;     // half the side of the covered square, metres
  float depthBehind = 0.0f;  // extra room towards the sun for tall casters
  float texelWorld = 0.0f; // metres per shadow texel
};

// A square light-space box around a slice of the view (given by the inverse
// of the slice's view-projection: the camera's view up to the shadow
// distance); it moves in whole texels so shadow edges do not crawl.
ShadowFit FitShadow(const glm::mat4& sliceInverseViewProj, glm::vec3 sunDirection, int mapSize);

class ShadowMap {
 public:
  ShadowMap() = default;
  ShadowMap(const ShadowMap&) = delete;
  ShadowMap& operator=(const ShadowMap&) = delete;
  ~ShadowMap();

  bool Ensure(int size);
  void BindForWriting() const;
  unsigned texture() const { return texture_; }
  int size() const { return size_; }

 private:
  void Release();
  int size_ = 0;
  unsigned fbo_ = 0, texture_ = 0;
};

}  // namespace skyramp
