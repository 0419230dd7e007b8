/*
 * Attaches the screen-switching actions to buttons; each looks its screens up at the press and
 * does nothing if one is missing.
 */
#include "content/screens/ScreenLinks.hpp"

#include "platform/ui/Button.hpp"

namespace skyramp {

void BindSwitchNext(Button& button, IMenuController& from, const ScreenSlot& to, const std::string& targetClass) {
  Ref<IMenuController> self = &from;
  // Shares the slot's contents, so a later Set is seen here and the slot object itself may be gone
  // by then.
  std::shared_ptr<Ref<IMenuController>> target = to.shared();
  button.onClick.Add("SwitchNextMenu", targetClass, [self, target] {
    if (IMenuController* f = self.get())
      if (IMenuController* t = target->get()) f->SwitchNextMenu(t);
  });
}

void BindSwitchPrevious(Button& button, IMenuController& from) {
  Ref<IMenuController> self = &from;
  button.onClick.Add("SwitchPreviousMenu", [self] {
    if (IMenuController* f = self.get()) f->SwitchPreviousMenu();
  });
}

}  // namespace skyramp
