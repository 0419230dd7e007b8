#pragma once
// Offscreen framebuffers of a frame. With multisampling the 3D scene is drawn
// into a multisampled buffer and resolved; the UI is drawn after the resolve,
// into a plain buffer, since its shapes carry their own soft edges and would
// only pay for the samples. The plain buffer is also what screenshots read.
#include <cstdint>
#include <vector>

#include <glm/vec2.hpp>

namespace skyramp {

class RenderTarget {
 public:
  RenderTarget() = default;
  RenderTarget(const RenderTarget&) = delete;
  RenderTarget& operator=(const RenderTarget&) = delete;
  ~RenderTarget();

  // (Re)creates the buffers when the size or sample count changed; samples are
  // clamped to what the driver offers, 0 means no multisampled buffer. False
  // when a framebuffer is unusable.
  bool Ensure(glm::ivec2 size, int samples);

  // Where the 3D scene goes: the multisampled buffer, or the plain one.
  unsigned sceneFbo() const { return msaaFbo_ ? msaaFbo_ : plainFbo_; }
  // Single-sample colour and depth.
  unsigned plainFbo() const { return plainFbo_; }
  // Resolves the multisampled scene into `fbo` (0 = the window's back buffer).
  void ResolveInto(unsigned fbo) const;
  // Copies the plain buffer into the window's back buffer.
  void PresentPlain() const;
  // Reads the plain buffer as RGBA rows, top row first.
  bool ReadPixels(std::vector<std::uint8_t>& rgba) const;

  glm::ivec2 size() const { return size_; }
  // Samples the driver gave (it may round a request up); 0 without multisampling.
  int samples() const { return actualSamples_; }

 private:
  void Release();

  glm::ivec2 size_{0};
  int samples_ = -1;  // as requested (after clamping)
  int actualSamples_ = 0;
  unsigned msaaFbo_ = 0, msaaColor_ = 0, msaaDepth_ = 0;
  unsigned plainFbo_ = 0, plainColor_ = 0, plainDepth_ = 0;
};

}  // namespace skyramp
