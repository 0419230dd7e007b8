#include "platform/kits/Kits.hpp"

#include "platform/device/GameConfig.hpp"
#include "platform/kits/local/AdScreen.hpp"
#include "platform/kits/local/KitScheduler.hpp"
#include "platform/kits/local/LocalAdNetworkA.hpp"
#include "platform/kits/local/LocalAdNetworkB.hpp"
#include "platform/kits/local/LocalAnalytics.hpp"
#include "platform/kits/local/LocalGameServices.hpp"
#include "platform/kits/local/LocalNativeDialog.hpp"
#include "platform/kits/local/LocalPackageQuery.hpp"
#include "platform/kits/local/LocalReview.hpp"

namespace skyramp {

namespace {

// The slots share ownership, so a handle taken earlier keeps its kit alive after the slot has been
// given another one.
struct InstalledKits {
  std::shared_ptr<AdNetworkA> adA;
  std::shared_ptr<AdNetworkB> adB;
  std::shared_ptr<GameServicesKit> services;
  std::shared_ptr<NativeDialogKit> dialog;
  std::shared_ptr<AnalyticsKit> analytics;
  std::shared_ptr<ReviewKit> review;
  std::shared_ptr<PackageQuery> packages;
};

// Built on the first call, so the slots exist even when another static object's constructor asks
// for a kit.
InstalledKits& Installed() {
  static InstalledKits s;
  return s;
}

// The local stand-in of each kit, configured from `c`.
std::shared_ptr<AdNetworkA> LocalA(const GameConfig& c) { return std::make_shared<LocalAdNetworkA>(c); }
std::shared_ptr<AdNetworkB> LocalB(const GameConfig& c) { return std::make_shared<LocalAdNetworkB>(c); }
std::shared_ptr<GameServicesKit> LocalServices(const GameConfig& c) { return std::make_shared<LocalGameServices>(c); }
std::shared_ptr<NativeDialogKit> LocalDialog(const GameConfig&) { return std::make_shared<LocalNativeDialog>(); }
std::shared_ptr<AnalyticsKit> LocalAnalyticsKit(const GameConfig& c) {
  return std::make_shared<LocalAnalytics>(c.analyticsGameKey, c.analyticsSecretKey, c.developerKeys);
}
std::shared_ptr<ReviewKit> LocalReviewKit(const GameConfig& c) {
  return std::make_shared<LocalReview>(c.reviewRequestFails, c.reviewLaunchFails);
}
std::shared_ptr<PackageQuery> LocalPackages(const GameConfig& c) {
  return std::make_shared<LocalPackageQuery>(c.servicesAppPackage, c.servicesAppMissing);
}

// Calls make only while the slot is empty, and reads GameConfig::Active() just then: a later
// change of the active config does not reach a kit already built. The reference is good until the
// slot is replaced or reset, longer only if a shared handle keeps the kit.
template <typename T, typename Make>
T& Get(std::shared_ptr<T>& slot, Make make) {
  if (!slot) slot = make(GameConfig::Active());
  return *slot;
}

}  // namespace

AdNetworkA& Kits::adNetworkA() { return Get(Installed().adA, LocalA); }
AdNetworkB& Kits::adNetworkB() { return Get(Installed().adB, LocalB); }
GameServicesKit& Kits::gameServices() { return Get(Installed().services, LocalServices); }
NativeDialogKit& Kits::nativeDialog() { return Get(Installed().dialog, LocalDialog); }
AnalyticsKit& Kits::analytics() { return Get(Installed().analytics, LocalAnalyticsKit); }
ReviewKit& Kits::review() { return Get(Installed().review, LocalReviewKit); }
PackageQuery& Kits::packageQuery() { return Get(Installed().packages, LocalPackages); }

// The accessor is called for its side effect: it fills an empty slot, so that the handle copied
// afterwards is not null.
std::shared_ptr<AdNetworkB> Kits::adNetworkBHandle() {
  adNetworkB();
  return Installed().adB;
}
std::shared_ptr<NativeDialogKit> Kits::nativeDialogHandle() {
  nativeDialog();
  return Installed().dialog;
}

// Lets go of the slot's previous kit, which is destroyed here unless a handle still holds it;
// references from the accessor end with it.
void Kits::Install(std::shared_ptr<AdNetworkA> kit) { Installed().adA = std::move(kit); }
void Kits::Install(std::shared_ptr<AdNetworkB> kit) { Installed().adB = std::move(kit); }
void Kits::Install(std::shared_ptr<GameServicesKit> kit) { Installed().services = std::move(kit); }
void Kits::Install(std::shared_ptr<NativeDialogKit> kit) { Installed().dialog = std::move(kit); }
void Kits::Install(std::shared_ptr<AnalyticsKit> kit) { Installed().analytics = std::move(kit); }
void Kits::Install(std::shared_ptr<ReviewKit> kit) { Installed().review = std::move(kit); }
void Kits::Install(std::shared_ptr<PackageQuery> kit) { Installed().packages = std::move(kit); }

// Reset has to come first: run after the assignments, it would throw away the new kits.
void Kits::InstallLocal(const GameConfig& c) {
  Reset();
  InstalledKits& s = Installed();
  s.adA = LocalA(c);
  s.adB = LocalB(c);
  s.services = LocalServices(c);
  s.dialog = LocalDialog(c);
  s.analytics = LocalAnalyticsKit(c);
  s.review = LocalReviewKit(c);
  s.packages = LocalPackages(c);
}

// The ad goes first, so its callback is dropped before the kits are released. The timers go last,
// which also drops anything scheduled while the kits were being destroyed.
void Kits::Reset() {
  AdScreen::Reset();
  Installed() = InstalledKits{};
  KitScheduler::Clear();
}

}  // namespace skyramp
