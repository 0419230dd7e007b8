/*
 * Builds the opening screen as one canvas tree, after asking for the run-long managers and
 * creating the music player. Each visual is an object with a RectTransform and an Image or Text,
 * and two small helpers cover the repeated cases. SplashScript is added last because it needs the
 * bar's fill image and the percentage label, which must exist by then.
 */
#include "content/scenes/SplashScene.hpp"

#include "content/scenes/RunLongManagers.hpp"
#include "content/sounds/SoundBank.hpp"
#include "menus/BGMUSICScript.hpp"
#include "menus/SplashScript.hpp"
#include "platform/core/Scene.hpp"
#include "platform/ui/Canvas.hpp"
#include "platform/ui/Image.hpp"
#include "platform/ui/RectTransform.hpp"
#include "platform/ui/Text.hpp"
#include "platform/ui/UiTextures.hpp"

namespace skyramp {

namespace {

Object& Panel(Object& parent, const char* name, glm::vec4 color) {
  Object& o = parent.CreateChild(name);
  o.AddComponent<RectTransform>().Stretch();
  o.AddComponent<Image>().color = color;
  return o;
}

// Position and box are measured from the parent's centre with y growing downwards, so the title at
// y -170 stands above the bar at 260.
Text& Label(Object& parent, const char* name, const char* text, float size, glm::vec2 pos, glm::vec2 box) {
  Object& o = parent.CreateChild(name);
  o.AddComponent<RectTransform>().SetAnchoredRect({0.5f, 0.5f}, pos, box);
  Text& t = o.AddComponent<Text>(text, size);
  t.fontStyle = FontStyle::Bold;
  t.shadow = true;
  return t;
}

}  // namespace

void BuildSplashScene(Scene& scene) {
  BuildRunLongManagers(scene);

  // Music lives here: the splash is loaded once per run, so one player exists.
  auto& music = scene.CreateObject("BGMusic").AddComponent<BGMUSICScript>();
  music.MainMenuSound = SoundBank::MusicTracks();

  Object& canvasObj = scene.CreateObject("SplashCanvas");
  canvasObj.AddComponent<Canvas>();
  canvasObj.AddComponent<RectTransform>().Stretch();
  // A sky from deep blue to the pale haze over the clouds.
  auto& textures = UiTextures::Default();
  // Find gives kUiWhite when the name isn't registered yet, which is the cue to generate the
  // gradient. A second build reuses the stored texture instead of adding it again.
  UiTextureId sky = textures.Find("SplashSky");
  if (sky == kUiWhite)
    sky = textures.Add("SplashSky", 4, 256,
                       uishapes::VerticalGradient(4, 256, {0.08f, 0.25f, 0.62f, 1}, {0.62f, 0.82f, 0.97f, 1}));
  Panel(canvasObj, "Sky", {1, 1, 1, 1}).GetComponent<Image>()->sprite = sky;
  Object& glow = canvasObj.CreateChild("SunGlow");
  glow.AddComponent<RectTransform>().SetAnchoredRect({0.5f, 0.5f}, {0, -140}, {1500, 700});
  auto& glowImg = glow.AddComponent<Image>();
  UiTextureId glowTex = textures.Find("SplashGlow");
  if (glowTex == kUiWhite) glowTex = textures.Add("SplashGlow", 128, 128, uishapes::RadialGlow(128));
  glowImg.sprite = glowTex;
  // The 0.22 alpha keeps the wide glow a faint warm tint over the sky.
  glowImg.color = {1.0f, 0.96f, 0.85f, 0.22f};

  Text& title = Label(canvasObj, "Title", "SKYRAMP", 190.0f, {0, -170}, {1400, 240});
  title.outline = true;
  title.outlineWidth = 4.0f;
  Label(canvasObj, "Tagline", "Stunt tracks above the clouds", 54.0f, {0, -20}, {1400, 80}).color = {1, 0.93f, 0.7f, 1};

  Object& barBack = canvasObj.CreateChild("BarBack");
  barBack.AddComponent<RectTransform>().SetAnchoredRect({0.5f, 0.5f}, {0, 260}, {900, 44});
  auto& backImg = barBack.AddComponent<Image>();
  backImg.color = {0.06f, 0.12f, 0.25f, 0.75f};
  // Half the 44 height gives fully round ends. The fill is inset by 6 on each side, which leaves
  // 32, so its own radius of 16 keeps the same shape.
  backImg.cornerRadius = 22.0f;

  Object& fill = barBack.CreateChild("Fill");
  fill.AddComponent<RectTransform>().Stretch(6.0f);
  auto& fillImg = fill.AddComponent<Image>();
  fillImg.color = {1.0f, 0.72f, 0.18f, 1.0f};
  fillImg.cornerRadius = 16.0f;
  fillImg.fillMethod = FillMethod::Horizontal;
  fillImg.fillAmount = 0.0f;

  Text& pct = Label(canvasObj, "Percent", "0%", 40.0f, {0, 330}, {400, 60});

  auto& splash = canvasObj.AddComponent<SplashScript>();
  splash.slider = &fillImg;
  splash.ProgressText = &pct;
}

}  // namespace skyramp
