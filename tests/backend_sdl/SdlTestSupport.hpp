#pragma once
// A hidden 640×360 window with the SDL platform on a fresh engine. Tests skip
// when there is no display (the plain unit run); under xvfb-run they draw.
#include <gtest/gtest.h>

#include <cstdint>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "backend/sdl/SdlPlatform.hpp"
#include "platform/core/Engine.hpp"
#include "platform/ui/UiDrawList.hpp"

namespace skyramp::testing {

struct Image {
  int width = 0, height = 0;
  std::vector<std::uint8_t> rgba;
  const std::uint8_t* at(int x, int y) const {
    return rgba.data() + (static_cast<std::size_t>(y) * static_cast<std::size_t>(width) + static_cast<std::size_t>(x)) * 4;
  }
  // Number of distinct colours, counted on a coarse sample grid.
  int DistinctColours() const;
};

// Appends a rectangle in window pixels as a batch of its own.
void AddUiRect(UiDrawList& l, glm::vec2 a, glm::vec2 b, glm::u8vec4 c, UiTextureId tex = kUiWhite,
               glm::vec2 uv = {0, 0}, glm::ivec4 clip = {0, 0, 0, 0});

// Decodes a PNG file; an empty image when it cannot be read.
Image LoadPng(const std::filesystem::path& path);

class SdlWindowTest : public ::testing::Test {
 protected:
  static constexpr int kWidth = 640;
  static constexpr int kHeight = 360;

  void SetUp() override;
  void TearDown() override;

  // Registers and loads a scene built by `build`.
  void LoadScene(const std::function<void(Scene&)>& build);
  void Frames(int n);
  // Draws one frame and returns its screenshot.
  Image Shot(const std::string& name);
  std::filesystem::path TempPath(const std::string& name) const;

  std::unique_ptr<Engine> engine;
  std::unique_ptr<SdlPlatform> platform;
  std::filesystem::path dir;
};

}  // namespace skyramp::testing
