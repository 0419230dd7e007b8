// libFuzzer target for the configuration loader: whatever the file holds,
// loading must not crash, and every value it keeps must pass the check that
// guards its use (links to the opener, ids to the kits, the release date to
// the banner clock).
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string_view>

#include "platform/core/Log.hpp"
#include "platform/device/GameConfig.hpp"
#include "platform/device/LocalClock.hpp"

namespace {

[[noreturn]] void Fail(const char* what) {
  std::fprintf(stderr, "configuration let through: %s\n", what);
  std::abort();
}

bool HasControlChars(std::string_view s) {
  for (char c : s) {
    const auto u = static_cast<unsigned char>(c);
    if (u < 0x20 || u == 0x7f) return true;
  }
  return false;
}

bool AllDigits(std::string_view s) {
  if (s.empty()) return false;
  for (char c : s)
    if (c < '0' || c > '9') return false;
  return true;
}

}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
  skyramp::log::SetLevel(skyramp::log::Level::Off);
  return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  const std::string_view text(reinterpret_cast<const char*>(data), size);
  const skyramp::GameConfig c = skyramp::ParseGameConfig(text, "fuzz input");

  for (const std::string* link : {&c.gamePageLink, &c.developerPageLink, &c.servicesAppPageLink, &c.promotionLinks[0],
                                  &c.promotionLinks[1], &c.promotionLinks[2]}) {
    if (!skyramp::IsSafeLink(*link)) Fail("an unsafe link");
  }
  if (!skyramp::IsPackageId(c.servicesAppPackage)) Fail("a bad package id");
  if (!AllDigits(c.secondNetworkGameId)) Fail("a game id that is not digits");
  skyramp::LocalDateTime midnight;
  if (!skyramp::LocalDateTime::Midnight(c.releaseYear, c.releaseMonth, c.releaseDay, midnight)) Fail("a bad date");
  for (const std::string* name : {&c.bannerPlacement, &c.banner02Placement, &c.bannerRectPlacement,
                                  &c.interstitialPlacement, &c.rewardedPlacement, &c.secondDefaultPlacement,
                                  &c.secondRewardedPlacement, &c.leaderboardId}) {
    if (name->empty() || HasControlChars(*name)) Fail("an empty or control-character name");
  }
  for (const auto& a : c.achievements) {
    if (a.id.empty() || HasControlChars(a.id) || HasControlChars(a.name)) Fail("a bad achievement");
  }
  return 0;
}
