#include "content/scenes/MainMenuScene.hpp"

#include <algorithm>

#include "content/scenes/GarageStage.hpp"
#include "garage/AllVehicles.hpp"
#include "platform/render/Camera.hpp"
#include "content/scenes/RunLongManagers.hpp"
#include "content/screens/DailyRewardScreen.hpp"
#include "content/screens/EnvironmentScreen.hpp"
#include "content/screens/FreeCoinsScreen.hpp"
#include "content/screens/GarageScreen.hpp"
#include "content/screens/LevelSelectionScreen.hpp"
#include "content/screens/MainMenuScreen.hpp"
#include "content/screens/ScreenLinks.hpp"
#include "content/screens/UiStyle.hpp"
#include "garage/EvirementSelection.hpp"
#include "garage/LevelSelectionController.hpp"
#include "garage/MyUICameraSettings.hpp"
#include "garage/VehicalSelectionController.hpp"
#include "menus/MainMenuController.hpp"
#include "menus/MenuManager.hpp"
#include "platform/core/Scene.hpp"
#include "platform/ui/Canvas.hpp"
#include "platform/ui/Image.hpp"
#include "platform/ui/RectTransform.hpp"
#include "rewards/DailyRewardController.hpp"
#include "state/DataCentre.hpp"

namespace skyramp {

// Scene data the menu manager needs while this scene is loaded: which screens
// are overlays, and how long a switch between menu screens shows the loading
// screen (a level may have left a longer value behind).
class MainMenuWiring : public Component {
 public:
  std::vector<Ref<IMenuController>> overlays;
  float switchDelay = 0.35f;

 protected:
  void Start() override {
    MenuManager* mm = MenuManager::Instance();
    if (!mm) return;
    for (const auto& o : overlays) {
      const bool listed = std::any_of(mm->SubMenus.begin(), mm->SubMenus.end(),
                                      [&](const Ref<IMenuController>& s) { return s.type() == o.type(); });
      if (!listed) mm->SubMenus.push_back(o);
    }
    mm->SwitchMenuDelay = switchDelay;
  }
  bool wantsUpdate() const override { return false; }
};

namespace {

// The object tagged "Front": its first child is the loading overlay the
// garage's Play shows while the level loads.
void BuildFront(Object& canvas) {
  Object& front = style::FullNode(canvas, "Front");
  front.SetTag("Front");
  Object& overlay = style::FullNode(front, "UpperLoading");
  style::Backdrop(overlay, "Backdrop", {0.05f, 0.12f, 0.28f, 0.97f}, {0.01f, 0.02f, 0.06f, 1.0f});
  style::Label(overlay, "Text", "LOADING...", style::kFontTitle, style::Centre({1200.0f, 140.0f}),
               TextAlign::MiddleCenter, style::kText, true);
  overlay.SetActive(false);
  // Pointers pass through while the overlay is hidden.
}

}  // namespace

void BuildMainMenuScene(Scene& scene) {
  BuildRunLongManagers(scene);
  const GarageStage stage = BuildGarageStage(scene);

  Object& canvasObj = scene.CreateObject("MenuCanvas");
  canvasObj.AddComponent<Canvas>();
  canvasObj.AddComponent<RectTransform>().Stretch();

  ScreenLinks links;
  MainMenuController& main = BuildMainMenuScreen(canvasObj, links);
  EvirementSelection& env = BuildEnvironmentScreen(canvasObj, links);
  LevelSelectionController& levels = BuildLevelSelectionScreen(canvasObj, links);
  VehicalSelectionController& garage = BuildGarageScreen(canvasObj, links);
  DailyRewardController& daily = BuildDailyRewardScreen(canvasObj, links);
  Object& freeCoins = BuildFreeCoinsScreen(canvasObj);
  BuildFront(canvasObj);

  main.freeCoinsPanel = &freeCoins;
  garage.freeCoinsController = &freeCoins;
  garage.allvehicleScript = stage.cars;
  // A new player sees the level hint until the first level is chosen.
  if (levels.Tutorial_LevelSelection && DataCentre::TutorialState <= 1) levels.Tutorial_LevelSelection->SetActive(true);

  // Every switch a button asks for is legal from the screen it is on.
  main.LegalMenus = {&env, &levels, &garage, &daily};
  env.LegalMenus = {&levels};
  levels.LegalMenus = {&garage};

  auto& wiring = canvasObj.AddComponent<MainMenuWiring>();
  wiring.overlays = {&daily};

  // Opens the first screen: the main menu, or the level screen after Next.
  main.gameObject().SetActive(false);
  auto& opening = canvasObj.AddComponent<MyUICameraSettings>();
  opening.cam = stage.camera;
  opening.allVehicals = stage.carsRoot;
  opening.mainMenu = &main.gameObject();
  opening.levelSelection = &levels.gameObject();
}

}  // namespace skyramp
