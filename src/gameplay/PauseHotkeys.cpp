/*
 * Polls the keyboard and gamepad and turns a key press into a click on a button, picked by which
 * screen is on top of the menu stack. Pausing and resuming share their keys, and the else-if keeps
 * one press from doing both in a frame.
 */
#include "gameplay/PauseHotkeys.hpp"

#include "menus/IMenuController.hpp"
#include "menus/MenuManager.hpp"
#include "platform/core/Engine.hpp"
#include "platform/core/Object.hpp"
#include "platform/ui/Button.hpp"

namespace skyramp {

namespace {

bool IsShownTop(const Ref<IMenuController>& screen) {
  const MenuManager* mm = MenuManager::Instance();
  const IMenuController* s = screen.get();
  // A screen that is on top but inactive takes no keys.
  return mm && s && mm->TopStack.get() == s && s->isActiveAndEnabled();
}

void Press(const Ref<Button>& b) {
  // A missing or non-interactable button swallows the key.
  if (Button* button = b.get(); button && button->IsInteractable()) button->onClick.Invoke();
}

}  // namespace

void PauseHotkeys::Update() {
  const Input& in = Engine::Get().input();
  const bool pad = in.padConnected();
  const bool pauseKey = in.GetKeyDown(Key::Escape) || in.GetKeyDown(Key::P) ||
                        (pad && in.GetPadButtonDown(PadButton::Start));
  const bool restartKey = in.GetKeyDown(Key::R) || (pad && in.GetPadButtonDown(PadButton::Back));
  if (IsShownTop(hud)) {
    if (pauseKey) Press(pauseButton);
  } else if (IsShownTop(pause)) {
    if (pauseKey) Press(resumeButton);
    else if (restartKey) Press(restartButton);
  }
}

}  // namespace skyramp
