// Frames whose picture would not change are not drawn again: the 3D view and
// the finished frame are kept, and a kept frame must look exactly like a
// freshly drawn one. Any change to what is seen is drawn on its own frame,
// except behind nearly opaque full-window UI, where the view may lag a little.
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "backend/sdl/RenderStats.hpp"
#include "backend/sdl/SdlRenderSystem.hpp"
#include "backend_sdl/SdlTestSupport.hpp"
#include "content/scenes/RenderTestScene.hpp"
#include "platform/core/Object.hpp"
#include "platform/render/MeshRenderer.hpp"
#include "platform/render/SceneLighting.hpp"

namespace skyramp::testing {
namespace {

class FrameReuseTest : public SdlWindowTest {
 protected:
  void SetUp() override {
    SdlWindowTest::SetUp();
    if (IsSkipped()) return;
    LoadScene(BuildRenderTestScene);
    AddUiRect(ui, {20, 20}, {120, 60}, {255, 200, 0, 255});
    platform->renderer().SetUiSource([this](Engine&, UiDrawList& out) { out = ui; });
    Frames(2);
    camera = engine->FindWithTag("MainCamera");
    ASSERT_NE(camera, nullptr);
  }
  const RenderStats& stats() const { return platform->renderer().stats(); }
  // Bit-exact pixel difference count.
  static int Differences(const Image& a, const Image& b) {
    int n = 0;
    for (std::size_t i = 0; i < a.rgba.size() && i < b.rgba.size(); ++i) n += a.rgba[i] != b.rgba[i];
    return n + static_cast<int>(a.rgba.size() != b.rgba.size());
  }

  UiDrawList ui;
  Object* camera = nullptr;
};

TEST_F(FrameReuseTest, AStillFrameIsKeptAndLooksLikeAFreshOne) {
  Frames(1);
  EXPECT_TRUE(stats().sceneReused);
  EXPECT_TRUE(stats().frameReused);
  EXPECT_EQ(stats().drawCalls, 0);
  const Image kept = Shot("kept");

  // Away and back again: two frames that draw, the second the same picture.
  const glm::vec3 at = camera->transform().localPosition;
  camera->transform().localPosition = at + glm::vec3(0.0f, 2.0f, 0.0f);
  Frames(1);
  EXPECT_FALSE(stats().sceneReused);
  camera->transform().localPosition = at;
  const Image fresh = Shot("fresh");
  EXPECT_FALSE(stats().sceneReused);
  EXPECT_EQ(Differences(kept, fresh), 0);

  // A change on the very frame of a screenshot is in the screenshot.
  Frames(1);
  ASSERT_TRUE(stats().frameReused);
  camera->transform().localPosition = at + glm::vec3(0.0f, 2.0f, 0.0f);
  const Image moved = Shot("moved");
  EXPECT_GT(Differences(kept, moved), 1000);
}

TEST_F(FrameReuseTest, EachKindOfChangeIsDrawnOnItsFrame) {
  struct Case {
    std::string what;
    std::function<void()> change;
    bool sceneDrawn;
    bool frameDrawn;
  };
  Object* curve = engine->Find("Curve");
  auto* lighting = engine->FindObjectOfType<SceneLighting>();
  ASSERT_NE(curve, nullptr);
  ASSERT_NE(lighting, nullptr);
  auto* look = curve->GetComponent<MeshRenderer>();
  ASSERT_NE(look, nullptr);
  const std::vector<Case> cases{
      {"nothing", [] {}, false, false},
      {"the camera turns", [&] { camera->transform().SetLocalEulerAngles({14.0f, -6.0f, 0.0f}); }, true, true},
      {"an object moves", [&] { curve->transform().localPosition += glm::vec3(0.5f, 0.0f, 0.0f); }, true, true},
      {"a colour changes", [&] { look->material.color = {0.9f, 0.1f, 0.1f, 1.0f}; }, true, true},
      {"the sun changes", [&] { lighting->sunColor *= 0.8f; }, true, true},
      {"an object is hidden", [&] { curve->SetActive(false); }, true, true},
      {"only the UI changes", [&] { ui.vertices[0].pos.x += 4.0f; }, false, true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    Frames(1);  // settle: nothing pending from the case before
    c.change();
    Frames(1);
    EXPECT_EQ(!stats().sceneReused, c.sceneDrawn);
    EXPECT_EQ(!stats().frameReused, c.frameDrawn);
  }
}

TEST_F(FrameReuseTest, AViewBehindAnOpaqueBackdropLagsOnlyAFewFrames) {
  struct Case {
    float cover;
    int mostFramesBetweenDraws;
  };
  for (const Case c : {Case{0.5f, 1}, Case{0.95f, SdlRenderSystem::kBackdropFrames + 1}}) {
    SCOPED_TRACE("cover " + std::to_string(c.cover));
    ui.sceneCover = c.cover;
    int sinceDraw = 0, longest = 0, draws = 0;
    for (int i = 0; i < 20; ++i) {
      camera->transform().SetLocalEulerAngles({14.0f, -8.0f + 0.1f * static_cast<float>(i + 1), 0.0f});
      Frames(1);
      ++sinceDraw;
      if (!stats().sceneReused) {
        longest = std::max(longest, sinceDraw);
        sinceDraw = 0;
        ++draws;
      }
    }
    EXPECT_EQ(longest, c.mostFramesBetweenDraws) << draws << " draws in 20 frames";
  }
  // Uncovered again, a change shows at once.
  ui.sceneCover = 0.0f;
  camera->transform().SetLocalEulerAngles({10.0f, 0.0f, 0.0f});
  Frames(1);
  EXPECT_FALSE(stats().sceneReused);
}

}  // namespace
}  // namespace skyramp::testing
