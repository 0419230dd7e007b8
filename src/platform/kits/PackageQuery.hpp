#pragma once
// Whether an installed app can be launched, by package id. May throw
// std::exception when the query itself fails.
#include <string>

namespace skyramp {

class PackageQuery {
 public:
  virtual ~PackageQuery() = default;
  virtual bool HasLaunchIntent(const std::string& packageId) const = 0;
};

}  // namespace skyramp
