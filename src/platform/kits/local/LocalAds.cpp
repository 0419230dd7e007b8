/*
 * Turns automation commands into calls on the installed ad networks and on AdScreen, and turns
 * refusals into a false result with a reason. It keeps no state of its own.
 */
#include "platform/kits/local/LocalAds.hpp"

#include <fmt/format.h>

#include "platform/kits/Kits.hpp"
#include "platform/kits/local/AdScreen.hpp"
#include "platform/kits/local/LocalAdNetworkA.hpp"
#include "platform/kits/local/LocalAdNetworkB.hpp"

namespace skyramp {

namespace {
// Lets callers refuse in one return statement; a null error pointer just drops the reason.
bool Fail(std::string* error, std::string why) {
  if (error) *error = std::move(why);
  return false;
}
}  // namespace

bool LocalAds::SetFill(Network network, AdFill fill, std::string* error) {
  if (network == Network::First) {
    // The cast gives null when another implementation is installed, and only the local class has
    // SetFill.
    auto* a = dynamic_cast<LocalAdNetworkA*>(&Kits::adNetworkA());
    if (!a) return Fail(error, "the first ad network is not the local one");
    a->SetFill(fill);
  } else {
    auto* b = dynamic_cast<LocalAdNetworkB*>(&Kits::adNetworkB());
    if (!b) return Fail(error, "the second ad network is not the local one");
    b->SetFill(fill);
  }
  return true;
}

bool LocalAds::Finish(int reports, std::string* error) {
  // Checked before AdScreen is touched, so a bad count leaves the ad running.
  if (reports < 1 || reports > 100) return Fail(error, "the number of reports must be 1 to 100");
  if (!AdScreen::Finish(reports)) return Fail(error, "no advertisement is on screen");
  return true;
}

bool LocalAds::Skip(std::string* error) {
  if (!AdScreen::Skip()) return Fail(error, "no advertisement is on screen");
  return true;
}

std::string LocalAds::Describe() {
  const AdShowing* ad = AdScreen::Current();
  if (!ad) return {};
  return fmt::format("{} ({}, {}, {:.1f} s left)", ad->placement, ad->network, ad->rewarded ? "rewarded" : "interstitial",
                     AdScreen::Remaining());
}

}  // namespace skyramp
