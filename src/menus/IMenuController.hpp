#pragma once
// Base of every full screen. Screens are matched by class, never by identity:
// `LegalMenus` holds sample screens whose classes this one may switch to.
#include <vector>

#include "menus/GameController.hpp"
#include "platform/core/Ref.hpp"

namespace skyramp {

class IMenuController : public GameController {
 public:
  std::vector<Ref<IMenuController>> LegalMenus;
  Ref<IMenuController> previousMenu;

  virtual void setPreviousMenu(IMenuController* prevMenu) { previousMenu = prevMenu; }
  virtual Ref<IMenuController> getPreviousMenu() const { return previousMenu; }
  virtual void Activate();
  virtual void Deactivate();
  virtual void SwitchNextMenu(IMenuController* nextMenu);
  virtual void SwitchPreviousMenu();
  virtual void IsFocus(bool /*focus*/) {}

 protected:
  // The back key walks back one screen. Screens with their own per-frame work
  // replace this and so ignore the back key.
  void Update() override;
  bool wantsUpdate() const override { return true; }
};

}  // namespace skyramp
