#pragma once
// The build list: 0 Splash, 1 GamePlay01, 2 GamePlay02, 3 MainMenu, 4 FreeRoam.
// Restarts load levels by these positions, so the order is fixed.
namespace skyramp {

class SceneManager;

void RegisterGameScenes(SceneManager& scenes);

}  // namespace skyramp
