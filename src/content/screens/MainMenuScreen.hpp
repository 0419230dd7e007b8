#pragma once
// The main menu screen, with its settings panel and exit pop-up.
namespace skyramp {

class MainMenuController;
class Object;
struct ScreenLinks;

MainMenuController& BuildMainMenuScreen(Object& canvas, ScreenLinks& links);

}  // namespace skyramp
