#pragma once
// The level-failed screen: the totals as they stand (a failure pays nothing),
// Restart, Home, and Continue, which offers the revive screen.
#include "menus/IMenuController.hpp"

namespace skyramp {

class GameMaster;
class Text;
class freemodeController;

class LevelFailController : public IMenuController {
 public:
  Ref<Text> TotalCoinsText, TotalScoreText, TotalStarsText;
  Ref<GameMaster> gamemaster;
  Ref<freemodeController> freecontroller;

  void Home();
  void Restart();
  // Leaves this screen and raises the level-revive game event, which the HUD
  // answers by opening the revive screen.
  void Continue();

 protected:
  void OnEnable() override;
  void OnDisable() override;
  // Own per-frame work: the back key does nothing here.
  void Update() override;
};

}  // namespace skyramp
