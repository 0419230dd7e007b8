#pragma once
// What the screens after a level share: the scene each environment restarts
// by build position, the level controllers whose driving controls they hide,
// the totals they show and the ads they request when they open and close.
#include <cstdint>

#include "platform/core/Ref.hpp"

namespace skyramp {

class GameMaster;
class Text;
class freemodeController;

namespace level_screens {

// Build positions of the scenes of environments 1, 2 and 3; -1 for any other.
int RestartBuildIndex(int32_t envID);
// Loads the environment's scene again through the menu manager; false when
// there is nothing to load for `envID`.
bool RestartLevel(int32_t envID);
// Home: game time back to normal, the main menu, and the longer menu delay.
void GoHome();
// Seconds of real time a screen switch waits in the main menu after Home or Next.
inline constexpr float kMenuSwitchDelay = 4.0f;

// Writes Coins, Score and TotalStars to three labels (any may be empty).
void ShowTotals(const Ref<Text>& coins, const Ref<Text>& score, const Ref<Text>& stars);

// Looks the controllers up while missing and shows or hides their driving controls.
void ShowDrivingControls(Ref<GameMaster>& gm, Ref<freemodeController>& free, bool on);

// The ads of a result screen: opening hides the banners, shows the rectangle
// (after the release date) and an interstitial; closing hides the rectangle.
void ResultScreenAdsShown();
void ResultScreenAdsHidden();

// "Click" through the sound manager.
void Click();

}  // namespace level_screens
}  // namespace skyramp
