#include <gtest/gtest.h>

#include "menus/GameManager.hpp"
#include "menus/MenuManager.hpp"
#include "support/TestEngine.hpp"

using namespace skyramp;

namespace {

// Counts focus changes by direction, so a test can tell one loss of focus from a repeated one.
struct Home : IMenuController {
  int focusGained = 0, focusLost = 0;
  void IsFocus(bool f) override { (f ? focusGained : focusLost)++; }
};
struct Garage : IMenuController {};
struct Settings : IMenuController {};  // an overlay
struct Loading : IMenuController {
  void Update() override {}  // own per-frame work: ignores the back key
};
// Counts the level events it receives; a hidden instance should stay at zero.
struct Hud : IMenuController {
  int revived = 0, failed = 0;
  void OnLevelRevive() override { ++revived; }
  void OnLevelFailed() override { ++failed; }
};

// The raw pointers are filled in by the scene builder, so loading "Menu" again points them at the
// new copies. A test that needs the first objects must save their pointers before such a load.
struct Menus {
  test::TestEngine t;
  MenuManager* mm = nullptr;
  GameManager* gm = nullptr;
  Home* home = nullptr;
  Garage* garage = nullptr;
  Settings* settings = nullptr;
  Loading* loading = nullptr;

  explicit Menus(float delay = 3.0f) {
    t.Scenes({{"Menu",
               [&, delay](Scene& s) {
                 auto& managers = s.CreateObject("Managers");
                 mm = &managers.AddComponent<MenuManager>();
                 gm = &managers.AddComponent<GameManager>();
                 home = &s.CreateObject("Home").AddComponent<Home>();
                 garage = &s.CreateObject("Garage").AddComponent<Garage>();
                 settings = &s.CreateObject("Settings").AddComponent<Settings>();
                 loading = &s.CreateObject("Loading").AddComponent<Loading>();
                 garage->gameObject().SetActive(false);
                 settings->gameObject().SetActive(false);
                 loading->gameObject().SetActive(false);
                 // Loading is left out of this list, which is what makes a direct switch from Home
                 // to it illegal.
                 home->LegalMenus = {garage, settings};
                 garage->LegalMenus = {home};
                 // Being listed here makes Settings an overlay: Home stays visible beneath it,
                 // whereas a switch to Garage hides Home.
                 mm->SubMenus = {settings};
                 mm->LoadingScreen = loading;
                 mm->SwitchMenuDelay = delay;
                 mm->TopStack = home;
               }},
              {"Other", [](Scene& s) { s.CreateObject("Nothing"); }}});
  }
  bool active(const Component* c) const { return c->gameObject().activeInHierarchy(); }
};

TEST(MenuManager, ForwardSwitchShowsLoadingThenTargetAfterTheDelay) {
  Menus m;
  m.home->SwitchNextMenu(m.garage);
  EXPECT_FALSE(m.active(m.home));
  EXPECT_TRUE(m.active(m.loading));
  // The top screen and the way back change at the call itself. Only showing the target waits for
  // the delay, so Garage is already on top here while still inactive.
  EXPECT_EQ(m.mm->TopStack.get(), m.garage);
  EXPECT_EQ(m.garage->previousMenu.get(), m.home);
  EXPECT_EQ(m.home->focusLost, 1);
  // The delay is 3 s: at 2.9 s the target is still hidden, and at about 3.1 s it has replaced the
  // loading screen.
  m.t.RunFor(2.9);
  EXPECT_FALSE(m.active(m.garage));
  m.t.RunFor(0.2);
  EXPECT_TRUE(m.active(m.garage));
  EXPECT_FALSE(m.active(m.loading));
}

TEST(MenuManager, RefusedSwitchesChangeNothing) {
  struct Case {
    const char* what;
    std::function<void(Menus&)> act;
  };
  const Case cases[] = {
      {"target class not legal", [](Menus& m) { m.home->SwitchNextMenu(m.loading); }},
      {"back with no previous screen", [](Menus& m) { EXPECT_FALSE(m.mm->SwitchPreviousMenu(m.home)); }},
      {"back from a screen that is not on top",
       [](Menus& m) {
         // The way back is set by hand so that a missing previous screen can't be the reason for
         // the refusal; Home is still on top.
         m.garage->previousMenu = m.home;
         EXPECT_FALSE(m.mm->SwitchPreviousMenu(m.garage));
       }},
      {"null target", [](Menus& m) { m.home->SwitchNextMenu(nullptr); }},
  };
  // Each case gets a new world, so a switch wrongly accepted in one can't affect the next.
  for (const auto& c : cases) {
    Menus m;
    c.act(m);
    EXPECT_TRUE(m.active(m.home)) << c.what;
    EXPECT_FALSE(m.active(m.loading)) << c.what;
    EXPECT_EQ(m.mm->TopStack.get(), m.home) << c.what;
  }
}

TEST(MenuManager, OverlayKeepsTheCurrentScreenAndBackHidesOnlyTheOverlay) {
  Menus m(0.5f);
  m.home->SwitchNextMenu(m.settings);
  m.t.RunFor(0.6);
  EXPECT_TRUE(m.active(m.home));
  EXPECT_TRUE(m.active(m.settings));
  // Going back from an overlay also passes through the delay, hence the second 0.6 s run against a
  // delay of 0.5 s.
  EXPECT_TRUE(m.mm->SwitchPreviousMenu(m.settings));
  m.t.RunFor(0.6);
  EXPECT_FALSE(m.active(m.settings));
  EXPECT_TRUE(m.active(m.home));
  EXPECT_EQ(m.mm->TopStack.get(), m.home);
}

TEST(MenuManager, SwitchDelayIsRealTimeSoItRunsWhilePaused) {
  Menus m;
  Time::SetTimeScale(0.0f);
  m.home->SwitchNextMenu(m.garage);
  m.t.RunFor(3.05);
  EXPECT_TRUE(m.active(m.garage));
}

TEST(MenuManager, BackKeyWalksTheChainOnScreensWithoutTheirOwnUpdate) {
  Menus m(0.1f);
  m.home->SwitchNextMenu(m.garage);
  m.t.RunFor(0.2);
  ASSERT_TRUE(m.active(m.garage));
  m.t.engine.input().OnKey(Key::Escape, true);
  // The key must stay down for a frame so that the screen's update sees the press. Releasing it
  // afterwards makes the later press count as a new one.
  m.t.Frames(1);
  m.t.engine.input().OnKey(Key::Escape, false);
  m.t.RunFor(0.2);
  EXPECT_TRUE(m.active(m.home));
  EXPECT_FALSE(m.active(m.garage));
  // Home has no previous screen: the back key does nothing.
  m.home->previousMenu.reset();
  m.t.engine.input().OnKey(Key::Escape, true);
  m.t.Frames(1);
  EXPECT_TRUE(m.active(m.home));
}

TEST(MenuManager, ClassesStillMatchAfterTheirSceneIsGone) {
  Menus m;
  // The reference outlives its object: it turns false once the scene is gone but still reports the
  // class Garage, which the legal check below relies on.
  Ref<IMenuController> gone = m.garage;
  m.t.engine.scenes().LoadSceneAsync("Other");
  m.t.Frames(2);
  ASSERT_TRUE(MenuManager::Instance()) << "the manager survives the load";
  EXPECT_FALSE(gone);
  EXPECT_EQ(gone.type(), std::type_index(typeid(Garage)));
  // A new screen in the new scene, whose legal list names the old sample.
  Garage* fresh = nullptr;
  Home* newHome = nullptr;
  auto& s = *m.t.engine.activeScene();
  newHome = &s.CreateObject("Home2").AddComponent<Home>();
  fresh = &s.CreateObject("Garage2").AddComponent<Garage>();
  fresh->gameObject().SetActive(false);
  // Legal targets are matched by class and not by object, so a dead Garage in the list still
  // permits a switch to the new one.
  newHome->LegalMenus = {gone};
  m.mm->TopStack = newHome;
  newHome->SwitchNextMenu(fresh);
  EXPECT_EQ(m.mm->TopStack.get(), fresh);
  EXPECT_TRUE(m.mm->IsSubMenu(fresh) == false);
}

TEST(MenuManager, TargetDestroyedDuringTheDelayIsSkippedAndLoadingHides) {
  Menus m;
  m.home->SwitchNextMenu(m.garage);
  // The switch has been accepted and is waiting when its target goes. The manager must still
  // finish the wait, or the loading screen would stay up for good.
  Object::Destroy(&m.garage->gameObject());
  m.t.RunFor(3.1);
  EXPECT_FALSE(m.active(m.loading));
}

TEST(MenuManager, LoadByBuildIndexHoldsTheLoadingScreen17SecondsLonger) {
  for (bool byIndex : {false, true}) {
    Menus m;
    // The loading screen must survive the load to be hidden afterwards.
    m.t.engine.DontDestroyOnLoad(m.loading->gameObject());
    if (byIndex) {
      m.mm->LoadScene(1);
    } else {
      m.mm->LoadScene(std::string("Other"));
    }
    EXPECT_TRUE(m.active(m.loading));
    m.t.Frames(3);
    EXPECT_EQ(m.t.engine.activeScene()->name(), "Other");
    // Three frames after the request the new scene is active on both paths, but only the load by
    // index still shows the loading screen. The further 1.75 s is enough for that one to hide too.
    EXPECT_EQ(m.active(m.loading), byIndex);
    m.t.RunFor(1.75);
    EXPECT_FALSE(m.active(m.loading));
  }
}

TEST(Singleton, ALaterCopyDestroysItselfAndTheFirstSurvivesLoads) {
  Menus m;
  // Saved before the load, because the builder overwrites m.mm and m.gm with the second copies,
  // which then destroy themselves.
  MenuManager* first = m.mm;
  GameManager* firstGm = m.gm;
  m.t.engine.scenes().LoadSceneAsync("Menu");  // its builder makes second copies
  m.t.Frames(2);
  EXPECT_EQ(MenuManager::Instance(), first);
  EXPECT_EQ(m.t.engine.FindObjectsOfType<MenuManager>().size(), 1u);
  EXPECT_EQ(GameManager::Instance(), firstGm);
  EXPECT_EQ(m.t.engine.FindObjectsOfType<GameManager>().size(), 1u);
}

TEST(GameManager, BroadcastReachesEveryLiveActiveController) {
  Menus m;
  Hud* hud = &m.t.active().CreateObject("Hud").AddComponent<Hud>();
  Hud* hidden = &m.t.active().CreateObject("HiddenHud").AddComponent<Hud>();
  hidden->gameObject().SetActive(false);
  m.gm->LevelRevive();
  // Events are also reachable by name without the "On" prefix of the handler; an unknown name
  // returns false.
  EXPECT_TRUE(m.gm->Broadcast("LevelFailed"));
  EXPECT_FALSE(m.gm->Broadcast("NoSuchEvent"));
  EXPECT_EQ(hud->revived, 1);
  EXPECT_EQ(hud->failed, 1);
  EXPECT_EQ(hidden->revived, 0);
}

}  // namespace
