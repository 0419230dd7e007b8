/*
 * Plays an ad network with timers instead of a server. Initialize waits, then loads the placements
 * marked for it; a load takes a placement from Idle through Loading to Loaded or Failed.
 * Full-screen ads run on AdScreen, whose end comes back as reward and close events, while banners
 * draw a strip of their own. SetFill decides how loads end, and moves placements along when it
 * changes.
 */
#include "platform/kits/local/LocalAdNetworkA.hpp"

#include "platform/core/Log.hpp"
#include "platform/core/Object.hpp"
#include "platform/device/GameConfig.hpp"
#include "platform/kits/local/AdScreen.hpp"
#include "platform/kits/local/KitScheduler.hpp"
#include "platform/kits/local/KitUi.hpp"

namespace skyramp {

namespace {
constexpr const char* kFirstNetworkName = "first network";
}  // namespace

// A named namespace, not an anonymous one: Shared, a class with linkage, holds them.
namespace first_network {
// Declared ahead because Shared holds pointers to this class, which in turn refers back to Shared.
class LocalPlacement;
}  // namespace first_network

// Owned by the network alone. Timers and placements hold it weakly, so there is no ownership
// cycle, and an initialisation still waiting when the network is destroyed does nothing.
struct LocalAdNetworkA::Shared {
  AdFill fill = AdFill::Ready;
  bool initialized = false;
  bool testAds = false;
  std::vector<std::shared_ptr<first_network::LocalPlacement>> placements;
};

namespace first_network {

// Has to be owned by a shared_ptr: delayed work and the ad's end callback reach it through
// weak_from_this, which is empty otherwise, and they would silently do nothing.
class LocalPlacement : public AdPlacement, public std::enable_shared_from_this<LocalPlacement> {
 public:
  // Show accepts only Loaded. Load starts a new request from Idle as well as from Failed.
  enum class State { Idle, Loading, Loaded, Failed };

  LocalPlacement(LocalPlacementConfig config, std::weak_ptr<LocalAdNetworkA::Shared> network)
      : config_(std::move(config)), network_(std::move(network)) {}
  ~LocalPlacement() override { RemoveStrip(); }

  const std::string& name() const override { return config_.name; }
  AdPlacementKind kind() const override { return config_.kind; }
  bool autoLoad() const { return config_.autoLoad; }
  State state() const { return state_; }
  bool wantsVisible() const { return wantVisible_; }

  void Load() override {
    // Recorded before the early returns, so Load, Hide and Load again during one request still
    // puts the banner up when the request ends.
    if (config_.kind == AdPlacementKind::Banner) wantVisible_ = true;
    if (state_ == State::Loading) return;
    if (state_ == State::Loaded) {
      // Already there: a banner shows again, a full-screen ad says so again.
      if (config_.kind == AdPlacementKind::Banner)
        ShowStrip();
      else
        Later([](LocalPlacement& p) { p.onLoaded.Raise(); });
      return;
    }
    state_ = State::Loading;
    // Tells this request from an abandoned one. If the first Load takes 1, Drain raises the number
    // to 2 and the next Load takes 3; the first timer then arrives with 1 and is ignored, although
    // the state is Loading again.
    const std::uint64_t serial = ++serial_;
    Later([serial](LocalPlacement& p) { p.FinishLoad(serial); }, LocalAdNetworkA::kLoadSeconds);
  }

  bool IsLoaded() const override { return state_ == State::Loaded; }

  void Show() override {
    if (config_.kind == AdPlacementKind::Banner) return;
    if (state_ != State::Loaded) {
      log::Debug("{}: no ad loaded, nothing shown", config_.name);
      return;
    }
    if (AdScreen::Busy()) {
      log::Debug("{}: another ad is on screen, nothing shown", config_.name);
      return;
    }
    const bool rewarded = config_.kind == AdPlacementKind::Rewarded;
    AdShowing ad{kFirstNetworkName, config_.name, rewarded,
                 rewarded ? AdScreen::kRewardedSeconds : AdScreen::kInterstitialSeconds, testAds()};
    // Nothing here requests the next ad after a showing; it takes another Load.
    state_ = State::Idle;  // an ad is shown once
    std::weak_ptr<LocalPlacement> self = weak_from_this();
    // Rewards are raised before onClosed, so a close handler can already know of them. A rewarded
    // ad completed with reports at 2 raises onRewardEarned twice; a skipped one raises only
    // onClosed.
    AdScreen::Begin(ad, [self, rewarded](AdEnd end, int reports) {
      auto p = self.lock();
      if (!p) return;
      if (rewarded && end == AdEnd::Completed)
        for (int i = 0; i < reports; ++i) p->onRewardEarned.Raise();
      p->onClosed.Raise();
    });
  }

  // A request under way goes on and still raises onLoaded, only without a strip. A loaded banner
  // stays Loaded, so the next Load shows it at once.
  void Hide() override {
    wantVisible_ = false;
    RemoveStrip();
  }

  // The network has run out of ads: whatever was loaded or loading is gone.
  void Drain() {
    // Idle and Failed placements have nothing to lose and raise no event. An ad already on screen
    // counts as Idle and plays on.
    if (state_ != State::Loaded && state_ != State::Loading) return;
    ++serial_;
    state_ = State::Failed;
    RemoveStrip();
    onFailedToLoad.Raise();
  }

 private:
  // Puts fn off to a scheduler tick and drops it if the placement is gone by then. The locked
  // pointer keeps the placement alive while fn runs, even if a handler releases the last other
  // reference.
  template <typename F>
  void Later(F fn, float seconds = 0.0f) {
    std::weak_ptr<LocalPlacement> self = weak_from_this();
    KitScheduler::After(seconds, [self, fn] {
      if (auto p = self.lock()) fn(*p);
    });
  }

  bool testAds() const {
    auto n = network_.lock();
    return n && n->testAds;
  }

  // The fill is read now, not when the request was made, and a network that is gone counts as a
  // failure. The state changes before the event, so an onLoaded handler can call Show directly.
  void FinishLoad(std::uint64_t serial) {
    if (serial != serial_ || state_ != State::Loading) return;
    auto n = network_.lock();
    if (n && n->fill == AdFill::Ready) {
      state_ = State::Loaded;
      if (config_.kind == AdPlacementKind::Banner && wantVisible_) ShowStrip();
      onLoaded.Raise();
    } else {
      state_ = State::Failed;
      onFailedToLoad.Raise();
    }
  }

  // A strip already up is kept. Without a canvas nothing is drawn, yet the banner still counts as
  // loaded.
  void ShowStrip() {
    if (strip_) return;
    Object* canvas = kitui::MakeCanvas("Banner " + config_.name, kitui::kBannerOrder);
    if (!canvas) return;
    kitui::Place place;
    // Offsets move the centre: a top strip 110 high at offset 55 spans 0 to 110, flush with the
    // edge, and the rectangle, 600 wide at offset 340, spans 40 to 640 from the left.
    switch (config_.place) {
      case BannerPlace::Top: place = {{0.2f, 0.0f}, {0.8f, 0.0f}, {0.0f, 110.0f}, {0.0f, 55.0f}}; break;
      case BannerPlace::Bottom: place = {{0.2f, 1.0f}, {0.8f, 1.0f}, {0.0f, 110.0f}, {0.0f, -55.0f}}; break;
      case BannerPlace::Rectangle: place = {{0.0f, 0.5f}, {0.0f, 0.5f}, {600.0f, 500.0f}, {340.0f, 0.0f}}; break;
    }
    Object& box = kitui::Box(*canvas, "Strip", place, {0.95f, 0.95f, 0.85f, 0.95f}, 6.0f);
    kitui::Label(box, "Label", std::string(testAds() ? "TEST " : "") + "BANNER AD - " + config_.name, 40.0f,
                 kitui::Place{}, {0.15f, 0.15f, 0.15f, 1.0f});
    strip_ = canvas;
  }

  void RemoveStrip() {
    if (Object* o = strip_.get()) Object::Destroy(o);
    strip_.reset();
  }

  LocalPlacementConfig config_;
  std::weak_ptr<LocalAdNetworkA::Shared> network_;
  State state_ = State::Idle;
  std::uint64_t serial_ = 0;
  bool wantVisible_ = false;
  Ref<Object> strip_;
};

}  // namespace first_network

namespace {

// The last value is autoLoad: full-screen ads are loaded after initialisation, banners wait for a
// Load call. The banner place of a full-screen ad is not used.
std::vector<LocalPlacementConfig> PlacementsOf(const GameConfig& c) {
  return {
      {c.bannerPlacement, AdPlacementKind::Banner, BannerPlace::Bottom, false},
      {c.banner02Placement, AdPlacementKind::Banner, BannerPlace::Top, false},
      {c.bannerRectPlacement, AdPlacementKind::Banner, BannerPlace::Rectangle, false},
      {c.interstitialPlacement, AdPlacementKind::Interstitial, BannerPlace::Bottom, true},
      {c.rewardedPlacement, AdPlacementKind::Rewarded, BannerPlace::Bottom, true},
  };
}

}  // namespace

LocalAdNetworkA::LocalAdNetworkA(const GameConfig& config) : LocalAdNetworkA(PlacementsOf(config), config.developerKeys) {}

// Shared is made before the placements, since each of them takes a weak reference to it.
LocalAdNetworkA::LocalAdNetworkA(std::vector<LocalPlacementConfig> placements, bool testAds)
    : shared_(std::make_shared<Shared>()) {
  shared_->testAds = testAds;
  for (auto& config : placements)
    shared_->placements.push_back(std::make_shared<first_network::LocalPlacement>(std::move(config), shared_));
}

LocalAdNetworkA::~LocalAdNetworkA() = default;

// Each call completes after its own delay, but only the first to complete starts the loads. The
// flag is set before onComplete, so the callback sees the network as initialised, and handlers it
// adds are in place before those loads report.
void LocalAdNetworkA::Initialize(std::function<void()> onComplete) {
  std::weak_ptr<Shared> weak = shared_;
  KitScheduler::After(kInitSeconds, [weak, onComplete = std::move(onComplete)] {
    auto s = weak.lock();
    if (!s) return;
    const bool first = !s->initialized;
    s->initialized = true;
    if (onComplete) onComplete();
    if (!first) return;
    for (auto& p : s->placements)
      if (p->autoLoad()) p->Load();
  });
}

// With duplicate names the first in the list wins. The result may outlive the network; its later
// loads then fail.
std::shared_ptr<AdPlacement> LocalAdNetworkA::GetPlacement(std::string_view name) {
  for (auto& p : shared_->placements)
    if (p->name() == name) return p;
  log::Warn("the first ad network has no placement named '{}'", name);
  return nullptr;
}

void LocalAdNetworkA::SetFill(AdFill fill) {
  // Stored before the loop, because Drain raises onFailedToLoad inside this call: a handler that
  // loads again at once must meet the new value when its request ends.
  shared_->fill = fill;
  for (auto& p : shared_->placements) {
    if (fill == AdFill::Never) {
      p->Drain();
    } else if (p->state() != first_network::LocalPlacement::State::Loaded &&
               p->state() != first_network::LocalPlacement::State::Loading) {
      // The network has ads again: what was waiting for one asks once more.
      const bool waiting = p->kind() == AdPlacementKind::Banner ? p->wantsVisible() : p->autoLoad() && shared_->initialized;
      if (waiting) p->Load();
    }
  }
}

AdFill LocalAdNetworkA::fill() const { return shared_->fill; }
bool LocalAdNetworkA::initialized() const { return shared_->initialized; }

}  // namespace skyramp
