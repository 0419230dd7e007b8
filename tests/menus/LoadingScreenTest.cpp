/*
 * Runs the loading and splash scripts inside a test engine and reads back the UI objects they
 * drive. LoadingWorld builds four panels, each with a bar and a label, under one object that
 * starts hidden; showing and hiding that object is what sets the script to work. The panel to show
 * comes from a static index, so it has to be chosen before the object is activated.
 */
#include <gtest/gtest.h>

#include "menus/LoadingScript.hpp"
#include "menus/SplashScript.hpp"
#include "platform/ui/Image.hpp"
#include "platform/ui/Text.hpp"
#include "state/DataCentre.hpp"
#include "support/TestEngine.hpp"

using namespace skyramp;

namespace {

struct LoadingWorld {
  test::TestEngine t;
  LoadingScript* loading = nullptr;
  std::vector<Object*> panels;
  std::vector<Image*> bars;
  std::vector<Text*> labels;
  LoadingWorld() {
    t.Scene1([&](Scene& s) {
      Object& o = s.CreateObject("Loading");
      loading = &o.AddComponent<LoadingScript>();
      for (int i = 0; i < 4; ++i) {
        Object& p = o.CreateChild("Panel" + std::to_string(i));
        bars.push_back(&p.AddComponent<Image>());
        bars.back()->fillAmount = 0.0f;
        labels.push_back(&p.CreateChild("Label").AddComponent<Text>());
        panels.push_back(&p);
        loading->LoadingPanels.emplace_back(&p);
        loading->slider.emplace_back(bars.back());
        loading->ProgressText.emplace_back(labels.back());
      }
      // Hidden from the start, so that the SetActive(true) in Show is a real change of state.
      o.SetActive(false);
    });
  }
  // The index is static and outlives a world, so each Show sets it afresh, and does so before the
  // activation.
  void Show(int index) {
    LoadingScript::Loading_Index = index;
    loading->gameObject().SetActive(true);
  }
};

TEST(LoadingScript, ShowsOnlyThePanelOfTheIndexAndRunsItsBar) {
  for (int index = 0; index < 4; ++index) {
    LoadingWorld w;
    w.Show(index);
    for (int i = 0; i < 4; ++i) EXPECT_EQ(w.panels[static_cast<std::size_t>(i)]->activeSelf(), i == index);
    // One second at ten percent per second fills 0.1 of the bar, hence "10%".
    w.t.RunFor(1.0);
    EXPECT_EQ(w.labels[static_cast<std::size_t>(index)]->text, "10%");
  }
}

TEST(LoadingScript, HidingResetsEveryPanelNotOnlyTheShownOne) {
  LoadingWorld w;
  for (auto* b : w.bars) b->fillAmount = 0.5f;
  for (auto* l : w.labels) l->text = "50%";
  w.Show(2);
  w.loading->gameObject().SetActive(false);
  for (std::size_t i = 0; i < 4; ++i) {
    EXPECT_FALSE(w.panels[i]->activeSelf());
    EXPECT_FLOAT_EQ(w.bars[i]->fillAmount, 0.0f);
    EXPECT_TRUE(w.labels[i]->text.empty());
  }
}

TEST(LoadingScript, BarHoldsWhileTheGameIsPausedAndBadIndicesShowNothing) {
  LoadingWorld w;
  Time::SetTimeScale(0.0f);
  w.Show(2);
  w.t.RunFor(1.0);
  EXPECT_FLOAT_EQ(w.bars[2]->fillAmount, 0.0f);
  w.loading->gameObject().SetActive(false);
  // Only panels 0 to 3 exist. The frames run below check that the per-frame work also tolerates
  // the index 9.
  w.Show(9);
  for (auto* p : w.panels) EXPECT_FALSE(p->activeSelf());
  EXPECT_NO_THROW(w.t.Frames(3));
}

TEST(SplashScript, LoadsTheStateAndOpensTheMainMenuAfterOneRealSecond) {
  DataCentre::ResetToInitialValues();
  test::TestEngine t;
  Image* bar = nullptr;
  Text* label = nullptr;
  t.Scenes({{"Splash",
             [&](Scene& s) {
               auto& o = s.CreateObject("Splash");
               bar = &o.AddComponent<Image>();
               bar->fillAmount = 0.0f;
               label = &o.AddComponent<Text>();
               auto& sp = o.AddComponent<SplashScript>();
               sp.slider = bar;
               sp.ProgressText = label;
             }},
            {"MainMenu", [](Scene& s) { s.CreateObject("Menu"); }}});
  t.Frames(1);
  EXPECT_EQ(label->text, "0%");
  // About 0.9 s is still short of the one second; the next 0.2 s crosses it.
  t.RunFor(0.9);
  EXPECT_EQ(t.engine.activeScene()->name(), "Splash");
  t.RunFor(0.2);
  EXPECT_EQ(t.engine.activeScene()->name(), "MainMenu");
}

}  // namespace
