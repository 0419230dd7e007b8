#pragma once
// Test fixtures for the main-menu scene's screens: a fresh data folder and
// game state per test, the local kits, and a headless engine that loads the
// real MainMenu scene (the other scenes of the build list are empty
// stand-ins). Buttons are pressed through the event system's hit-testing,
// by the operation they are bound to, as the automation driver does.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>
#include <typeinfo>

#include "content/scenes/MainMenuScene.hpp"
#include "menus/MainMenuController.hpp"
#include "platform/ui/Text.hpp"
#include "garage/LevelSelectionController.hpp"
#include "menus/MenuManager.hpp"
#include "platform/core/Engine.hpp"
#include "platform/core/Random.hpp"
#include "platform/core/Scene.hpp"
#include "platform/device/Device.hpp"
#include "platform/device/GameConfig.hpp"
#include "platform/device/LocalClock.hpp"
#include "platform/kits/Kits.hpp"
#include "platform/render/QualitySettings.hpp"
#include "platform/ui/Button.hpp"
#include "platform/ui/EventSystem.hpp"
#include "platform/ui/UiQuery.hpp"
#include "platform_device/TempDataDir.hpp"
#include "state/DataCentre.hpp"
#include "state/PreferenceStore.hpp"
#include "support/TestEngine.hpp"

namespace skyramp::test {

// Game services that are always signed in and remember what was reported.
struct RecordingServices : GameServicesKit {
  std::vector<std::string> achievements;
  int leaderboardScreens = 0, achievementScreens = 0;
  void Activate() override {}
  void Authenticate(Done done) override {
    if (done) done(true);
  }
  bool IsAuthenticated() const override { return true; }
  void ReportScore(int64_t, const std::string&, Done done) override {
    if (done) done(true);
  }
  void ReportProgress(const std::string& id, double, Done done) override {
    achievements.push_back(id);
    if (done) done(true);
  }
  void ShowAchievementsUI() override { ++achievementScreens; }
  void ShowLeaderboardUI(const std::string&) override { ++leaderboardScreens; }
  void SetNoticePosition(NoticePosition) override {}
};

// Ad networks that never have an ad: nothing covers the screens under test.
struct NoAdPlacement : AdPlacement {
  NoAdPlacement(std::string n, AdPlacementKind k) : name_(std::move(n)), kind_(k) {}
  const std::string& name() const override { return name_; }
  AdPlacementKind kind() const override { return kind_; }
  void Load() override { ++loads; }
  bool IsLoaded() const override { return false; }
  void Show() override { ++shows; }
  void Hide() override {}
  std::string name_;
  AdPlacementKind kind_;
  int loads = 0, shows = 0;
};
struct NoAdsFirst : AdNetworkA {
  void Initialize(std::function<void()> done) override {
    if (done) done();
  }
  std::shared_ptr<AdPlacement> GetPlacement(std::string_view name) override {
    const AdPlacementKind kind = name.find("Banner") != std::string_view::npos ? AdPlacementKind::Banner
                                 : name.find("Rewarded") != std::string_view::npos ? AdPlacementKind::Rewarded
                                                                                     : AdPlacementKind::Interstitial;
    return std::make_shared<NoAdPlacement>(std::string(name), kind);
  }
};
struct NoAdsSecond : AdNetworkB {
  void AddListener(AdNetworkBListener*) override {}
  void RemoveListener(AdNetworkBListener*) override {}
  void Initialize(const std::string&) override {}
  bool IsSupported() const override { return false; }
  bool IsReady(std::string_view) const override { return false; }
  void Show(std::string_view) override {}
};

inline std::string AchievementId(int slot) {
  return GameConfig::Active().achievements[static_cast<std::size_t>(slot - 1)].id;
}

// A fresh game state and data folder; everything process-wide put back after.
class FreshGame : public ::testing::Test {
 protected:
  FreshGame() {
    DataCentre::ResetToInitialValues();
    PreferenceStore::ResetForTests();
    GameConfig::SetActive(GameConfig{});
    Kits::Reset();
    Kits::Install(std::shared_ptr<AdNetworkA>(std::make_shared<NoAdsFirst>()));
    Kits::Install(std::shared_ptr<AdNetworkB>(std::make_shared<NoAdsSecond>()));
    Device::Install(nullptr);
    Random::Seed(7);
    LevelSelectionController::OpenOnMenuLoad = false;
  }
  ~FreshGame() override {
    LocalClock::SetSourceForTests(nullptr);
    Kits::Reset();
    Device::Install(nullptr);
    GameConfig::SetActive(GameConfig{});
    DataCentre::ResetToInitialValues();
    PreferenceStore::ResetForTests();
    LevelSelectionController::OpenOnMenuLoad = false;
    QualitySettings::SetQualityLevel(3);
  }

  // What a restart of the game sees: only what was saved.
  static void Restart() {
    DataCentre::ResetToInitialValues();
    PreferenceStore::ResetForTests();
    DataCentre::Load();
  }

  testing::TempDataDir dataDir;
};

// The MainMenu scene, loaded at build index 3 like in the game.
class MenuScene : public FreshGame {
 protected:
  void LoadMenu() {
    t.engine.AddSystem<EventSystem>();
    auto empty = [](Scene& s) { s.CreateObject("Empty"); };
    t.engine.scenes().Register("Splash", empty);
    t.engine.scenes().Register("GamePlay01", empty);
    t.engine.scenes().Register("GamePlay02", empty);
    t.engine.scenes().Register("MainMenu", BuildMainMenuScene);
    t.engine.scenes().Register("FreeRoam", empty);
    t.engine.scenes().LoadNow(t.engine, 3);
    t.Frames(2);
  }

  // Runs frames until the top screen is a T and shown (at most `seconds`),
  // and one more so the screen has had a frame of its own, as a player sees it.
  template <typename T>
  T* WaitScreen(double seconds = 3.0) {
    const double end = t.engine.time().realClock + seconds;
    while (t.engine.time().realClock < end) {
      if (T* s = Top<T>(); s && s->isActiveAndEnabled()) {
        t.Frames(1);
        if (Top<T>() == s) return s;
      }
      t.Frames(1);
    }
    ADD_FAILURE() << "screen " << typeid(T).name() << " not shown";
    return nullptr;
  }
  template <typename T>
  T* Top() {
    MenuManager* mm = MenuManager::Instance();
    return mm ? dynamic_cast<T*>(mm->TopStack.get()) : nullptr;
  }
  template <typename T>
  T* Find() {
    return t.engine.FindObjectOfType<T>(true);
  }

  // Presses the one visible, interactable button bound to an operation, at
  // its centre, then runs a frame (unless told not to: a scene load asked
  // for by the press completes in that frame). False (with a failure) when
  // there is not exactly one, or something covers it.
  bool Click(const std::string& op, const std::string& arg = {}, bool runFrame = true) {
    const auto found = UiQuery::FindButtonsBoundTo(t.engine, op, arg);
    if (found.size() != 1) {
      ADD_FAILURE() << found.size() << " visible, interactable buttons bound to " << op << " " << arg;
      return false;
    }
    const ClickResult r = UiQuery::ClickButton(t.engine, *found.front());
    EXPECT_TRUE(r.ok()) << op << " " << arg << ": status " << static_cast<int>(r.status) << " " << r.detail;
    if (runFrame) t.Frames(1);
    return r.ok();
  }
  // Whether a press would reach a button bound to the operation: shown,
  // interactable and not covered by anything.
  bool CanClick(const std::string& op, const std::string& arg = {}) {
    for (const UiWidgetInfo& w : UiQuery::Widgets(t.engine)) {
      if (w.kind != "button" || !w.interactable || !w.reachable) continue;
      for (const auto& [o, a] : w.bindings)
        if (o == op && (arg.empty() || a == arg)) return true;
    }
    return false;
  }
  // Loads the menu scene again and waits until its first screen can be used.
  void ReloadMenu() {
    t.engine.scenes().LoadSceneAsync("MainMenu");
    t.Frames(3);
    t.RunFor(0.5);  // a switch started in the old scene keeps the loading screen up that long
  }
  bool Shown(const std::string& path) {
    Object* o = t.engine.Find(path);
    return o && o->activeInHierarchy();
  }

  TestEngine t;
};

}  // namespace skyramp::test
