#pragma once
// Moves the player between screens and scenes. Keeps the top screen, links
// each new screen back to the one it came from, and shows the loading screen
// while a switch or a scene load runs.
#include <string>
#include <vector>

#include "menus/IMenuController.hpp"
#include "menus/Singleton.hpp"
#include "platform/core/Sequence.hpp"

namespace skyramp {

class MenuManager : public Singleton<MenuManager> {
 public:
  std::vector<Ref<IMenuController>> MenuControllers;  // not used by any operation
  std::vector<Ref<IMenuController>> SubMenus;         // overlay classes
  Ref<IMenuController> LoadingScreen;
  float SwitchMenuDelay = 0.5f;  // real seconds
  Ref<IMenuController> TopStack;

  void SwitchNextMenu(IMenuController* currentMenu, IMenuController* nextMenu);
  bool SwitchPreviousMenu(IMenuController* currentMenu);
  bool IsSubMenu(const IMenuController* next) const;
  void ActivateMenuWithDelay(IMenuController* nextMenu);
  void LoadScene(const std::string& levelName);
  void LoadScene(int levelNo);
  void OnSceneLoading();
  void OnSceneLoaded();
  void OnInitialize();

 private:
  Sequence ShowWithDelay(Ref<IMenuController> next);
  Sequence LoadByName(std::string name);
  Sequence LoadByIndex(int index);
};

}  // namespace skyramp
