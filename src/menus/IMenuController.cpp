/*
 * Passes screen switches to MenuManager, naming this screen as the one to leave; without a manager
 * nothing happens.
 */
#include "menus/IMenuController.hpp"

#include "menus/MenuManager.hpp"
#include "platform/core/Engine.hpp"
#include "platform/core/Object.hpp"

namespace skyramp {

void IMenuController::Activate() { gameObject().SetActive(true); }
void IMenuController::Deactivate() { gameObject().SetActive(false); }

void IMenuController::SwitchNextMenu(IMenuController* nextMenu) {
  if (auto* mm = MenuManager::Instance()) mm->SwitchNextMenu(this, nextMenu);
}

void IMenuController::SwitchPreviousMenu() {
  if (auto* mm = MenuManager::Instance()) (void)mm->SwitchPreviousMenu(this);
}

void IMenuController::Update() {
  // The call is virtual, so a screen that overrides SwitchPreviousMenu also changes what the back
  // key does.
  if (Engine::Get().input().BackKeyDown()) SwitchPreviousMenu();
}

}  // namespace skyramp
