#pragma once
// Holds the save store's flushes from the start of each frame to its end, so
// a screen that saves several times in one frame (the level-complete screen
// saves six times) syncs the disk once instead of a dozen times. Add it
// before any system whose input handling may save; saves between frames
// (automation commands, start-up, shut-down) still write at once.
#include "platform/core/Engine.hpp"
#include "state/PreferenceStore.hpp"

namespace skyramp {

class PreferenceFlushBatching : public EngineSystem {
 public:
  ~PreferenceFlushBatching() override { PreferenceStore::ReleaseFlushes(); }
  void OnInput(Engine&) override { PreferenceStore::HoldFlushes(); }
  void OnEndFrame(Engine&) override { PreferenceStore::ReleaseFlushes(); }
};

}  // namespace skyramp
