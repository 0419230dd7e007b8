#pragma once
// The pause screen: freezes the game and its sounds, shows the totals and
// offers Resume, Home and Restart.
#include "menus/IMenuController.hpp"

namespace skyramp {

class GameMaster;
class Text;
class freemodeController;

class PauseMenuController : public IMenuController {
 public:
  Ref<Text> TotalCoinsText, TotalScoreText, TotalStarsText;
  Ref<GameMaster> gamemaster;
  Ref<freemodeController> freecontroller;

  void Resume();
  void Home();
  void Restart();

 protected:
  void OnEnable() override;
  void OnDisable() override;
  // Own per-frame work: the back key does nothing here.
  void Update() override;
};

}  // namespace skyramp
