#pragma once
// The first ad network: placements configured by name (banners, an
// interstitial, a rewarded ad), each loaded on request and shown if loaded.
// Events arrive on the main thread, between frames.
#include <functional>
#include <memory>
#include <string>
#include <string_view>

#include "platform/kits/KitEvent.hpp"

namespace skyramp {

enum class AdPlacementKind { Banner, Interstitial, Rewarded };

class AdPlacement {
 public:
  virtual ~AdPlacement() = default;

  virtual const std::string& name() const = 0;
  virtual AdPlacementKind kind() const = 0;

  // Requests an ad. A banner shows itself once loaded, until hidden.
  virtual void Load() = 0;
  virtual bool IsLoaded() const = 0;
  // Full-screen placements: shows the loaded ad; nothing when none is loaded.
  virtual void Show() = 0;
  // Banners: takes the banner off the screen.
  virtual void Hide() = 0;

  KitEvent<> onLoaded;
  KitEvent<> onFailedToLoad;
  KitEvent<> onRewardEarned;  // rewarded placements: the ad was watched to the end
  KitEvent<> onClosed;
};

class AdNetworkA {
 public:
  virtual ~AdNetworkA() = default;
  // Completes later; onComplete may be empty.
  virtual void Initialize(std::function<void()> onComplete) = 0;
  // A configured placement by name; nullptr when none has that name.
  virtual std::shared_ptr<AdPlacement> GetPlacement(std::string_view name) = 0;
};

}  // namespace skyramp
