/*
 * Encodes the image in memory, then passes the finished bytes to AtomicWriteFile, so a failed
 * encoding leaves the target file untouched.
 */
#include "backend/sdl/PngWriter.hpp"

#include <string>

#define STB_IMAGE_WRITE_IMPLEMENTATION
#define STBI_WRITE_NO_STDIO
#include <stb/stb_image_write.h>

namespace skyramp {

namespace {
// The encoder may deliver its output in several pieces; context is the string collecting them.
void Append(void* context, void* data, int size) {
  if (size > 0) static_cast<std::string*>(context)->append(static_cast<const char*>(data), static_cast<std::size_t>(size));
}
}  // namespace

files::Result WritePng(const std::filesystem::path& path, int width, int height, const std::vector<std::uint8_t>& rgba) {
  // A 2x2 image needs exactly 16 bytes. Widening before multiplying avoids int overflow.
  if (width <= 0 || height <= 0 ||
      rgba.size() != static_cast<std::size_t>(width) * static_cast<std::size_t>(height) * 4u)
    return files::Result::Fail("no image to write to " + path.string());
  std::string bytes;
  if (stbi_write_png_to_func(Append, &bytes, width, height, 4, rgba.data(), width * 4) == 0)
    return files::Result::Fail("PNG encoding failed for " + path.string());
  return files::AtomicWriteFile(path, bytes);
}

}  // namespace skyramp
