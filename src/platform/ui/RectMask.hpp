#pragma once
// Clips the object's children (not the object itself) to its rect: what lies
// outside is neither drawn nor hit. A scroll list's viewport carries one.
// Under rotation the clip is the rect's axis-aligned bounds.
#include "platform/core/Component.hpp"

namespace skyramp {

class RectMask : public Component {
 protected:
  bool wantsUpdate() const override { return false; }
};

}  // namespace skyramp
