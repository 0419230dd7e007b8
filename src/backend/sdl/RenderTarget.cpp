/*
 * Creates, copies and reads back the offscreen buffers a frame is built in. Ensure comes first: it
 * keeps the current set when the request is unchanged, or releases it and builds another. A set is
 * complete or absent, since each failed step releases what was made before it. The copy methods
 * then move pixels between these buffers or to the window, and ReadPixels fetches the finished
 * frame.
 */
#include "backend/sdl/RenderTarget.hpp"

#include <epoxy/gl.h>

#include <algorithm>
#include <cstring>

#include <glm/common.hpp>

#include "platform/core/Log.hpp"

namespace skyramp {

namespace {

// A sample count of 0 gives ordinary single-sampled storage.
unsigned MakeRenderbuffer(glm::ivec2 size, int samples, GLenum format) {
  unsigned rb = 0;
  glGenRenderbuffers(1, &rb);
  glBindRenderbuffer(GL_RENDERBUFFER, rb);
  glRenderbufferStorageMultisample(GL_RENDERBUFFER, samples, format, size.x, size.y);
  glBindRenderbuffer(GL_RENDERBUFFER, 0);
  return rb;
}

// Linear filtering: the FXAA pass samples between texels.
unsigned MakeColorTexture(glm::ivec2 size) {
  unsigned tex = 0;
  glGenTextures(1, &tex);
  glBindTexture(GL_TEXTURE_2D, tex);
  // The null pointer allocates storage without filling it. There are no mipmaps, so the default
  // minifying filter, which expects them, has to be replaced below.
  glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, size.x, size.y, 0, GL_RGBA, GL_UNSIGNED_BYTE, nullptr);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
  // Clamping keeps samples at the border from picking up the opposite edge.
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
  glBindTexture(GL_TEXTURE_2D, 0);
  return tex;
}

// A framebuffer of a colour attachment (texture or renderbuffer) and an
// optional depth renderbuffer; 0 when incomplete.
unsigned MakeFramebuffer(glm::ivec2 size, int samples, unsigned colorTexture, unsigned colorBuffer,
                         unsigned depthBuffer) {
  unsigned fbo = 0;
  glGenFramebuffers(1, &fbo);
  glBindFramebuffer(GL_FRAMEBUFFER, fbo);
  if (colorTexture) {
    glFramebufferTexture2D(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_TEXTURE_2D, colorTexture, 0);
  } else {
    glFramebufferRenderbuffer(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_RENDERBUFFER, colorBuffer);
  }
  // The attachment point covers depth and stencil together, matching the packed format the depth
  // buffers are made with.
  if (depthBuffer) glFramebufferRenderbuffer(GL_FRAMEBUFFER, GL_DEPTH_STENCIL_ATTACHMENT, GL_RENDERBUFFER, depthBuffer);
  const GLenum status = glCheckFramebufferStatus(GL_FRAMEBUFFER);
  glBindFramebuffer(GL_FRAMEBUFFER, 0);
  if (status != GL_FRAMEBUFFER_COMPLETE) {
    log::Error("offscreen buffer {}x{} with {} samples incomplete (0x{:x})", size.x, size.y, samples, status);
    glDeleteFramebuffers(1, &fbo);
    return 0;
  }
  return fbo;
}

// Source and destination rectangles are equal, as a multisample resolve requires. Afterwards `to`
// is bound for both reading and drawing.
void Blit(unsigned from, unsigned to, glm::ivec2 size) {
  glBindFramebuffer(GL_READ_FRAMEBUFFER, from);
  glBindFramebuffer(GL_DRAW_FRAMEBUFFER, to);
  glBlitFramebuffer(0, 0, size.x, size.y, 0, 0, size.x, size.y, GL_COLOR_BUFFER_BIT, GL_NEAREST);
  glBindFramebuffer(GL_FRAMEBUFFER, to);
}

}  // namespace

RenderTarget::~RenderTarget() { Release(); }

void RenderTarget::Release() {
  for (unsigned* f : {&msaaFbo_, &sceneFbo_, &viewFbo_, &frameFbo_})
    if (*f) glDeleteFramebuffers(1, f);
  for (unsigned* r : {&msaaColor_, &msaaDepth_, &sceneDepth_, &viewColor_, &frameColor_})
    if (*r) glDeleteRenderbuffers(1, r);
  if (sceneColor_) glDeleteTextures(1, &sceneColor_);
  // Handles go back to 0 because the accessors and Ensure use them to tell what exists. The
  // requested size, sample count and failed_ are left alone, so Ensure can recognise a request
  // that has already failed.
  msaaFbo_ = msaaColor_ = msaaDepth_ = sceneFbo_ = sceneColor_ = sceneDepth_ = 0;
  viewFbo_ = viewColor_ = frameFbo_ = frameColor_ = 0;
  actualSamples_ = 0;
}

RenderTarget::Status RenderTarget::Ensure(glm::ivec2 size, int samples, bool filtered) {
  // A window of 0x0 gets 1x1 buffers.
  size = glm::max(size, glm::ivec2(1));
  GLint maxSamples = 0;
  glGetIntegerv(GL_MAX_SAMPLES, &maxSamples);
  // Clamping before the comparison matters: with a maximum of 4, a repeated request for 8 still
  // matches the stored 4 and keeps the buffers.
  samples = std::clamp(samples, 0, static_cast<int>(maxSamples));
  filtered = filtered && samples == 0;
  if (size == size_ && samples == samples_ && filtered == filtered_) {
    // A nonzero frameFbo_ stands for the whole set, as failures release it too.
    if (frameFbo_) return Status::Kept;
    if (failed_) return Status::Failed;  // logged once; a new size or sample count tries again
  }
  Release();
  size_ = size;
  samples_ = samples;
  filtered_ = filtered;
  // Assume failure until the end, so the early returns below leave it recorded.
  failed_ = true;
  frameColor_ = MakeRenderbuffer(size, 0, GL_RGBA8);
  frameFbo_ = MakeFramebuffer(size, 0, 0, frameColor_, 0);
  if (samples > 0) {
    msaaColor_ = MakeRenderbuffer(size, samples, GL_RGBA8);
    // Colour and depth need the same sample count for the framebuffer to be complete.
    msaaDepth_ = MakeRenderbuffer(size, samples, GL_DEPTH24_STENCIL8);
    msaaFbo_ = MakeFramebuffer(size, samples, 0, msaaColor_, msaaDepth_);
    GLint actual = 0;
    glBindRenderbuffer(GL_RENDERBUFFER, msaaColor_);
    glGetRenderbufferParameteriv(GL_RENDERBUFFER, GL_RENDERBUFFER_SAMPLES, &actual);
    glBindRenderbuffer(GL_RENDERBUFFER, 0);
    actualSamples_ = static_cast<int>(actual);
    if (!msaaFbo_) {
      Release();
      return Status::Failed;
    }
  } else {
    sceneColor_ = MakeColorTexture(size);
    sceneDepth_ = MakeRenderbuffer(size, 0, GL_DEPTH24_STENCIL8);
    sceneFbo_ = MakeFramebuffer(size, 0, sceneColor_, 0, sceneDepth_);
    if (!sceneFbo_) {
      Release();
      return Status::Failed;
    }
  }
  // Without samples or a filter no separate view buffer is made, and viewFbo() falls back to the
  // scene.
  if (samples > 0 || filtered) {
    viewColor_ = MakeRenderbuffer(size, 0, GL_RGBA8);
    viewFbo_ = MakeFramebuffer(size, 0, 0, viewColor_, 0);
  }
  if (!frameFbo_ || ((samples > 0 || filtered) && !viewFbo_)) {
    Release();
    return Status::Failed;
  }
  failed_ = false;
  return Status::Recreated;
}

void RenderTarget::ResolveSceneInto(unsigned fbo) const {
  if (msaaFbo_) Blit(msaaFbo_, fbo, size_);
}

void RenderTarget::CopyViewInto(unsigned fbo) const { Blit(viewFbo(), fbo, size_); }

// Framebuffer 0 is the window's, and it stays bound afterwards.
void RenderTarget::PresentFrame() const { Blit(frameFbo_, 0, size_); }

bool RenderTarget::ReadPixels(std::vector<std::uint8_t>& rgba) const {
  if (!frameFbo_) return false;
  const auto w = static_cast<std::size_t>(size_.x);
  const auto h = static_cast<std::size_t>(size_.y);
  rgba.resize(w * h * 4);
  glBindFramebuffer(GL_READ_FRAMEBUFFER, frameFbo_);
  // Rows are packed without padding, so row y starts at y * w * 4.
  glPixelStorei(GL_PACK_ALIGNMENT, 1);
  glReadPixels(0, 0, size_.x, size_.y, GL_RGBA, GL_UNSIGNED_BYTE, rgba.data());
  glBindFramebuffer(GL_READ_FRAMEBUFFER, 0);
  // GL rows start at the bottom; image files start at the top.
  const std::size_t row = w * 4;
  std::vector<std::uint8_t> tmp(row);
  // Swaps rows from the outside in. With 5 rows, 0 trades with 4 and 1 with 3, while 2 stays put.
  for (std::size_t y = 0; y < h / 2; ++y) {
    std::uint8_t* a = rgba.data() + y * row;
    std::uint8_t* b = rgba.data() + (h - 1 - y) * row;
    std::memcpy(tmp.data(), a, row);
    std::memcpy(a, b, row);
    std::memcpy(b, tmp.data(), row);
  }
  return glGetError() == GL_NO_ERROR;
}

}  // namespace skyramp
