/*
 * Polls the saved unlock flags every frame, so a button changes over without being told of an
 * unlock.
 */
#include "garage/EnvironmentLocking.hpp"

#include "garage/SceneRefs.hpp"
#include "state/DataCentre.hpp"

namespace skyramp {

void EnvironmentLocking::Update() {
  const auto& flags = DataCentre::UnlockEnvironment;
  // An index outside the flags counts as locked.
  const bool open = buttonID >= 0 && static_cast<std::size_t>(buttonID) < flags.size() &&
                    flags[static_cast<std::size_t>(buttonID)];
  refs::Show(TaptoPlay, open);
  refs::Show(Locked, !open);
  refs::Show(Info, !open);
}

}  // namespace skyramp
