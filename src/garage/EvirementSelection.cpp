/*
 * Shows the environments as open or locked and records the one the player picks. Opening the
 * screen settles a star unlock first and then lays out locks and labels from the shared DataCentre
 * state; the button handlers write the choice back there for the later screens.
 */
#include "garage/EvirementSelection.hpp"

#include <string>

#include "garage/SceneRefs.hpp"
#include "menus/AudioManager.hpp"
#include "platform/core/Engine.hpp"
#include "platform/ui/Text.hpp"
#include "rewards/AdManager.hpp"
#include "state/DataCentre.hpp"

namespace skyramp {

namespace {

using DC = DataCentre;
using refs::Show;

using refs::SetText;

}  // namespace

void EvirementSelection::OnEnable() {
  if (AdManager* ads = AdManager::Instance()) {
    if (ads->ShowAdsForTimeCheck()) ads->ShowBanner();
    ads->HideBanner02();
    ads->HideRectangleBanner();
    ads->ShowSequence(1);
  }
  // Must run before LayOutLocks, which reads this flag; a player with exactly 50 stars gets the
  // environment on this very opening.
  if (DC::TotalStars >= kStarsForEnvironment2) {
    DC::UnlockEnvironment[1] = true;
    DC::Save();
  }
  if (DC::TutorialState == 0) Show(Tutorial_ModeSelection, true);
  LayOutLocks();
  SetText(GetStar_Env01, "Achieved stars = " + std::to_string(DC::TotalStars));
  SetText(GetStar_for_Env02, std::to_string(DC::TotalStars));
  Show(BackButtonDisabled, DC::backButtonDisable);
  Show(BackButtonEnabled, !DC::backButtonDisable);
}

void EvirementSelection::LayOutLocks() {
  // The flags count from 0 while EnvID counts from 1, so index 0 is environment 1.
  const bool env1 = DC::UnlockEnvironment[0];
  Show(Env01, env1);
  Show(Env01Lock, !env1);
  const bool env2 = DC::UnlockEnvironment[1];
  Show(Env02, env2);
  Show(Env02Lock, !env2);
  // The star labels only matter while environment 2 is still locked.
  if (env2) {
    if (Text* t = GetStar_Env01.get()) t->gameObject().SetActive(false);
    if (Text* t = GetStar_for_Env02.get()) t->gameObject().SetActive(false);
  }
}

void EvirementSelection::Update() {
  SetText(TotalCoinsText, std::to_string(DC::Coins));
  SetText(TotalScoreText, std::to_string(DC::Score));
  SetText(TotalStarText, std::to_string(DC::TotalStars));
}

void EvirementSelection::Environment01() {
  AudioManager::Play("Click");
  DC::EnvID = 1;
  DC::backButtonDisable = false;
  Show(Tutorial_ModeSelection, false);
}

void EvirementSelection::Environment02() {
  AudioManager::Play("Click");
  DC::EnvID = 2;
  DC::backButtonDisable = false;
}

void EvirementSelection::Environment03() {
  AudioManager::Play("Click");
  DC::EnvID = 3;
  Engine::Get().scenes().LoadSceneAsync("FreeRoam");
  DC::backButtonDisable = false;
}

}  // namespace skyramp
