#pragma once
// Automation's handle on the local ad networks:
//   ads first=ready|never second=ready|never  ->  SetFill
//   ad finish [N]                             ->  Finish(N)
//   ad skip                                   ->  Skip()
// Each answers false, with the reason in `error`, when it cannot act (no ad
// on show, or a real network is installed instead of the local one).
#include <string>

#include "platform/kits/local/AdFill.hpp"

namespace skyramp {

class LocalAds {
 public:
  enum class Network { First, Second };

  static bool SetFill(Network network, AdFill fill, std::string* error = nullptr);
  // The ad on show is watched to the end and its completion reported
  // `reports` times (1 to 100).
  static bool Finish(int reports = 1, std::string* error = nullptr);
  static bool Skip(std::string* error = nullptr);
  // "Rewarded Ad (first network, rewarded, 3.2 s left)", or "" when none.
  static std::string Describe();
};

}  // namespace skyramp
