/*
 * Holds the actions that the result screens share: restarting, going home, showing totals,
 * switching the driving controls and handling ads. The managers are looked up on each call and may
 * be absent; scene loads then go straight to the engine, and ad calls are skipped.
 */
#include "gameplay/LevelScreens.hpp"

#include <string>

#include "gameplay/GameMaster.hpp"
#include "gameplay/freemodeController.hpp"
#include "menus/AudioManager.hpp"
#include "menus/MenuManager.hpp"
#include "platform/core/Engine.hpp"
#include "platform/core/Object.hpp"
#include "platform/core/Time.hpp"
#include "platform/ui/Text.hpp"
#include "rewards/AdManager.hpp"
#include "state/DataCentre.hpp"

namespace skyramp::level_screens {

// Build indices do not follow the environment numbers throughout: environment 3 is scene 4. An
// unknown environment gives -1, on which RestartLevel returns false without loading anything.
int RestartBuildIndex(int32_t envID) {
  switch (envID) {
    case 1: return 1;
    case 2: return 2;
    case 3: return 4;
    default: return -1;
  }
}

bool RestartLevel(int32_t envID) {
  const int index = RestartBuildIndex(envID);
  if (index < 0) return false;
  if (MenuManager* mm = MenuManager::Instance()) {
    mm->LoadScene(index);
  } else {
    Engine::Get().scenes().LoadSceneAsync(index);
  }
  return true;
}

void GoHome() {
  // Done before either load path, so that a frozen time scale is not carried into the menu.
  Time::SetTimeScale(1.0f);
  if (MenuManager* mm = MenuManager::Instance()) {
    mm->LoadScene(std::string("MainMenu"));
    mm->SwitchMenuDelay = kMenuSwitchDelay;
  } else {
    Engine::Get().scenes().LoadSceneAsync("MainMenu");
  }
}

void ShowTotals(const Ref<Text>& coins, const Ref<Text>& score, const Ref<Text>& stars) {
  if (Text* t = coins.get()) t->text = std::to_string(DataCentre::Coins);
  if (Text* t = score.get()) t->text = std::to_string(DataCentre::Score);
  if (Text* t = stars.get()) t->text = std::to_string(DataCentre::TotalStars);
}

void ShowDrivingControls(Ref<GameMaster>& gm, Ref<freemodeController>& free, bool on) {
  const Engine& engine = Engine::Get();
  // Both parameters are references to the caller's fields, so a found controller stays cached
  // there, while a null one is searched for again on the next call. Either may be missing, and
  // each is then passed over.
  if (!gm) gm = engine.FindObjectOfType<GameMaster>();
  if (!free) free = engine.FindObjectOfType<freemodeController>();
  if (GameMaster* g = gm.get())
    if (Object* c = g->CarControlsHUD.get()) c->SetActive(on);
  if (freemodeController* f = free.get())
    if (Object* c = f->CarControlsHUD.get()) c->SetActive(on);
}

void ResultScreenAdsShown() {
  AdManager* ads = AdManager::Instance();
  if (!ads) return;
  ads->HideBanner();
  // The rectangle banner depends on the time check, while the sequence call after it is made
  // regardless.
  if (ads->ShowAdsForTimeCheck()) ads->ShowRectangleBanner();
  ads->HideBanner02();
  ads->ShowSequence(2);
}

void ResultScreenAdsHidden() {
  if (AdManager* ads = AdManager::Instance())
    if (ads->ShowAdsForTimeCheck()) ads->HideRectangleBanner();
}

void Click() { AudioManager::Play("Click"); }

}  // namespace skyramp::level_screens
