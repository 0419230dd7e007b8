#pragma once
// Joins the audio sources of the scenes to a device. Once per frame, after the
// deferred destroys and scene switches, it
//   1. releases the voices of sources that are gone,
//   2. hands each source's requests and settings (start, stop, volume, pitch,
//      loop, pause) to the device,
//   3. advances the device by the real frame time,
//   4. reads playback back: positions, and the end of non-looping clips.
// A deferred clip that is not made yet is not made on this thread: on a real
// output the worker thread makes it and the voice starts once it is ready (the
// source counts as playing from the start); the silent device needs no samples.
// Sources of a scene being unloaded are silenced before their objects go.
// Holds no raw pointer it has not checked against the source's life token.
#include <memory>
#include <vector>

#include "platform/audio/AudioDevice.hpp"
#include "platform/core/Engine.hpp"

namespace skyramp {

class AudioSource;
struct LifeToken;

class AudioSystem final : public EngineSystem {
 public:
  // A null device is replaced by a silent one.
  explicit AudioSystem(std::unique_ptr<AudioDevice> device);
  ~AudioSystem() override;

  void OnEndFrame(Engine& engine) override;
  void OnSceneUnloading(Engine& engine, Scene& scene) override;

  AudioDevice& device() { return *device_; }
  void SetListenerPaused(bool paused);
  bool listenerPaused() const { return listenerPaused_; }
  std::size_t trackedSources() const { return entries_.size(); }

  // Called by a source the first time it plays.
  void Track(AudioSource& source);

  // Has a deferred clip made on the worker thread now, when the running engine
  // has a device that makes sound (the silent device never needs samples).
  static void Prewarm(const AudioClipPtr& clip);

 private:
  struct Entry {
    AudioSource* source = nullptr;  // only read while `token` says it lives
    std::weak_ptr<LifeToken> token;
    VoiceId voice = 0;
    std::uint32_t command = 0;
    bool waiting = false;  // started, its clip still being made
  };

  static bool Alive(const Entry& e);
  void Release(Entry& e);
  void Push(Entry& e);
  void StartVoice(Entry& e);
  void ReadBack(Entry& e);

  std::unique_ptr<AudioDevice> device_;
  std::vector<Entry> entries_;
  bool listenerPaused_ = false;
};

}  // namespace skyramp
