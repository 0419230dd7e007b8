// The 3D path end to end: the test scene through the renderer into a PNG.
#include <gtest/gtest.h>

#include <array>
#include <cstdlib>
#include <fstream>

#include <SDL2/SDL.h>

#include "backend/sdl/RenderStats.hpp"
#include "backend/sdl/SdlWindow.hpp"
#include "backend_sdl/SdlTestSupport.hpp"
#include "content/scenes/RenderTestScene.hpp"
#include "platform/core/Object.hpp"
#include "platform/core/Scene.hpp"
#include "platform/render/QualitySettings.hpp"
#include "platform/render/SceneLighting.hpp"

namespace skyramp::testing {
namespace {

using RenderTest = SdlWindowTest;

int Diff(const Image& a, const Image& b) {
  int changed = 0;
  for (std::size_t i = 0; i + 3 < a.rgba.size() && i + 3 < b.rgba.size(); i += 4)
    if (std::abs(a.rgba[i] - b.rgba[i]) + std::abs(a.rgba[i + 1] - b.rgba[i + 1]) +
            std::abs(a.rgba[i + 2] - b.rgba[i + 2]) > 12)
      ++changed;
  return changed;
}

TEST_F(RenderTest, TestSceneScreenshotHasTheWindowSizeAndShowsSkyAboveGround) {
  LoadScene(BuildRenderTestScene);
  Frames(1);
  // Counters of the frame that drew the view; later frames of a still scene reuse it.
  const RenderStats s = platform->renderer().stats();
  const Image img = Shot("scene");
  ASSERT_EQ(img.width, kWidth);
  ASSERT_EQ(img.height, kHeight);
  EXPECT_GT(img.DistinctColours(), 200) << "a lit, patterned, fogged scene has many colours";

  // Top centre is sky: blue dominates. Bottom centre is the road or ground,
  // darker than the sky.
  const std::uint8_t* sky = img.at(kWidth / 2, 4);
  const std::uint8_t* ground = img.at(kWidth / 2, kHeight - 6);
  EXPECT_GT(sky[2], sky[0] + 30) << "sky should be blue";
  EXPECT_LT(ground[0] + ground[1] + ground[2], sky[0] + sky[1] + sky[2]) << "ground should be darker than the sky";
  EXPECT_EQ(img.at(0, 0)[3], 255) << "the frame is opaque";

  EXPECT_FALSE(s.sceneReused);
  EXPECT_GT(s.objectsDrawn, 10);
  EXPECT_GT(s.objectsCulled, 0) << "objects behind the camera are culled";
  EXPECT_GT(s.triangles, 100u);
}

TEST_F(RenderTest, EachQualityLevelChangesPassesDrawCallsAndImage) {
  LoadScene(BuildRenderTestScene);
  struct Level {
    int level;
    bool shadows;
    bool fxaa;
    bool msaa;
  };
  const std::array<Level, 3> levels{{{1, false, false, false}, {3, true, true, false}, {5, true, false, true}}};
  std::array<Image, 3> images;
  std::array<RenderStats, 3> stats;
  for (std::size_t i = 0; i < levels.size(); ++i) {
    // Applied on the very next frame, no restart.
    QualitySettings::SetQualityLevel(levels[i].level);
    images[i] = Shot("q" + std::to_string(levels[i].level));
    stats[i] = platform->renderer().stats();
    SCOPED_TRACE("quality " + std::to_string(levels[i].level));
    EXPECT_EQ(stats[i].qualityLevel, levels[i].level);
    EXPECT_EQ(stats[i].shadowPass, levels[i].shadows);
    EXPECT_EQ(stats[i].shadowDrawCalls > 0, levels[i].shadows);
    EXPECT_EQ(stats[i].fxaa, levels[i].fxaa);
    EXPECT_EQ(stats[i].msaaSamples > 0, levels[i].msaa);
  }
  EXPECT_GT(stats[2].msaaSamples, stats[0].msaaSamples);
  // The far markers sit beyond the shortened draw distance of level 1.
  EXPECT_LT(stats[0].objectsDrawn, stats[1].objectsDrawn);
  EXPECT_LE(stats[1].objectsDrawn, stats[2].objectsDrawn);
  EXPECT_GT(Diff(images[0], images[1]), 1000) << "shadows and fog distance change the picture";
  EXPECT_GT(Diff(images[1], images[2]), 100) << "softer shadows and samples instead of the filter change the picture";
}

TEST_F(RenderTest, WithoutACameraTheFrameIsSkyOnly) {
  LoadScene([](Scene& s) {
    auto& light = s.CreateObject("Light").AddComponent<SceneLighting>();
    light.skyTop = {0.1f, 0.2f, 0.9f};
    light.skyHorizon = {0.9f, 0.9f, 0.95f};
    light.sunDirection = {0.0f, -1.0f, 0.0f};  // overhead: no sun disc in view
  });
  const Image img = Shot("sky");
  ASSERT_EQ(img.width, kWidth);
  const RenderStats& s = platform->renderer().stats();
  EXPECT_EQ(s.objectsDrawn, 0);
  EXPECT_EQ(s.drawCalls, s.fxaa ? 2 : 1) << "just the sky pass (and the edge filter)";
  EXPECT_FALSE(s.shadowPass);
  // Looking level at the horizon: bluer towards the top than the middle.
  const std::uint8_t* top = img.at(kWidth / 2, 0);
  const std::uint8_t* mid = img.at(kWidth / 2, kHeight / 2);
  EXPECT_LT(top[0], mid[0]);
  EXPECT_GT(top[2], top[0]);
}

TEST_F(RenderTest, AResizedWindowRendersAndReportsItsNewSize) {
  LoadScene(BuildRenderTestScene);
  EXPECT_EQ(platform->windowSize(), glm::ivec2(kWidth, kHeight));
  EXPECT_FALSE(platform->isFullscreen());
  SDL_SetWindowSize(platform->window().handle(), 800, 450);
  // The window system answers with a resize event a few frames later.
  for (int i = 0; i < 100 && engine->input().screenWidth() != 800; ++i) Frames(1);
  EXPECT_EQ(engine->input().screenWidth(), 800);
  EXPECT_EQ(engine->input().screenHeight(), 450);
  EXPECT_EQ(platform->windowSize(), glm::ivec2(800, 450)) << "the size the settings store keeps";
  const Image img = Shot("resized");
  EXPECT_EQ(img.width, 800);
  EXPECT_EQ(img.height, 450);
}

TEST_F(RenderTest, EngineMayGoBeforeThePlatform) {
  LoadScene(BuildRenderTestScene);
  Frames(2);
  // The render system frees its GL objects while the shared window still
  // holds the context; the platform then closes the window.
  engine.reset();
  platform.reset();
  SUCCEED();
}

TEST_F(RenderTest, ScreenshotIntoAnUnwritablePlaceReportsFailure) {
  LoadScene(BuildRenderTestScene);
  const auto blocker = TempPath("file");
  { std::ofstream(blocker) << "x"; }
  bool heard = false;
  ScreenshotResult got;
  platform->RequestScreenshot(blocker / "shot.png", [&](const ScreenshotResult& r) {
    heard = true;
    got = r;
  });
  Frames(1);
  ASSERT_TRUE(heard);
  EXPECT_FALSE(got.ok);
  EXPECT_FALSE(got.error.empty());
  EXPECT_FALSE(std::filesystem::exists(blocker / "shot.png"));
}

}  // namespace
}  // namespace skyramp::testing
