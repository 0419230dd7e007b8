#pragma once
// Puts the game into an engine: the systems every runner needs (UI events,
// physics, audio), the scene list, and the first scene.
#include <memory>

#include "platform/audio/AudioDevice.hpp"

namespace skyramp {

class Engine;

struct EngineSetupOptions {
  bool testTrack = false;  // the physics test track instead of the game
};

// Call after the backend added its own systems (window input comes before
// the UI events). A null audio device means silence (headless).
// Returns false (with the reason logged) when the first scene could not be
// built; the engine is then still usable but empty.
bool SetUpEngine(Engine& engine, const EngineSetupOptions& options, std::unique_ptr<AudioDevice> audio = nullptr);

}  // namespace skyramp
