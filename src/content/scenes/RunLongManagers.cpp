/*
 * Creates the loading screen and the managers under a single "RunLong" object, once for the whole
 * run. The loading screen is built first, because the menu manager is given a pointer to it. Each
 * loading panel adds itself to three lists on the loading script, which must stay in step. Scene
 * builders can call this at their start without checking, since it does nothing when a menu
 * manager already exists.
 */
#include "content/scenes/RunLongManagers.hpp"

#include <array>

#include "content/sounds/SoundBank.hpp"
#include "gameplay/FreeTimeController.hpp"
#include "gameplay/LevelFailController.hpp"
#include "gameplay/PauseMenuController.hpp"
#include "gameplay/RevivePanelScript.hpp"
#include "menus/AudioManager.hpp"
#include "menus/GameManager.hpp"
#include "menus/LoadingScript.hpp"
#include "menus/MenuManager.hpp"
#include "platform/core/Scene.hpp"
#include "platform/ui/Canvas.hpp"
#include "platform/ui/Image.hpp"
#include "platform/ui/RectTransform.hpp"
#include "platform/ui/Text.hpp"
#include "rewards/AdManager.hpp"
#include "rewards/RewardManager.hpp"
#include "services/AnalyticsManager.hpp"
#include "services/GameServicesManager.hpp"
#include "state/SaveFailureNotice.hpp"

namespace skyramp {

namespace {

// Seconds of real time a switch between menu screens shows the loading screen
// until a scene sets its own value.
constexpr float kMenuSwitchDelay = 0.35f;

// What differs between the loading panels; `accent` colours both the title and the progress bar.
struct PanelLook {
  const char* name;
  const char* title;
  glm::vec4 accent;
};
// The order here becomes the panel's index in the loading script's lists, 0 for "General" up to 3
// for "LevelFailed", so code that selects by index depends on it. The array size has to follow the
// entries: a missing one would leave null names.
constexpr std::array<PanelLook, 4> kPanels{{
    {"General", "LOADING", {1.0f, 0.72f, 0.18f, 1.0f}},
    {"LevelComplete", "LEVEL COMPLETE!", {0.35f, 0.85f, 0.35f, 1.0f}},
    {"Pause", "PAUSED", {0.4f, 0.7f, 1.0f, 1.0f}},
    {"LevelFailed", "LEVEL FAILED", {1.0f, 0.38f, 0.3f, 1.0f}},
}};

// Builds one card with a title, a bar and a percentage, then registers it. `parent` owns the
// panel; the script only receives pointers to its parts.
void BuildLoadingPanel(Object& parent, const PanelLook& look, LoadingScript& loading) {
  Object& panel = parent.CreateChild(look.name);
  panel.AddComponent<RectTransform>().Stretch();

  Object& card = panel.CreateChild("Card");
  card.AddComponent<RectTransform>().SetAnchoredRect({0.5f, 0.5f}, {0, 0}, {1000, 360});
  auto& cardImg = card.AddComponent<Image>();
  cardImg.color = {0.08f, 0.13f, 0.26f, 0.96f};
  cardImg.cornerRadius = 36.0f;

  Object& title = card.CreateChild("Title");
  title.AddComponent<RectTransform>().SetAnchoredRect({0.5f, 0.0f}, {0, 40}, {900, 110});
  auto& t = title.AddComponent<Text>(look.title, 76.0f);
  t.fontStyle = FontStyle::Bold;
  t.color = look.accent;
  t.shadow = true;

  Object& back = card.CreateChild("BarBack");
  back.AddComponent<RectTransform>().SetAnchoredRect({0.5f, 0.5f}, {0, 40}, {760, 40});
  auto& backImg = back.AddComponent<Image>();
  backImg.color = {0.02f, 0.05f, 0.12f, 1.0f};
  backImg.cornerRadius = 20.0f;

  Object& fill = back.CreateChild("Fill");
  // The inset of 5 leaves a bar 30 high inside the 40 high back. Its corner radius of 15 is half
  // of that, as 20 is for the back, so both have fully round ends.
  fill.AddComponent<RectTransform>().Stretch(5.0f);
  auto& fillImg = fill.AddComponent<Image>();
  fillImg.color = look.accent;
  fillImg.cornerRadius = 15.0f;
  // The bar grows sideways by fillAmount, not by resizing its rectangle, and starts empty.
  fillImg.fillMethod = FillMethod::Horizontal;
  fillImg.fillAmount = 0.0f;

  Object& pct = card.CreateChild("Percent");
  pct.AddComponent<RectTransform>().SetAnchoredRect({0.5f, 1.0f}, {0, -40}, {400, 60});
  auto& pctText = pct.AddComponent<Text>("", 40.0f);
  pctText.color = {0.9f, 0.94f, 1.0f, 1.0f};

  panel.SetActive(false);
  // Entry i in each of these three lists must belong to the same panel. Adding to one without the
  // others would pair a panel with another one's bar or text.
  loading.LoadingPanels.emplace_back(&panel);
  loading.slider.emplace_back(&fillImg);
  loading.ProgressText.emplace_back(&pctText);
}

// The names come from the sound bank, so an effect added there appears in the table without a
// change here.
std::vector<Sound> EffectTable() {
  std::vector<Sound> table;
  for (const std::string& name : SoundBank::EffectNames()) table.push_back(Sound{name, SoundBank::Get(name), 1.0f, 1.0f, false, {}});
  return table;
}

}  // namespace

// Returns the new root, or null when the managers already exist. Null is the normal result for
// later scenes, not a failure.
Object* BuildRunLongManagers(Scene& scene) {
  // The first copy survives; later scenes need not bring another.
  if (MenuManager::Instance()) return nullptr;
  Object& root = scene.CreateObject("RunLong");

  Object& loadingCanvas = root.CreateChild("LoadingCanvas");
  auto& canvas = loadingCanvas.AddComponent<Canvas>();
  canvas.sortOrder = 50;  // above every screen, below the ad panels
  loadingCanvas.AddComponent<RectTransform>().Stretch();
  Object& loadingObj = loadingCanvas.CreateChild("LoadingScreen");
  loadingObj.AddComponent<RectTransform>().Stretch();
  // Alpha 0.72 dims the screen behind without hiding it; the cards on top are nearly opaque.
  loadingObj.AddComponent<Image>().color = {0.02f, 0.04f, 0.10f, 0.72f};
  auto& loading = loadingObj.AddComponent<LoadingScript>();
  for (const auto& look : kPanels) BuildLoadingPanel(loadingObj, look, loading);
  // Hidden as a whole, on top of each panel being hidden, so both levels have to be switched on
  // before a panel shows.
  loadingObj.SetActive(false);

  Object& managers = root.CreateChild("Managers");
  auto& mm = managers.AddComponent<MenuManager>();
  mm.LoadingScreen = &loading;
  mm.SwitchMenuDelay = kMenuSwitchDelay;
  // The level screens that stay over the HUD: under them the HUD keeps its
  // counter (a pause must not restart the run's time) and keeps hearing the
  // game events (the failed screen's Continue reaches it through one).
  mm.SubMenus.push_back(Ref<IMenuController>::Sample<PauseMenuController>());
  // These entries identify a controller by its type, since the screens themselves are not built
  // here. The main menu's wiring compares types in the same way before it adds its own overlay.
  mm.SubMenus.push_back(Ref<IMenuController>::Sample<LevelFailController>());
  mm.SubMenus.push_back(Ref<IMenuController>::Sample<RevivePanelScript>());
  mm.SubMenus.push_back(Ref<IMenuController>::Sample<FreeTimeController>());
  managers.AddComponent<GameManager>();

  Object& audio = root.CreateChild("AudioManager");
  audio.AddComponent<AudioManager>().sounds = EffectTable();

  root.CreateChild("AdManager").AddComponent<AdManager>();
  root.CreateChild("RewardManager").AddComponent<RewardManager>();
  root.CreateChild("GameServicesManager").AddComponent<GameServicesManager>();
  root.CreateChild("AnalyticsManager").AddComponent<AnalyticsManager>();
  // Placed under the same root, so the notice lives as long as the managers do.
  SaveFailureNotice::Build(root);
  return &root;
}

}  // namespace skyramp
