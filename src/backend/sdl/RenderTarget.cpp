#include "backend/sdl/RenderTarget.hpp"

#include <epoxy/gl.h>

#include <algorithm>
#include <cstring>

#include <glm/common.hpp>

#include "platform/core/Log.hpp"

namespace skyramp {

namespace {

// A framebuffer with colour and depth renderbuffers; false when incomplete.
bool MakeFramebuffer(glm::ivec2 size, int samples, unsigned& fbo, unsigned& color, unsigned& depth) {
  glGenRenderbuffers(1, &color);
  glBindRenderbuffer(GL_RENDERBUFFER, color);
  glRenderbufferStorageMultisample(GL_RENDERBUFFER, samples, GL_RGBA8, size.x, size.y);
  glGenRenderbuffers(1, &depth);
  glBindRenderbuffer(GL_RENDERBUFFER, depth);
  glRenderbufferStorageMultisample(GL_RENDERBUFFER, samples, GL_DEPTH24_STENCIL8, size.x, size.y);
  glGenFramebuffers(1, &fbo);
  glBindFramebuffer(GL_FRAMEBUFFER, fbo);
  glFramebufferRenderbuffer(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_RENDERBUFFER, color);
  glFramebufferRenderbuffer(GL_FRAMEBUFFER, GL_DEPTH_STENCIL_ATTACHMENT, GL_RENDERBUFFER, depth);
  const GLenum status = glCheckFramebufferStatus(GL_FRAMEBUFFER);
  glBindFramebuffer(GL_FRAMEBUFFER, 0);
  if (status != GL_FRAMEBUFFER_COMPLETE) {
    log::Error("offscreen buffer {}x{} with {} samples incomplete (0x{:x})", size.x, size.y, samples, status);
    return false;
  }
  return true;
}

void Blit(unsigned from, unsigned to, glm::ivec2 size) {
  glBindFramebuffer(GL_READ_FRAMEBUFFER, from);
  glBindFramebuffer(GL_DRAW_FRAMEBUFFER, to);
  glBlitFramebuffer(0, 0, size.x, size.y, 0, 0, size.x, size.y, GL_COLOR_BUFFER_BIT, GL_NEAREST);
  glBindFramebuffer(GL_FRAMEBUFFER, to);
}

}  // namespace

RenderTarget::~RenderTarget() { Release(); }

void RenderTarget::Release() {
  for (unsigned* f : {&msaaFbo_, &plainFbo_})
    if (*f) glDeleteFramebuffers(1, f);
  for (unsigned* r : {&msaaColor_, &msaaDepth_, &plainColor_, &plainDepth_})
    if (*r) glDeleteRenderbuffers(1, r);
  msaaFbo_ = msaaColor_ = msaaDepth_ = plainFbo_ = plainColor_ = plainDepth_ = 0;
  actualSamples_ = 0;
}

bool RenderTarget::Ensure(glm::ivec2 size, int samples) {
  size = glm::max(size, glm::ivec2(1));
  GLint maxSamples = 0;
  glGetIntegerv(GL_MAX_SAMPLES, &maxSamples);
  samples = std::clamp(samples, 0, static_cast<int>(maxSamples));
  if (plainFbo_ && size == size_ && samples == samples_) return true;
  Release();
  size_ = size;
  samples_ = samples;
  if (!MakeFramebuffer(size, 0, plainFbo_, plainColor_, plainDepth_)) {
    Release();
    return false;
  }
  if (samples > 0) {
    if (!MakeFramebuffer(size, samples, msaaFbo_, msaaColor_, msaaDepth_)) {
      Release();
      return false;
    }
    GLint actual = 0;
    glBindRenderbuffer(GL_RENDERBUFFER, msaaColor_);
    glGetRenderbufferParameteriv(GL_RENDERBUFFER, GL_RENDERBUFFER_SAMPLES, &actual);
    actualSamples_ = static_cast<int>(actual);
  }
  return true;
}

void RenderTarget::ResolveInto(unsigned fbo) const {
  if (msaaFbo_) Blit(msaaFbo_, fbo, size_);
}

void RenderTarget::PresentPlain() const {
  Blit(plainFbo_, 0, size_);
}

bool RenderTarget::ReadPixels(std::vector<std::uint8_t>& rgba) const {
  if (!plainFbo_) return false;
  const auto w = static_cast<std::size_t>(size_.x);
  const auto h = static_cast<std::size_t>(size_.y);
  rgba.resize(w * h * 4);
  glBindFramebuffer(GL_READ_FRAMEBUFFER, plainFbo_);
  glPixelStorei(GL_PACK_ALIGNMENT, 1);
  glReadPixels(0, 0, size_.x, size_.y, GL_RGBA, GL_UNSIGNED_BYTE, rgba.data());
  glBindFramebuffer(GL_READ_FRAMEBUFFER, 0);
  // GL rows start at the bottom; image files start at the top.
  const std::size_t row = w * 4;
  std::vector<std::uint8_t> tmp(row);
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
