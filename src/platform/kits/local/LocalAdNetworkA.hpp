#pragma once
// The first ad network, played locally. Each placement loads after
// kLoadSeconds of real time; with fill Never every load fails. Full-screen
// placements show on the shared AdScreen; banners are drawn as labelled
// strips (or a box for the rectangle) in their configured place.
#include <memory>
#include <string>
#include <vector>

#include "platform/kits/AdNetworkA.hpp"
#include "platform/kits/local/AdFill.hpp"

namespace skyramp {

struct GameConfig;

enum class BannerPlace { Top, Bottom, Rectangle };

struct LocalPlacementConfig {
  std::string name;
  AdPlacementKind kind = AdPlacementKind::Banner;
  BannerPlace place = BannerPlace::Bottom;  // banners only
  bool autoLoad = false;                    // loads when the network starts
};

class LocalAdNetworkA : public AdNetworkA {
 public:
  static constexpr float kLoadSeconds = 1.5f;
  static constexpr float kInitSeconds = 0.1f;

  // The five placements named in the configuration.
  explicit LocalAdNetworkA(const GameConfig& config);
  LocalAdNetworkA(std::vector<LocalPlacementConfig> placements, bool testAds);
  ~LocalAdNetworkA() override;

  void Initialize(std::function<void()> onComplete) override;
  std::shared_ptr<AdPlacement> GetPlacement(std::string_view name) override;

  void SetFill(AdFill fill);
  AdFill fill() const;
  bool initialized() const;

  struct Shared;

 private:
  std::shared_ptr<Shared> shared_;
};

}  // namespace skyramp
