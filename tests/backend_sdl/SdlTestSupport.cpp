/*
 * Runs an engine and an SDL platform in a hidden window for one test, and turns drawn frames back
 * into pixels that can be checked. SetUp makes the engine first because the platform is created on
 * it, and TearDown releases them in reverse. LoadScene replaces the scene, Frames advances it in
 * fixed steps, and Shot requests a picture, runs the frame that takes it and loads the file. A
 * skipped or failed SetUp leaves the platform unset, so fixtures extending it must check before
 * going on.
 */
#include "backend_sdl/SdlTestSupport.hpp"

#include <cstdlib>
#include <set>

#define STB_IMAGE_IMPLEMENTATION
#include <stb/stb_image.h>

#include "platform/core/Scene.hpp"
#include "platform/render/QualitySettings.hpp"

namespace skyramp::testing {

// Looks at every fourth pixel both ways, 160 × 90 samples for 640×360, so the result is a lower
// bound. Alpha is ignored.
int Image::DistinctColours() const {
  std::set<std::uint32_t> seen;
  for (int y = 0; y < height; y += 4)
    for (int x = 0; x < width; x += 4) {
      const std::uint8_t* p = at(x, y);
      seen.insert(static_cast<std::uint32_t>(p[0]) << 16 | static_cast<std::uint32_t>(p[1]) << 8 | p[2]);
    }
  return static_cast<int>(seen.size());
}

Image LoadPng(const std::filesystem::path& path) {
  Image img;
  int channels = 0;
  // The final 4 forces RGBA whatever the file holds, which the size computed below relies on.
  stbi_uc* data = stbi_load(path.c_str(), &img.width, &img.height, &channels, 4);
  if (!data) return Image{};
  img.rgba.assign(data, data + static_cast<std::size_t>(img.width) * static_cast<std::size_t>(img.height) * 4);
  stbi_image_free(data);
  return img;
}

void SdlWindowTest::SetUp() {
  // The level is global and a test may change it, so it is set here and again in TearDown.
  QualitySettings::SetQualityLevel(3);
  engine = std::make_unique<Engine>();
  SdlPlatform::Options o;
  o.width = kWidth;
  o.height = kHeight;
  o.vsync = false;
  o.hidden = true;
  auto p = SdlPlatform::Create(*engine, o);
  if (!p) {
    // Only a missing display is a reason to skip; a GL or shader failure is a fault.
    if (p.error().rfind("no display found", 0) == 0) GTEST_SKIP() << p.error();
    FAIL() << p.error();
  }
  platform = p.take();
  const auto* info = ::testing::UnitTest::GetInstance()->current_test_info();
  dir = std::filesystem::temp_directory_path() /
        ("skyramp_sdl_" + std::string(info->test_suite_name()) + "_" + info->name());
  std::filesystem::remove_all(dir);
  std::filesystem::create_directories(dir);
}

void AddUiRect(UiDrawList& l, glm::vec2 a, glm::vec2 b, glm::u8vec4 c, UiTextureId tex, glm::vec2 uv,
               glm::ivec4 clip) {
  // Indices count from the vertices already in the list: a second rectangle has base 4 and adds 4,
  // 5, 6, 4, 6, 7.
  const auto base = static_cast<std::uint32_t>(l.vertices.size());
  l.vertices.push_back({{a.x, a.y}, uv, c});
  l.vertices.push_back({{b.x, a.y}, uv, c});
  l.vertices.push_back({{b.x, b.y}, uv, c});
  l.vertices.push_back({{a.x, b.y}, uv, c});
  UiBatch batch;
  batch.texture = tex;
  batch.firstIndex = static_cast<std::uint32_t>(l.indices.size());
  batch.indexCount = 6;
  batch.clipX = clip.x;
  batch.clipY = clip.y;
  batch.clipW = clip.z;
  batch.clipH = clip.w;
  l.indices.insert(l.indices.end(), {base, base + 1, base + 2, base, base + 2, base + 3});
  l.batches.push_back(batch);
}

void SdlWindowTest::TearDown() {
  // Also reached after a skipped SetUp, when "platform" is null and "dir" is empty.
  platform.reset();
  engine.reset();
  QualitySettings::SetQualityLevel(3);
  // SKYRAMP_KEEP_TEST_OUTPUT=1 keeps the screenshots for a look.
  if (!dir.empty() && !std::getenv("SKYRAMP_KEEP_TEST_OUTPUT")) std::filesystem::remove_all(dir);
}

void SdlWindowTest::LoadScene(const std::function<void(Scene&)>& build) {
  // Emptied first so that the new scene gets index 0, the one loaded below.
  engine->scenes().ClearBuildList();
  engine->scenes().Register("Test", build);
  engine->scenes().LoadNow(*engine, 0);
}

void SdlWindowTest::Frames(int n) {
  for (int i = 0; i < n; ++i) engine->Frame(1.0f / 60.0f);
}

std::filesystem::path SdlWindowTest::TempPath(const std::string& name) const { return dir / name; }

Image SdlWindowTest::Shot(const std::string& name) {
  const auto path = TempPath(name + ".png");
  platform->RequestScreenshot(path);
  Frames(1);
  const auto& r = platform->renderer().lastScreenshot();
  EXPECT_TRUE(r && r->ok) << (r ? r->error : "no screenshot taken");
  return LoadPng(path);
}

}  // namespace skyramp::testing
