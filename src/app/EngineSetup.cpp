/*
 * Gives an engine its shared systems, fills the scene list and loads the scene at index 0, in that
 * order, since the load needs a filled list. Success is judged by whether a scene is active
 * afterwards.
 */
#include "app/EngineSetup.hpp"

#include "content/scenes/GameScenes.hpp"
#include "content/scenes/TestTrack.hpp"
#include "platform/audio/AudioSystem.hpp"
#include "platform/audio/NullAudioDevice.hpp"
#include "platform/core/Engine.hpp"
#include "platform/core/Log.hpp"
#include "platform/physics/PhysicsWorld.hpp"
#include "platform/ui/EventSystem.hpp"
#include "state/PreferenceFlushBatching.hpp"

namespace skyramp {

namespace {

void AddSystems(Engine& engine, std::unique_ptr<AudioDevice> audio) {
  // First, so that saves made by clicks in this frame's input are held too.
  engine.AddSystem<PreferenceFlushBatching>();
  engine.AddSystem<EventSystem>();
  engine.AddSystem<PhysicsWorld>();
  // Without a device the AudioSystem is still added, on a silent one, and the log line below can
  // use audio without a null test.
  if (!audio) audio = std::make_unique<NullAudioDevice>();
  log::Debug("audio: {}", audio->name());
  engine.AddSystem<AudioSystem>(std::move(audio));
}

void RegisterScenes(Engine& engine, const EngineSetupOptions& options) {
  SceneManager& scenes = engine.scenes();
  // Cleared first, so that the scenes registered below start at index 0, the one SetUpEngine
  // loads.
  scenes.ClearBuildList();
  if (options.testTrack) {
    scenes.Register("TestTrack", BuildTestTrack);
    // Returns before the game's scenes are registered, so the test track is the one at index 0.
    return;
  }
  RegisterGameScenes(scenes);
}

}  // namespace

bool SetUpEngine(Engine& engine, const EngineSetupOptions& options, std::unique_ptr<AudioDevice> audio) {
  AddSystems(engine, std::move(audio));
  RegisterScenes(engine, options);
  engine.scenes().LoadNow(engine, 0);
  // Also guards the name() call below, which needs an active scene.
  if (!engine.activeScene()) {
    log::Error("the first scene could not be loaded");
    return false;
  }
  log::Debug("started in scene '{}'", engine.activeScene()->name());
  return true;
}

}  // namespace skyramp
