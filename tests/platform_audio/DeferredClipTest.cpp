// Deferred clips on a device that makes sound: their samples are made on the
// worker thread, never on the frame, and the voice starts once they are ready.
#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <thread>

#include "platform/audio/AudioSource.hpp"
#include "platform/audio/AudioSystem.hpp"
#include "platform/audio/NullAudioDevice.hpp"
#include "platform/core/Object.hpp"
#include "support/TestEngine.hpp"

using namespace skyramp;

namespace {

// Audible, and counts the starts it is given; it refuses a clip whose samples
// are not made yet, as the real device would have to wait for them.
class AudibleDevice final : public AudioDevice {
 public:
  std::string_view name() const override { return "audible"; }
  bool audible() const override { return true; }
  VoiceId Start(const AudioClipPtr& clip, const VoiceParams& p) override {
    // The count goes up before the call is passed on and also covers a null clip, so it records
    // each attempt to start. The check on the next line skips null, since a null clip has no
    // samples to be ready.
    ++starts;
    if (clip && !clip->ready()) ++startsBeforeReady;
    return inner_.Start(clip, p);
  }
  void Update(VoiceId v, const VoiceParams& p) override { inner_.Update(v, p); }
  void Stop(VoiceId v) override { inner_.Stop(v); }
  bool IsPlaying(VoiceId v) const override { return inner_.IsPlaying(v); }
  double Position(VoiceId v) const override { return inner_.Position(v); }
  void SetListenerPaused(bool p) override { inner_.SetListenerPaused(p); }
  void Advance(double s) override { inner_.Advance(s); }
  std::size_t voiceCount() const override { return inner_.voiceCount(); }

  int starts = 0, startsBeforeReady = 0;

 private:
  // Keeps the voices and their time without making sound. The wrapper changes what the device says
  // about itself and what it counts, so playback behaves here as it does on the silent device.
  NullAudioDevice inner_;
};

// A deferred clip whose recipe waits until the test lets it finish.
struct Gate {
  // Set by the test thread and polled by the recipe on another thread, hence atomic.
  std::atomic<bool> open{false};
  std::atomic<std::thread::id> madeOn{};
  AudioClipPtr Clip(std::size_t frames = 8000) {
    // The recipe keeps a pointer to this gate, so the gate must outlive its run. The tests
    // therefore open it and wait for the background work before it goes out of scope.
    return AudioClip::Deferred("slow", frames, 1, 8000, [this, frames] {
      madeOn = std::this_thread::get_id();
      while (!open) std::this_thread::sleep_for(std::chrono::milliseconds(1));
      return std::vector<float>(frames, 0.25f);
    });
  }
};

struct World {
  explicit World(std::unique_ptr<AudioDevice> dev) {
    // Taken before the move: the unique_ptr gives up ownership, but the device stays at the same
    // address, so the raw pointer remains usable while the engine keeps it.
    device = dev.get();
    t.engine.AddSystem<AudioSystem>(std::move(dev));
    t.Scene1([&](Scene& s) { source = &s.CreateObject("Speaker").AddComponent<AudioSource>(); });
  }
  test::TestEngine t;
  AudioDevice* device = nullptr;
  AudioSource* source = nullptr;
};

}  // namespace

TEST(DeferredClip, OnARealOutputTheVoiceWaitsForTheWorkerAndThenStarts) {
  auto dev = std::make_unique<AudibleDevice>();
  AudibleDevice* audible = dev.get();
  World w(std::move(dev));
  Gate gate;
  const AudioClipPtr clip = gate.Clip();
  w.source->SetClip(clip);
  w.source->Play();
  // The gate is still shut and this same thread has to open it, so a frame that waited for the
  // samples would hang here instead of failing an expectation.
  w.t.Frames(5);
  EXPECT_FALSE(clip->ready());
  EXPECT_TRUE(w.source->isPlaying()) << "the source plays from the call on, as with any clip";
  EXPECT_EQ(w.source->time(), 0.0f) << "nothing heard yet, so nothing played";
  EXPECT_EQ(audible->starts, 0) << "the frame never waits for the synthesis";
  // Must come before the wait below, which would otherwise sit behind a recipe that cannot finish.
  gate.open = true;
  AudioClip::WaitForBackground();
  EXPECT_TRUE(clip->ready());
  EXPECT_NE(gate.madeOn.load(), std::this_thread::get_id()) << "made on the worker thread";
  // One frame after the samples exist is enough for the held-back voice to be started.
  w.t.Frames(1);
  EXPECT_EQ(audible->starts, 1);
  EXPECT_EQ(audible->startsBeforeReady, 0);
  // With the frame before, 30 frames at 60 a second: 0.5 s of a clip that lasts 8000 / 8000 = 1 s.
  // The five silent frames do not count.
  w.t.Frames(29);
  EXPECT_NEAR(w.source->time(), 30.0f / 60.0f, 1e-3) << "the clip plays from its start once made";
  // 61 frames since the start, one more than the clip's 60.
  w.t.Frames(31);
  EXPECT_FALSE(w.source->isPlaying()) << "and ends a clip length after it began";
}

TEST(DeferredClip, StoppingBeforeTheClipIsMadeStartsNothing) {
  auto dev = std::make_unique<AudibleDevice>();
  AudibleDevice* audible = dev.get();
  World w(std::move(dev));
  Gate gate;
  w.source->SetClip(gate.Clip());
  w.source->Play();
  w.t.Frames(2);
  // Stops a source whose voice has not been started yet. Finishing the samples afterwards must not
  // bring the playback back.
  w.source->Stop();
  gate.open = true;
  AudioClip::WaitForBackground();
  w.t.Frames(3);
  EXPECT_EQ(audible->starts, 0);
  EXPECT_FALSE(w.source->isPlaying());
}

TEST(DeferredClip, TheSilentDeviceNeverHasTheSamplesMade) {
  World w(std::make_unique<NullAudioDevice>());
  std::atomic<int> made{0};
  const AudioClipPtr clip = AudioClip::Deferred("never", 800, 1, 8000, [&made] {
    ++made;
    return std::vector<float>(800, 0.1f);
  });
  AudioSystem::Prewarm(clip);
  w.source->SetClip(clip);
  w.source->Play();
  // 30 frames are 0.5 s, well past the clip's 800 / 8000 = 0.1 s, so the source has to end
  // although no samples exist.
  w.t.Frames(30);
  AudioClip::WaitForBackground();
  EXPECT_EQ(made.load(), 0) << "a headless run does no synthesis";
  EXPECT_FALSE(w.source->isPlaying()) << "and the clip's time still passes: 0.1 s is over";
}

TEST(DeferredClip, PrewarmOnARealOutputMakesTheClipOnceInTheBackground) {
  World w(std::make_unique<AudibleDevice>());
  std::atomic<int> made{0};
  const AudioClipPtr clip = AudioClip::Deferred("warm", 800, 1, 8000, [&made] {
    ++made;
    return std::vector<float>(800, 0.1f);
  });
  AudioSystem::Prewarm(clip);
  // Asking again, whether the first request is still waiting, running or done, must not run the
  // recipe a second time.
  AudioSystem::Prewarm(clip);
  AudioClip::WaitForBackground();
  EXPECT_TRUE(clip->ready());
  EXPECT_EQ(clip->samples().size(), 800u);
  EXPECT_EQ(made.load(), 1);
}
