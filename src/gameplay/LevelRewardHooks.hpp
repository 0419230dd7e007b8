#pragma once
// Tells the reward manager which screen of the loaded level a paid revive or
// extra time goes to: the extra-time screen when it is the one on top, else
// the revive screen.
namespace skyramp {

void InstallLevelRewardHooks();

}  // namespace skyramp
