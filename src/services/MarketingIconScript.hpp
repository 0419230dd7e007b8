#pragma once
// The cross-promotion icons: hidden, then shown once the ads' release date
// has passed. Decided once, when the object first runs.
#include <vector>

#include "platform/core/Component.hpp"
#include "platform/core/Ref.hpp"

namespace skyramp {

class MarketingIconScript : public Component {
 public:
  std::vector<Ref<Object>> marketingICONS;

 protected:
  void Start() override;
  bool wantsUpdate() const override { return false; }
};

}  // namespace skyramp
