#pragma once
// A danger zone ("gameover" trigger) the car drives through takes on a
// warning material, and the phone buzzes.
#include <optional>

#include "platform/core/Component.hpp"
#include "platform/render/Material.hpp"

namespace skyramp {

class Player_1 : public Component {
 public:
  std::optional<Material> new_mat;  // none: the zone keeps its look

  void Hand();
  void ResetMaterial() {}

 protected:
  void OnTriggerEnter(const Contact& contact) override;
  bool wantsUpdate() const override { return false; }
};

}  // namespace skyramp
