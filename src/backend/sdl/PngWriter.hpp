#pragma once
// Writes RGBA pixels (top row first) as a PNG file, replacing it atomically.
#include <cstdint>
#include <filesystem>
#include <vector>

#include "platform/device/Files.hpp"

namespace skyramp {

files::Result WritePng(const std::filesystem::path& path, int width, int height, const std::vector<std::uint8_t>& rgba);

}  // namespace skyramp
