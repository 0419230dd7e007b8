/*
 * Reports a launch intent only for the configured app, unless it is marked missing; malformed ids
 * throw, quoting at most 80 characters.
 */
#include "platform/kits/local/LocalPackageQuery.hpp"

#include <stdexcept>

#include "platform/device/GameConfig.hpp"

namespace skyramp {

bool LocalPackageQuery::HasLaunchIntent(const std::string& packageId) const {
  if (!IsPackageId(packageId)) throw std::invalid_argument("not a package id: '" + packageId.substr(0, 80) + "'");
  return packageId == servicesApp_ && !missing_;
}

}  // namespace skyramp
