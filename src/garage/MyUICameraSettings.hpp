#pragma once
// On the main-menu canvas: keeps the garage's car display models (the object
// tagged "AllVehicals") alive across scene loads, opens the first screen when
// the scene starts, and renders the canvas as a screen overlay everywhere but
// in build index 4, where it goes through the camera.
//
// The first screen is the main menu, or the level screen when the
// level-complete screen's Next asked for it (LevelSelectionController::
// OpenOnMenuLoad); the menu manager's top screen is set to it.
#include "platform/core/Component.hpp"
#include "platform/core/Ref.hpp"

namespace skyramp {

class Camera;
class Object;

class MyUICameraSettings : public Component {
 public:
  static constexpr int kCameraCanvasScene = 4;

  Ref<Camera> cam;
  Ref<Object> allVehicals;
  Ref<Object> mainMenu;
  Ref<Object> levelSelection;
  int ab = 1;

  // Whether the canvas is meant to render through `cam` (build index 4).
  bool cameraSpace() const { return cameraSpace_; }

  static Camera* MainCamera();

 protected:
  void Awake() override;
  void Start() override;
  void Update() override;

 private:
  void OpenFirstScreen();
  bool cameraSpace_ = false;
};

}  // namespace skyramp
