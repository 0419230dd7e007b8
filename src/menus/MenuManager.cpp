/*
 * Runs screen switches and scene loads as sequences. A forward switch checks the target against
 * the current screen's own list, makes it TopStack and links it back to the screen it came from; a
 * backward switch follows that link. Both then use one delayed activation, which raises the
 * loading screen, waits and drops it again. Scene loads put the same raise and drop around an
 * asynchronous load.
 */
#include "menus/MenuManager.hpp"

#include <algorithm>
#include <typeindex>

#include "platform/core/Engine.hpp"
#include "platform/core/Log.hpp"
#include "platform/core/Object.hpp"

namespace skyramp {

namespace {
// The dereference makes typeid give the dynamic class, so two instances of one class compare
// equal. Callers rule out null first.
std::type_index TypeOf(const IMenuController* m) { return std::type_index(typeid(*m)); }
}  // namespace

void MenuManager::SwitchNextMenu(IMenuController* currentMenu, IMenuController* nextMenu) {
  if (!currentMenu || !nextMenu) return;
  const auto target = TypeOf(nextMenu);
  const bool legal = std::any_of(currentMenu->LegalMenus.begin(), currentMenu->LegalMenus.end(),
                                 [&](const Ref<IMenuController>& m) { return m.hasType() && m.type() == target; });
  if (!legal) return;  // dropped silently, as every refused switch is
  // TopStack moves before the delay, so a back request from the old screen already fails the class
  // check in SwitchPreviousMenu.
  TopStack = nextMenu;
  nextMenu->setPreviousMenu(currentMenu);
  currentMenu->IsFocus(false);
  // Under an overlay the current screen stays active and only loses focus.
  if (!IsSubMenu(nextMenu)) currentMenu->Deactivate();
  ActivateMenuWithDelay(nextMenu);
}

bool MenuManager::SwitchPreviousMenu(IMenuController* currentMenu) {
  if (!currentMenu) return false;
  Ref<IMenuController> previous = currentMenu->getPreviousMenu();
  if (!previous) return false;
  if (!TopStack.hasType() || TopStack.type() != TypeOf(currentMenu)) return false;
  TopStack = previous;
  currentMenu->Deactivate();
  currentMenu->IsFocus(false);
  ActivateMenuWithDelay(previous.get());
  return true;
}

bool MenuManager::IsSubMenu(const IMenuController* next) const {
  if (!next) return false;
  const auto t = TypeOf(next);
  return std::any_of(SubMenus.begin(), SubMenus.end(),
                     [&](const Ref<IMenuController>& m) { return m.hasType() && m.type() == t; });
}

void MenuManager::ActivateMenuWithDelay(IMenuController* nextMenu) {
  StartSequence(ShowWithDelay(Ref<IMenuController>(nextMenu)));
}

// Taking the Ref by value keeps it in the coroutine frame, where it outlasts the wait.
Sequence MenuManager::ShowWithDelay(Ref<IMenuController> next) {
  OnSceneLoading();
  co_await WaitRealtime{SwitchMenuDelay};
  // The target may have gone with its scene while we waited.
  if (auto* n = next.get()) {
    n->Activate();
    n->IsFocus(true);
  }
  OnSceneLoaded();
}

void MenuManager::LoadScene(const std::string& levelName) { StartSequence(LoadByName(levelName)); }

void MenuManager::LoadScene(int levelNo) { StartSequence(LoadByIndex(levelNo)); }

// The name is a copy because the caller's string may be gone when the sequence resumes.
Sequence MenuManager::LoadByName(std::string name) {
  OnSceneLoading();
  auto op = Engine::Get().scenes().LoadSceneAsync(name);
  WaitUntil loaded{[op] { return op->isDone; }};
  co_await loaded;
  OnSceneLoaded();
}

Sequence MenuManager::LoadByIndex(int index) {
  OnSceneLoading();
  auto op = Engine::Get().scenes().LoadSceneAsync(index);
  WaitUntil loaded{[op] { return op->isDone; }};
  co_await loaded;
  // Only loads by index hold the loading screen 1.7 real seconds beyond the end of the load.
  co_await WaitRealtime{1.7f};
  OnSceneLoaded();
}

void MenuManager::OnSceneLoading() {
  if (auto* l = LoadingScreen.get()) l->Activate();
}

void MenuManager::OnSceneLoaded() {
  if (auto* l = LoadingScreen.get()) l->Deactivate();
}

void MenuManager::OnInitialize() {
  if (auto* t = TopStack.get()) t->Activate();
}

}  // namespace skyramp
