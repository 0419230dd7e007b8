#pragma once
// Shared set-up for the app tests: a clean game state in a fresh data
// folder, and a host whose frames can be made to fail or end the run.
#include <gtest/gtest.h>

#include <functional>
#include <string>

#include "app/AutomationDriver.hpp"
#include "app/AutomationHost.hpp"
#include "platform/core/Engine.hpp"
#include "platform_device/TempDataDir.hpp"
#include "platform/device/SettingsStore.hpp"
#include "state/DataCentre.hpp"
#include "state/PreferenceStore.hpp"

namespace skyramp::testing {

// A fresh data folder and every process-wide store back at its start.
class CleanState {
 public:
  CleanState() { Reset(); }
  ~CleanState() { Reset(); }
  CleanState(const CleanState&) = delete;
  CleanState& operator=(const CleanState&) = delete;
  const TempDataDir& dir() const { return dir_; }

 private:
  static void Reset() {
    DataCentre::ResetToInitialValues();
    PreferenceStore::ResetForTests();
    SettingsStore::ResetForTests();
  }
  TempDataDir dir_;
};

// An engine of its own; each frame can be told to throw or to end the run.
class FakeHost : public AutomationHost {
 public:
  Engine& engine() override { return engine_; }
  FrameResult StepFrame() override {
    FrameResult r;
    ++frames;
    if (frames == failAtFrame) r.error = "boom";
    if (frames == stopAtFrame) r.stop = true;
    engine_.Frame(1.0f / 60.0f);
    return r;
  }

  int frames = 0;
  int failAtFrame = -1;
  int stopAtFrame = -1;

 private:
  Engine engine_;
};

// The answer's fields, or the error text; for short assertions.
inline std::string ErrorOf(const CommandOutcome& o) {
  return o.answer.contains("error") ? o.answer["error"].get<std::string>() : std::string();
}

}  // namespace skyramp::testing
