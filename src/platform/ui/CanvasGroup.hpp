#pragma once
// Fades and locks a whole subtree: alpha multiplies every widget below,
// interactable false disables the buttons below, blocksRaycasts false lets
// pointers through the subtree. Nested groups combine.
#include "platform/core/Component.hpp"

namespace skyramp {

class CanvasGroup : public Component {
 public:
  float alpha = 1.0f;
  bool interactable = true;
  bool blocksRaycasts = true;

 protected:
  bool wantsUpdate() const override { return false; }
};

}  // namespace skyramp
