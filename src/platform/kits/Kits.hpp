#pragma once
// Where the game finds its kits. Each slot holds one implementation; an empty
// slot is filled with the local stand-in on first use, configured from
// GameConfig::Active(). A phone build installs the real kits at start-up.
#include <memory>

#include "platform/kits/AdNetworkA.hpp"
#include "platform/kits/AdNetworkB.hpp"
#include "platform/kits/AnalyticsKit.hpp"
#include "platform/kits/GameServicesKit.hpp"
#include "platform/kits/NativeDialogKit.hpp"
#include "platform/kits/PackageQuery.hpp"
#include "platform/kits/ReviewKit.hpp"

namespace skyramp {

struct GameConfig;

class Kits {
 public:
  static AdNetworkA& adNetworkA();
  static AdNetworkB& adNetworkB();
  static GameServicesKit& gameServices();
  static NativeDialogKit& nativeDialog();
  static AnalyticsKit& analytics();
  static ReviewKit& review();
  static PackageQuery& packageQuery();

  // Shared handles, for callers that must reach the same kit again later
  // (to unsubscribe) even if another kit was installed meanwhile.
  static std::shared_ptr<AdNetworkB> adNetworkBHandle();
  static std::shared_ptr<NativeDialogKit> nativeDialogHandle();

  // nullptr empties the slot (the local stand-in comes back on next use).
  static void Install(std::shared_ptr<AdNetworkA> kit);
  static void Install(std::shared_ptr<AdNetworkB> kit);
  static void Install(std::shared_ptr<GameServicesKit> kit);
  static void Install(std::shared_ptr<NativeDialogKit> kit);
  static void Install(std::shared_ptr<AnalyticsKit> kit);
  static void Install(std::shared_ptr<ReviewKit> kit);
  static void Install(std::shared_ptr<PackageQuery> kit);

  // Every slot gets a fresh local stand-in configured from `config`.
  static void InstallLocal(const GameConfig& config);
  // Empties every slot and drops the stand-ins' pending work and panels.
  static void Reset();
};

}  // namespace skyramp
