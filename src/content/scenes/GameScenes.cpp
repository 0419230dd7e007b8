/*
 * Maps each scene name to the function that builds it; the two play scenes share one builder and
 * differ only in the environment number their lambdas pass.
 */
#include "content/scenes/GameScenes.hpp"

#include "content/scenes/LevelScenes.hpp"
#include "content/scenes/MainMenuScene.hpp"
#include "content/scenes/SplashScene.hpp"
#include "platform/core/SceneManager.hpp"

namespace skyramp {

void RegisterGameScenes(SceneManager& scenes) {
  scenes.Register("Splash", BuildSplashScene);
  scenes.Register("GamePlay01", [](Scene& s) { BuildLevelScene(s, 1); });
  scenes.Register("GamePlay02", [](Scene& s) { BuildLevelScene(s, 2); });
  scenes.Register("MainMenu", BuildMainMenuScene);
  scenes.Register("FreeRoam", BuildFreeRoamScene);
}

}  // namespace skyramp
