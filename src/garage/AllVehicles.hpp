#pragma once
// Holds the garage's car display models in car index order. No behaviour:
// the garage copies the list when it opens.
#include <vector>

#include "platform/core/Component.hpp"
#include "platform/core/Ref.hpp"

namespace skyramp {

class Object;

class AllVehicles : public Component {
 public:
  static constexpr const char* kTag = "AllVehicals";  // of the object that holds them

  std::vector<Ref<Object>> allVehicles;

 protected:
  bool wantsUpdate() const override { return false; }
};

}  // namespace skyramp
