/*
 * Two in-memory ad networks for tests. The first hands out shared placements whose loaded flag the
 * test raises by hand: Load only counts, and a successful Show takes the flag down again, so one
 * raise allows one show. The second works from plain readiness flags and keeps raw pointers to its
 * listeners, but it does not call them itself, so a test that wants a completion reported has to
 * go through the list.
 */
#pragma once
// Ad networks that answer at once and record what they were asked to do, so
// a test decides exactly which network has what ready.
#include <memory>
#include <string>
#include <vector>

#include "platform/kits/AdNetworkA.hpp"
#include "platform/kits/AdNetworkB.hpp"

namespace skyramp::testing {

struct FakePlacement : AdPlacement {
  FakePlacement(std::string n, AdPlacementKind k) : name_(std::move(n)), kind_(k) {}
  const std::string& name() const override { return name_; }
  AdPlacementKind kind() const override { return kind_; }
  void Load() override { ++loads; }
  bool IsLoaded() const override { return loaded; }
  // Showing an empty placement is ignored and leaves the count alone, so shows tells how many ads
  // really ran.
  void Show() override {
    if (loaded) {
      ++shows;
      loaded = false;
    }
  }
  void Hide() override { ++hides; }

  std::string name_;
  AdPlacementKind kind_;
  bool loaded = false;
  int loads = 0, shows = 0, hides = 0;
};

struct FakeAdNetworkA : AdNetworkA {
  void Initialize(std::function<void()> done) override {
    ++initializations;
    if (done) done();
  }
  std::shared_ptr<AdPlacement> GetPlacement(std::string_view name) override {
    for (auto& p : placements)
      if (p->name() == name) return p;
    return nullptr;
  }
  // Same search as GetPlacement, but it keeps the concrete type so a test can reach loaded and the
  // counters without a cast.
  std::shared_ptr<FakePlacement> Get(std::string_view name) {
    for (auto& p : placements)
      if (p->name() == name) return p;
    return nullptr;
  }
  int initializations = 0;
  std::vector<std::shared_ptr<FakePlacement>> placements{
      std::make_shared<FakePlacement>("Banner Ad", AdPlacementKind::Banner),
      std::make_shared<FakePlacement>("Banner Ad 02", AdPlacementKind::Banner),
      std::make_shared<FakePlacement>("Banner Ad Rect", AdPlacementKind::Banner),
      std::make_shared<FakePlacement>("Interstitial Ad", AdPlacementKind::Interstitial),
      std::make_shared<FakePlacement>("Rewarded Ad", AdPlacementKind::Rewarded),
  };
};

struct FakeAdNetworkB : AdNetworkB {
  void AddListener(AdNetworkBListener* l) override { listeners.push_back(l); }
  void RemoveListener(AdNetworkBListener* l) override { std::erase(listeners, l); }
  void Initialize(const std::string& id) override { gameId = id; }
  bool IsSupported() const override { return supported; }
  // An empty id asks about the default placement. With rewardedReady set, "rewardedVideo" is ready
  // while another non-empty id is not.
  bool IsReady(std::string_view id) const override { return id.empty() ? defaultReady : id == "rewardedVideo" && rewardedReady; }
  // Records the request even when nothing is ready, and leaves the readiness flags as they were.
  void Show(std::string_view id) override { shown.emplace_back(id.empty() ? "default" : std::string(id)); }

  bool supported = true, defaultReady = false, rewardedReady = false;
  std::string gameId;
  std::vector<std::string> shown;
  std::vector<AdNetworkBListener*> listeners;
};

}  // namespace skyramp::testing
