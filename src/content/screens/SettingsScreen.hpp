#pragma once
// The settings panel: an overlay of the main menu, hidden until opened.
namespace skyramp {

class MainMenuController;
class Object;

// Returns the panel's object (inactive).
Object& BuildSettingsScreen(Object& parent, MainMenuController& menu);

}  // namespace skyramp
