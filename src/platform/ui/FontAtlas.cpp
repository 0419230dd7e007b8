/*
 * Clears the glyph bitmap, sets the opaque block in its last rows and marks each change with a
 * number from one process-wide counter, so two atlases never draw the same number.
 */
#include "platform/ui/FontAtlas.hpp"

#include <algorithm>

namespace skyramp {

namespace {
std::uint64_t g_lastVersion = 0;
}  // namespace

void FontAtlas::Touch() { version_ = ++g_lastVersion; }

void FontAtlas::Reset(int w, int h) {
  width_ = std::max(w, kSolidBlock);
  // Twice the block, so Reset(0, 0) still gives 4x8, with four glyph rows above the block.
  height_ = std::max(h, kSolidBlock * 2);
  pixels_.assign(static_cast<std::size_t>(width_) * static_cast<std::size_t>(height_), 0);
  const int y0 = height_ - kSolidBlock;
  for (int y = y0; y < height_; ++y)
    for (int x = 0; x < kSolidBlock; ++x) pixels_[static_cast<std::size_t>(y * width_ + x)] = 255;
  // The middle of the block, so bilinear sampling never reaches its edge.
  solidUv_ = {static_cast<float>(kSolidBlock) * 0.5f / static_cast<float>(width_),
              (static_cast<float>(y0) + static_cast<float>(kSolidBlock) * 0.5f) / static_cast<float>(height_)};
  Touch();
}

}  // namespace skyramp
