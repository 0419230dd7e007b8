#pragma once
// On the desktop no Android app is installed, except the game-services app,
// which counts as present unless the configuration says it is missing. An id
// that is not a package id is an error, as the real query reports one.
#include <string>

#include "platform/kits/PackageQuery.hpp"

namespace skyramp {

class LocalPackageQuery : public PackageQuery {
 public:
  LocalPackageQuery(std::string servicesAppPackage, bool servicesAppMissing)
      : servicesApp_(std::move(servicesAppPackage)), missing_(servicesAppMissing) {}

  bool HasLaunchIntent(const std::string& packageId) const override;

 private:
  std::string servicesApp_;
  bool missing_;
};

}  // namespace skyramp
