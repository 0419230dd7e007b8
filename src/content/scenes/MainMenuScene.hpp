#pragma once
// Build index 3, "MainMenu": the menu screens (main menu with its settings
// and exit pop-up, environment and level selection, garage, free coins,
// daily reward), the menu manager's wiring between them, and the 3D garage
// stage with its camera.
namespace skyramp {

class Scene;

void BuildMainMenuScene(Scene& scene);

}  // namespace skyramp
