#pragma once
// Small pieces of scene wiring for the level screens.
#include <vector>

#include "platform/core/Component.hpp"
#include "platform/core/Ref.hpp"

namespace skyramp {

class IMenuController;

// Shows objects while its own object is shown (the orbit camera behind a
// result screen).
class CompanionObjects : public Component {
 public:
  std::vector<Ref<Object>> objects;

 protected:
  void OnEnable() override;
  void OnDisable() override;
  bool wantsUpdate() const override { return false; }
};

// Makes a screen the menu manager's top screen when the scene starts.
class OpeningScreen : public Component {
 public:
  Ref<IMenuController> screen;

 protected:
  void Start() override;
  bool wantsUpdate() const override { return false; }
};

// Shows a tutorial hint when the scene starts at tutorial step `state`.
class TutorialHint : public Component {
 public:
  int state = 1;
  Ref<Object> hint;

 protected:
  void Start() override;
  bool wantsUpdate() const override { return false; }
};

}  // namespace skyramp
