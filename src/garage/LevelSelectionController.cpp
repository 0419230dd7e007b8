/*
 * Fills the level list for the environment in DataCentre::EnvID and stores the level the player
 * taps. When shown, it reveals that environment's panel, sets locks and buttons from the saved
 * progress, and moves the shared scroll content to its stored position. Hiding the screen turns
 * both panels off, so the next opening starts clean for either environment. LoadLevel loads no
 * scene; it records the choice and saves.
 */
#include "garage/LevelSelectionController.hpp"

#include <cmath>
#include <string>

#include "garage/LevelListLayout.hpp"
#include "garage/SceneRefs.hpp"
#include "menus/AudioManager.hpp"
#include "platform/core/Log.hpp"
#include "platform/device/Device.hpp"
#include "platform/ui/Button.hpp"
#include "platform/ui/RectTransform.hpp"
#include "platform/ui/ScrollRect.hpp"
#include "platform/ui/Text.hpp"
#include "rewards/AdManager.hpp"
#include "state/DataCentre.hpp"

namespace skyramp {

namespace {

using DC = DataCentre;
using refs::Show;

using refs::SetText;

// A damaged save may hold a position that is not a number.
float Finite(float v, float fallback) { return std::isfinite(v) ? v : fallback; }

}  // namespace

void LayOutLevelLocks(const int32_t* progress, std::size_t count, const std::vector<Ref<Button>>& buttons,
                      const std::vector<Ref<Object>>& locks) {
  // The reference lists may be shorter than the progress table; levels without a badge or button
  // are skipped.
  for (std::size_t i = 0; i < count; ++i) {
    const bool open = progress[i] == 1;
    if (i < locks.size()) Show(locks[i], !open);
    if (i < buttons.size())
      if (Button* b = buttons[i].get()) b->interactable = open;
  }
}

void LevelSelectionController::OnEnable() {
  if (DC::EnvID == 1) {
    Show(EnvironmentMode_01, true);
    LayOutLevelLocks(DC::LevelsMode_01.data(), DC::LevelsMode_01.size(), LevelsMode_01, LocksMode_01);
    // A position that is not finite falls back to the start of the list.
    PlaceList(level_list::kEnv1CrossX, Finite(DC::ContainerPos1, level_list::kVerticalStart), true);
  } else if (DC::EnvID == 2) {
    Show(EnvironmentMode_02, true);
    LayOutLevelLocks(DC::LevelsMode_02.data(), DC::LevelsMode_02.size(), LevelsMode_02, LocksMode_02);
    PlaceList(Finite(DC::ContainerPos2, level_list::kHorizontalStart), level_list::kEnv2CrossY, false);
  }
  // Reaching this screen ends tutorial step 0, so the environment screen stops showing its mode
  // tutorial.
  if (DC::TutorialState == 0) {
    DC::TutorialState = 1;
    DC::Save();
  }
  Show(backButtonEnabled, !DC::backButtonDisable);
  Show(backButtonDisbaled, DC::backButtonDisable);
  if (AdManager* ads = AdManager::Instance()) {
    if (ads->ShowAdsForTimeCheck()) ads->ShowBanner();
    ads->HideBanner02();
    ads->HideRectangleBanner();
  }
  Device::SetKeepScreenOn(true);
}

// Positions are list positions (y upwards); the content's own y runs down.
void LevelSelectionController::PlaceList(float horizontal, float vertical, bool vertically) {
  RectTransform* content = container1.get();
  if (!content) return;
  // The sign flips because list positions run up: a stored -1942 becomes y = 1942.
  content->anchoredPosition = {horizontal, -vertical};
  Object* viewport = content->gameObject().parent();
  if (ScrollRect* scroll = viewport ? viewport->GetComponent<ScrollRect>() : nullptr) {
    // Both environments share one ScrollRect, so its axis has to be switched along with the
    // content. Stopping it keeps leftover motion from carrying the list off the position just set.
    scroll->axis = vertically ? ScrollRect::Axis::Vertical : ScrollRect::Axis::Horizontal;
    scroll->StopMovement();
  }
}

void LevelSelectionController::OnDisable() {
  Show(EnvironmentMode_01, false);
  Show(EnvironmentMode_02, false);
}

void LevelSelectionController::Update() {
  SetText(TotalCoinsText, std::to_string(DC::Coins));
  SetText(TotalScoreText, std::to_string(DC::Score));
  SetText(TotalStarText, std::to_string(DC::TotalStars));
}

void LevelSelectionController::LoadLevel(int levelNumber) {
  // Any environment other than 2 is checked against the 110-level limit. Numbers count from 0, so
  // the last valid ones are 109 and 29.
  const int levels = DC::EnvID == 2 ? level_list::kLevels2 : level_list::kLevels1;
  if (levelNumber < 0 || levelNumber >= levels) {
    log::Warn("level screen: environment {} has no level {}", DC::EnvID, levelNumber);
    return;
  }
  DC::CurrentLevel = levelNumber;
  Show(Tutorial_LevelSelection, false);
  AudioManager::Play("Click");
  DC::Save();
}

}  // namespace skyramp
