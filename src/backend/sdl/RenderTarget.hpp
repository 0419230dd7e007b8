#pragma once
// Offscreen framebuffers of a frame.
//
//   scene    where the 3D view is drawn: multisampled renderbuffers when the
//            quality asks for samples, else a single-sampled colour texture
//            (which the FXAA pass can read) with depth.
//   view     the anti-aliased 3D view: the resolved samples or the FXAA
//            output; without anti-aliasing, the scene buffer itself.
//   frame    the finished picture, 3D view and UI; copied to the window on
//            frames that reuse it, and read by screenshots.
//
// All keep their pixels between frames, so a frame whose 3D view or UI has
// not changed reuses them instead of drawing again. The UI goes over the
// resolved scene without multisampling: its shapes carry their own soft edges.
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

  enum class Status { Failed, Kept, Recreated };
  // (Re)creates the buffers when the size, sample count or filtering changed;
  // samples are clamped to what the driver offers, 0 means a single-sampled
  // scene; `filtered`: the view buffer is drawn by a filter pass from the
  // scene's texture. Buffers that were recreated hold no picture yet.
  Status Ensure(glm::ivec2 size, int samples, bool filtered);

  unsigned sceneFbo() const { return msaaFbo_ ? msaaFbo_ : sceneFbo_; }
  // The single-sampled scene's colour (0 when the scene is multisampled).
  unsigned sceneTexture() const { return msaaFbo_ ? 0 : sceneColor_; }
  unsigned viewFbo() const { return viewFbo_ ? viewFbo_ : sceneFbo_; }
  unsigned frameFbo() const { return frameFbo_; }
  // Resolves the multisampled scene into `fbo` (nothing to do without samples).
  void ResolveSceneInto(unsigned fbo) const;
  // Copies the view buffer into `fbo` (0 = the window's back buffer).
  void CopyViewInto(unsigned fbo) const;
  // Copies the frame into the window's back buffer.
  void PresentFrame() const;
  // Reads the frame as RGBA rows, top row first.
  bool ReadPixels(std::vector<std::uint8_t>& rgba) const;

  glm::ivec2 size() const { return size_; }
  // Samples the driver gave (it may round a request up); 0 without multisampling.
  int samples() const { return actualSamples_; }

 private:
  void Release();

  glm::ivec2 size_{0};
  int samples_ = -1;  // as requested (after clamping)
  bool filtered_ = false;
  int actualSamples_ = 0;
  bool failed_ = false;  // the buffers of size_ and samples_ could not be made
  unsigned msaaFbo_ = 0, msaaColor_ = 0, msaaDepth_ = 0;
  unsigned sceneFbo_ = 0, sceneColor_ = 0, sceneDepth_ = 0;  // colour is a texture
  unsigned viewFbo_ = 0, viewColor_ = 0;  // only with samples or a filter
  unsigned frameFbo_ = 0, frameColor_ = 0;
};

}  // namespace skyramp
