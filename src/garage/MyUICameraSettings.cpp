/*
 * Picks the screen a freshly loaded menu scene opens on and keeps the references it needs filled.
 * Awake finds the car models and makes them persistent, Start opens the first screen once, and
 * Update looks references up again whenever they read as empty.
 */
#include "garage/MyUICameraSettings.hpp"

#include "garage/AllVehicles.hpp"
#include "garage/LevelSelectionController.hpp"
#include "menus/IMenuController.hpp"
#include "menus/MenuManager.hpp"
#include "platform/core/Engine.hpp"
#include "platform/render/Camera.hpp"
#include "platform/ui/Canvas.hpp"

namespace skyramp {

namespace {
}

Camera* MyUICameraSettings::MainCamera() {
  const Engine& engine = Engine::Get();
  // A tagged object without a Camera does not end the search; a camera found by type is used
  // instead.
  if (Object* o = engine.FindWithTag("MainCamera"))
    if (Camera* c = o->GetComponent<Camera>()) return c;
  return engine.FindObjectOfType<Camera>();
}

void MyUICameraSettings::Awake() {
  if (!allVehicals) allVehicals = Engine::Get().FindWithTag(AllVehicles::kTag);
  if (Object* cars = allVehicals.get()) Engine::Get().DontDestroyOnLoad(*cars);
}

void MyUICameraSettings::Start() {
  if (!cam) cam = MainCamera();
  // The step from 1 to 2 makes the opening a one-time action for this component.
  if (ab == 1) {
    ab = 2;
    OpenFirstScreen();
  }
}

void MyUICameraSettings::OpenFirstScreen() {
  Object* first = mainMenu.get();
  if (LevelSelectionController::OpenOnMenuLoad && levelSelection) {
    // Cleared at once, so the request serves a single load and the next one opens the main menu.
    LevelSelectionController::OpenOnMenuLoad = false;
    if (Object* menu = mainMenu.get()) menu->SetActive(false);
    first = levelSelection.get();
  }
  if (!first) return;
  first->SetActive(true);
  if (MenuManager* mm = MenuManager::Instance())
    if (auto* screen = first->GetComponent<IMenuController>()) mm->TopStack = screen;
}

void MyUICameraSettings::Update() {
  if (!cam) cam = MainCamera();
  if (!allVehicals) allVehicals = Engine::Get().FindWithTag(AllVehicles::kTag);
  const Scene* scene = Engine::Get().scenes().GetActiveScene();
  cameraSpace_ = scene && scene->buildIndex() == kCameraCanvasScene && cam;
  // Our canvases have one render mode; camera rendering is the overlay drawn
  // after that camera, which is what the overlay already is.
  if (Canvas* canvas = gameObject().GetComponent<Canvas>()) canvas->renderMode = Canvas::RenderMode::ScreenSpaceOverlay;
}

}  // namespace skyramp
