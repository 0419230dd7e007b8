/*
 * Components that act on enable, disable or start to set up references given by the scene,
 * skipping the empty ones.
 */
#include "gameplay/ScreenWiring.hpp"

#include "menus/IMenuController.hpp"
#include "menus/MenuManager.hpp"
#include "platform/core/Object.hpp"
#include "state/DataCentre.hpp"

namespace skyramp {

void CompanionObjects::OnEnable() {
  for (auto& o : objects)
    if (Object* obj = o.get()) obj->SetActive(true);
}

void CompanionObjects::OnDisable() {
  for (auto& o : objects)
    if (Object* obj = o.get()) obj->SetActive(false);
}

void OpeningScreen::Start() {
  if (MenuManager* mm = MenuManager::Instance())
    if (IMenuController* s = screen.get()) mm->TopStack = s;
}

void TutorialHint::Start() {
  // Hides the hint at any other step too; the step is not looked at again here later.
  if (Object* h = hint.get()) h->SetActive(DataCentre::TutorialState == state);
}

}  // namespace skyramp
