#pragma once
// On a level button: shows as many star images as the level has earned in
// the chosen environment, each time the button is shown.
#include <vector>

#include "platform/core/Component.hpp"
#include "platform/core/Ref.hpp"

namespace skyramp {

class Object;

class LevelStarsShowing : public Component {
 public:
  int levelNo = 0;
  std::vector<Ref<Object>> ForegroundStars;
  int stars = 0;

 protected:
  void OnEnable() override;
  bool wantsUpdate() const override { return false; }
};

}  // namespace skyramp
