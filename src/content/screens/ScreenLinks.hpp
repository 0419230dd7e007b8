#pragma once
// The menu screens of the main-menu scene, as the buttons that switch
// between them reach each other. Screens are built one after another, so a
// button may point at a screen that does not exist yet: a slot is filled
// when its screen is built and read when the button is pressed.
#include <functional>
#include <memory>
#include <string>

#include "menus/IMenuController.hpp"

namespace skyramp {

class Button;

class ScreenSlot {
 public:
  void Set(IMenuController* screen) { *ref_ = screen; }
  IMenuController* get() const { return ref_->get(); }
  const std::shared_ptr<Ref<IMenuController>>& shared() const { return ref_; }

 private:
  std::shared_ptr<Ref<IMenuController>> ref_ = std::make_shared<Ref<IMenuController>>();
};

struct ScreenLinks {
  ScreenSlot mainMenu, environment, levels, garage, daily;
};

// "SwitchNextMenu" with the target's class name as its argument, as the
// automation driver finds it.
void BindSwitchNext(Button& button, IMenuController& from, const ScreenSlot& to, const std::string& targetClass);
void BindSwitchPrevious(Button& button, IMenuController& from);

// A button action on a component that may be gone by the time it runs.
template <typename T, typename F>
std::function<void()> OnLive(T& target, F action) {
  Ref<T> ref = &target;
  return [ref, action] {
    if (T* t = ref.get()) action(*t);
  };
}

}  // namespace skyramp
