/*
 * Moves ad placements between Idle, Loading, Ready and Failed on scheduler timers and tells
 * listeners how loads and showings end. Initialize has to come first: its timer marks the network
 * initialized and starts a load for every placement. Show uses up a ready placement, hands the ad
 * to AdScreen and loads the placement again once that ad ends. The mutable state sits in Shared,
 * which timers and ad callbacks hold weakly, so a callback that outlives the network does nothing.
 */
#include "platform/kits/local/LocalAdNetworkB.hpp"

#include <algorithm>
#include <cctype>

#include "platform/core/Log.hpp"
#include "platform/device/GameConfig.hpp"
#include "platform/kits/local/AdScreen.hpp"
#include "platform/kits/local/KitScheduler.hpp"

namespace skyramp {

namespace {
constexpr const char* kSecondNetworkName = "second network";

// Accepts 1 to 32 decimal digits. The lambda takes unsigned char because isdigit is undefined for
// negative char values.
bool IsGameId(const std::string& id) {
  return !id.empty() && id.size() <= 32 &&
         std::all_of(id.begin(), id.end(), [](unsigned char c) { return std::isdigit(c) != 0; });
}
}  // namespace

struct LocalAdNetworkB::Shared {
  enum class PlacementState { Idle, Loading, Ready, Failed };
  struct Placement {
    bool rewarded = false;
    PlacementState state = PlacementState::Idle;
    // Number of the latest load. A timer carries the number it started with, so one that belongs
    // to an abandoned load can be recognised.
    std::uint64_t serial = 0;
  };

  std::string defaultId;
  bool testAds = false;
  AdFill fill = AdFill::Ready;
  bool initializing = false;
  bool initialized = false;
  std::map<std::string, Placement, std::less<>> placements;
  std::vector<AdNetworkBListener*> listeners;

  // An empty id means the default placement; an unlisted id gives an empty string. The result is a
  // reference into the map or to a static, never to a temporary.
  const std::string& Resolve(std::string_view id) const {
    if (id.empty()) return defaultId;
    auto it = placements.find(id);
    static const std::string none;
    return it == placements.end() ? none : it->first;
  }

  // Each listener still registered when its turn comes is told.
  template <typename F>
  void Tell(F fn) {
    // Iterates over a copy because a listener may add or remove listeners while being told, which
    // would invalidate iterators into the live list.
    const auto copy = listeners;
    for (AdNetworkBListener* l : copy)
      if (std::find(listeners.begin(), listeners.end(), l) != listeners.end()) fn(*l);
  }

  // Runs fn only if the state still exists when the time comes; the lock then keeps it alive until
  // fn returns.
  static void Later(const std::shared_ptr<Shared>& s, float seconds, std::function<void(Shared&)> fn) {
    std::weak_ptr<Shared> weak = s;
    KitScheduler::After(seconds, [weak, fn = std::move(fn)] {
      if (auto p = weak.lock()) fn(*p);
    });
  }

  static void Load(const std::shared_ptr<Shared>& s, const std::string& id) {
    Placement& p = s->placements[id];
    // A placement loading or ready already is left alone, so callers may ask freely without
    // starting a second timer.
    if (p.state == PlacementState::Loading || p.state == PlacementState::Ready) return;
    p.state = PlacementState::Loading;
    const std::uint64_t serial = ++p.serial;
    Later(s, kLoadSeconds, [id, serial](Shared& sh) {
      Placement& pl = sh.placements[id];
      // Suppose load 1 is pending when SetFill(Never) raises the serial to 2 and SetFill(Ready)
      // starts load 3: the first timer carries 1, finds 3 and leaves, and only the third decides
      // the state. The fill is read below, when the load ends, not when it began.
      if (pl.serial != serial || pl.state != PlacementState::Loading) return;
      if (sh.fill == AdFill::Ready) {
        pl.state = PlacementState::Ready;
        sh.Tell([&](AdNetworkBListener& l) { l.OnSecondaryAdReady(id); });
      } else {
        pl.state = PlacementState::Failed;
        sh.Tell([&](AdNetworkBListener& l) { l.OnSecondaryAdError("no ad available for " + id); });
      }
    });
  }
};

LocalAdNetworkB::LocalAdNetworkB(std::string defaultPlacement, std::string rewardedPlacement, bool testAds)
    : shared_(std::make_shared<Shared>()) {
  shared_->defaultId = defaultPlacement;
  shared_->testAds = testAds;
  shared_->placements[defaultPlacement].rewarded = false;
  // Written second, so if both names are equal the single placement counts as rewarded.
  shared_->placements[rewardedPlacement].rewarded = true;
}

LocalAdNetworkB::LocalAdNetworkB(const GameConfig& c)
    : LocalAdNetworkB(c.secondDefaultPlacement, c.secondRewardedPlacement, c.developerKeys) {}

LocalAdNetworkB::~LocalAdNetworkB() = default;

// Pointers are not owned: a listener must be removed before it is destroyed. Null and repeated
// registrations are ignored.
void LocalAdNetworkB::AddListener(AdNetworkBListener* listener) {
  if (listener && std::find(shared_->listeners.begin(), shared_->listeners.end(), listener) == shared_->listeners.end())
    shared_->listeners.push_back(listener);
}

void LocalAdNetworkB::RemoveListener(AdNetworkBListener* listener) { std::erase(shared_->listeners, listener); }

void LocalAdNetworkB::Initialize(const std::string& gameId) {
  if (shared_->initialized || shared_->initializing) return;
  if (!IsGameId(gameId)) {
    log::Warn("the second ad network refuses game id '{}': it must be digits", gameId);
    // Neither flag has been set here, so Initialize can be called again with another id.
    Shared::Later(shared_, 0.0f, [](Shared& s) {
      s.Tell([](AdNetworkBListener& l) { l.OnSecondaryAdError("invalid game id"); });
    });
    return;
  }
  shared_->initializing = true;
  std::weak_ptr<Shared> weak = shared_;
  KitScheduler::After(kInitSeconds, [weak] {
    auto s = weak.lock();
    if (!s) return;
    s->initializing = false;
    s->initialized = true;
    for (auto& [id, p] : s->placements) Shared::Load(s, id);
  });
}

bool LocalAdNetworkB::IsReady(std::string_view placementId) const {
  const std::string& id = shared_->Resolve(placementId);
  auto it = shared_->placements.find(id);
  return shared_->initialized && it != shared_->placements.end() && it->second.state == Shared::PlacementState::Ready;
}

void LocalAdNetworkB::Show(std::string_view placementId) {
  const std::string id = shared_->Resolve(placementId);
  const std::string shownId = id.empty() ? std::string(placementId) : id;
  if (!IsReady(id) || AdScreen::Busy()) {
    log::Debug("{}: not ready, nothing shown", shownId);
    Shared::Later(shared_, 0.0f, [shownId](Shared& s) {
      s.Tell([&](AdNetworkBListener& l) { l.OnSecondaryAdFinished(shownId, AdShowResult::Failed); });
    });
    return;
  }
  Shared::Placement& p = shared_->placements[id];
  // Leaves Ready before the ad begins: the placement cannot be shown twice, and the Load after the
  // ad would return at once if it were still Ready.
  p.state = Shared::PlacementState::Idle;
  AdShowing ad{kSecondNetworkName, id, p.rewarded, p.rewarded ? AdScreen::kRewardedSeconds : AdScreen::kInterstitialSeconds,
               shared_->testAds};
  std::weak_ptr<Shared> weak = shared_;
  AdScreen::Begin(ad, [weak, id](AdEnd end, int reports) {
    auto s = weak.lock();
    if (!s) return;
    const AdShowResult result = end == AdEnd::Completed ? AdShowResult::Finished : AdShowResult::Skipped;
    // A count of 0 still reports once, and 3 reports three times, which lets repeated completions
    // be played through the listeners.
    for (int i = 0; i < std::max(reports, 1); ++i)
      s->Tell([&](AdNetworkBListener& l) { l.OnSecondaryAdFinished(id, result); });
    Shared::Load(s, id);  // the next one
  });
  Shared::Later(shared_, 0.0f, [id](Shared& s) {
    s.Tell([&](AdNetworkBListener& l) { l.OnSecondaryAdStarted(id); });
  });
}

// Never withdraws ready ads and cancels pending loads by raising their serial. Otherwise idle and
// failed placements start loading, but only after initialisation, which loads them all itself.
void LocalAdNetworkB::SetFill(AdFill fill) {
  shared_->fill = fill;
  for (auto& [id, p] : shared_->placements) {
    if (fill == AdFill::Never) {
      if (p.state == Shared::PlacementState::Ready || p.state == Shared::PlacementState::Loading) {
        ++p.serial;
        p.state = Shared::PlacementState::Failed;
      }
    } else if (shared_->initialized && p.state != Shared::PlacementState::Ready) {
      Shared::Load(shared_, id);
    }
  }
}

AdFill LocalAdNetworkB::fill() const { return shared_->fill; }
bool LocalAdNetworkB::initialized() const { return shared_->initialized; }
std::size_t LocalAdNetworkB::listenerCount() const { return shared_->listeners.size(); }

}  // namespace skyramp
