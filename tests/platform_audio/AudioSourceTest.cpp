// Audio sources on the headless engine with the silent device: timing of
// clip ends, pauses, restarts, clamping, and release of voices whose sources
// are gone.
#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <unordered_map>

#include "platform/audio/AudioListener.hpp"
#include "platform/audio/AudioSource.hpp"
#include "platform/audio/AudioSystem.hpp"
#include "platform/audio/NullAudioDevice.hpp"
#include "platform/core/Object.hpp"
#include "support/TestEngine.hpp"

using namespace skyramp;

namespace {

// A fixed step lets the tests count time in frames: 60 frames are one second of play.
constexpr float kFrame = 1.0f / 60.0f;

// A mono clip of zeros, since only its length matters here. The sample count is seconds × rate
// with any fraction dropped, so 0.25 s at 8000 Hz is 2000 samples.
AudioClipPtr Silence(double seconds, int rate = 8000) {
  return AudioClip::FromInt16("tone", std::vector<std::int16_t>(static_cast<std::size_t>(seconds * rate), 0), 1,
                              rate);
}

// Keeps what the system last told the device about each voice.
class RecordingDevice final : public AudioDevice {
 public:
  std::string_view name() const override { return "recording"; }
  bool audible() const override { return false; }
  VoiceId Start(const AudioClipPtr& clip, const VoiceParams& p) override {
    const VoiceId id = inner_.Start(clip, p);
    // An id of zero means that no voice was started, so nothing is recorded or counted for it.
    if (id) last[id] = p, ++starts;
    return id;
  }
  void Update(VoiceId v, const VoiceParams& p) override {
    inner_.Update(v, p);
    last[v] = p;
  }
  // The recorded parameters are kept after a stop, so a test can still read what a voice was last
  // told.
  void Stop(VoiceId v) override { inner_.Stop(v); }
  bool IsPlaying(VoiceId v) const override { return inner_.IsPlaying(v); }
  double Position(VoiceId v) const override { return inner_.Position(v); }
  void SetListenerPaused(bool p) override { inner_.SetListenerPaused(p); }
  void Advance(double s) override { inner_.Advance(s); }
  std::size_t voiceCount() const override { return inner_.voiceCount(); }

  std::unordered_map<VoiceId, VoiceParams> last;
  int starts = 0;

 private:
  // Does the timekeeping, so voices end just as they do on the silent device.
  NullAudioDevice inner_;
};

// One speaker object in a test scene, with a clip of `seconds`.
struct Speaker {
  explicit Speaker(double seconds, std::unique_ptr<AudioDevice> dev = std::make_unique<NullAudioDevice>()) {
    // The pointer is taken before the move below hands ownership to the audio system, so it is
    // valid only as long as that system keeps the device.
    device = dev.get();
    audio = &t.engine.AddSystem<AudioSystem>(std::move(dev));
    t.Scene1([&](Scene& s) {
      object = &s.CreateObject("Speaker");
      source = &object->AddComponent<AudioSource>();
      source->SetClip(Silence(seconds));
    });
  }
  void Frames(int n) { t.Frames(n, kFrame); }

  test::TestEngine t;
  AudioDevice* device = nullptr;
  AudioSystem* audio = nullptr;
  Object* object = nullptr;
  AudioSource* source = nullptr;
};

}  // namespace

TEST(AudioSource, ANonLoopingClipEndsAtItsLengthTimesPitch) {
  struct Case {
    double length;
    float pitch;
    int framesToEnd;
  };
  // The frames to the end are length / pitch × 60: 0.5 s at pitch 3 takes 10 frames.
  const Case cases[] = {{1.0, 1.0f, 60}, {1.0, 2.0f, 30}, {1.0, 0.5f, 120}, {0.25, 1.0f, 15}, {0.5, 3.0f, 10}};
  for (const auto& c : cases) {
    Speaker s(c.length);
    s.source->SetPitch(c.pitch);
    s.source->Play();
    EXPECT_TRUE(s.source->isPlaying()) << "playing from the call on";
    s.Frames(c.framesToEnd - 1);
    EXPECT_TRUE(s.source->isPlaying()) << c.length << " s at pitch " << c.pitch << ": one frame before the end";
    // The time is the position in the clip, not the time elapsed: 29 frames at pitch 2 put it near
    // 0.97 s.
    EXPECT_NEAR(s.source->time(), (c.framesToEnd - 1) * kFrame * c.pitch, 1e-4);
    s.Frames(1);
    EXPECT_FALSE(s.source->isPlaying()) << c.length << " s at pitch " << c.pitch << ": ended";
    EXPECT_EQ(s.source->time(), 0.0f);
    EXPECT_EQ(s.device->voiceCount(), 0u) << "the ended voice is gone from the device";
  }
}

TEST(AudioSource, ALoopingClipKeepsPlayingAndItsTimeWraps) {
  Speaker s(1.0);
  s.source->SetLoop(true);
  s.source->Play();
  s.Frames(150);  // 2.5 s
  EXPECT_TRUE(s.source->isPlaying());
  // 2.5 s into a looping clip of 1 s is two whole passes and half of a third.
  EXPECT_NEAR(s.source->time(), 0.5f, 1e-3);
  s.source->SetLoop(false);  // the current pass is the last
  // Half the pass is left when looping is turned off, so it ends 30 frames later.
  s.Frames(29);
  EXPECT_TRUE(s.source->isPlaying());
  s.Frames(1);
  EXPECT_FALSE(s.source->isPlaying());
}

TEST(AudioSource, APitchChangeWhilePlayingChangesTheRemainingTime) {
  Speaker s(1.0);
  s.source->Play();
  s.Frames(30);  // half played
  s.source->SetPitch(2.0f);
  // The remaining 0.5 s at pitch 2 lasts 0.25 s, or 15 frames.
  s.Frames(14);
  EXPECT_TRUE(s.source->isPlaying());
  s.Frames(1);
  EXPECT_FALSE(s.source->isPlaying()) << "the second half at double speed takes a quarter second";
}

TEST(AudioSource, TheGlobalPauseHoldsPositionsKeepsIsPlayingAndResumes) {
  Speaker s(1.0);
  s.source->Play();
  s.Frames(30);
  AudioListener::SetPause(true);
  EXPECT_TRUE(AudioListener::IsPaused());
  // Far more than the 30 frames left in the clip, so it would have ended had the pause not held
  // it.
  s.Frames(200);
  EXPECT_TRUE(s.source->isPlaying()) << "music players that restart silent tracks must not restart paused ones";
  EXPECT_NEAR(s.source->time(), 0.5f, 1e-3);
  AudioListener::SetPause(false);
  s.Frames(29);
  EXPECT_TRUE(s.source->isPlaying());
  s.Frames(1);
  EXPECT_FALSE(s.source->isPlaying()) << "the rest of the clip plays after the pause";
}

TEST(AudioSource, ASourceThatIgnoresTheGlobalPauseKeepsPlaying) {
  Speaker s(1.0);
  s.source->SetIgnoreListenerPause(true);
  // Set before Play, so the source has to start as well as run under the global pause; its 1 s
  // clip then ends after the usual 60 frames.
  AudioListener::SetPause(true);
  s.source->Play();
  s.Frames(60);
  EXPECT_FALSE(s.source->isPlaying());
}

TEST(AudioSource, AClipStartedDuringTheGlobalPauseWaitsForTheResume) {
  Speaker s(0.5);
  AudioListener::SetPause(true);
  s.source->Play();
  // Longer than the whole 30-frame clip, yet its time stays at zero. After the resume it still
  // needs all 30 frames.
  s.Frames(100);
  EXPECT_TRUE(s.source->isPlaying());
  EXPECT_EQ(s.source->time(), 0.0f);
  AudioListener::SetPause(false);
  s.Frames(30);
  EXPECT_FALSE(s.source->isPlaying());
}

TEST(AudioSource, PauseHoldsItsPlaceAndUnPauseResumes) {
  Speaker s(1.0);
  s.source->Play();
  s.Frames(20);
  s.source->Pause();
  // Unlike the global pause, a source's own pause makes isPlaying false, so callers need isPaused
  // to tell it from a stopped source.
  EXPECT_FALSE(s.source->isPlaying());
  EXPECT_TRUE(s.source->isPaused());
  s.Frames(100);
  EXPECT_NEAR(s.source->time(), 20 * kFrame, 1e-4);
  s.source->UnPause();
  EXPECT_TRUE(s.source->isPlaying());
  // 20 of the 60 frames were played before the pause, so 40 are left.
  s.Frames(39);
  EXPECT_TRUE(s.source->isPlaying());
  s.Frames(1);
  EXPECT_FALSE(s.source->isPlaying());
}

TEST(AudioSource, PlayOnAPlayingSourceRestartsItFromTheStart) {
  Speaker s(1.0);
  s.source->Play();
  s.Frames(40);
  s.source->Play();
  EXPECT_TRUE(s.source->isPlaying());
  EXPECT_EQ(s.source->time(), 0.0f);
  // Without the restart only 20 frames would be left; 59 show that the position really went back
  // to zero.
  s.Frames(59);
  EXPECT_TRUE(s.source->isPlaying()) << "a restarted clip plays its whole length again";
  s.Frames(1);
  EXPECT_FALSE(s.source->isPlaying());
}

TEST(AudioSource, RequestsWithinOneFrameEndInOneVoice) {
  Speaker s(1.0);
  s.source->Play();
  s.source->Play();
  s.source->Play();
  // The device is looked at only after a frame, when the three requests must have come down to a
  // single voice.
  s.Frames(1);
  EXPECT_EQ(s.device->voiceCount(), 1u);
  s.source->Play();
  s.source->Stop();
  s.Frames(1);
  EXPECT_FALSE(s.source->isPlaying());
  EXPECT_EQ(s.device->voiceCount(), 0u) << "play then stop in a frame leaves nothing playing";
}

TEST(AudioSource, VolumeAndPitchAreClampedAndNonFiniteValuesRefused) {
  Speaker s(1.0);
  struct Case {
    float in, volume, pitch;
  };
  const float nan = std::numeric_limits<float>::quiet_NaN(), inf = std::numeric_limits<float>::infinity();
  // The rows run in order on one source, and the last two depend on it: a refused value leaves the
  // old one in place, so NaN and infinity still show the 1 and 3 set by the row for 10. Pitch has
  // a floor of 0.1, while volume may reach zero.
  const Case cases[] = {{0.5f, 0.5f, 0.5f}, {-1.0f, 0.0f, 0.1f}, {0.0f, 0.0f, 0.1f}, {2.0f, 1.0f, 2.0f},
                        {10.0f, 1.0f, 3.0f}, {nan, 1.0f, 3.0f},  {inf, 1.0f, 3.0f}};
  for (const auto& c : cases) {
    s.source->SetVolume(c.in);
    s.source->SetPitch(c.in);
    EXPECT_EQ(s.source->volume(), c.volume) << "volume " << c.in;
    EXPECT_EQ(s.source->pitch(), c.pitch) << "pitch " << c.in;
  }
}

TEST(AudioSource, SettingsReachTheDeviceEveryFrame) {
  Speaker s(2.0, std::make_unique<RecordingDevice>());
  // The cast holds because this test passed in the RecordingDevice itself.
  auto& rec = static_cast<RecordingDevice&>(*s.device);
  s.source->SetVolume(0.6f);
  s.source->Play();
  s.Frames(1);
  ASSERT_EQ(rec.last.size(), 1u);
  // The id is kept because all later checks follow this one voice; a restart would show up as a
  // second start.
  const VoiceId v = rec.last.begin()->first;
  EXPECT_FLOAT_EQ(rec.last[v].volume, 0.6f);
  for (float vol : {0.0f, 0.25f, 0.6f}) {
    s.source->SetVolume(vol);
    s.source->SetPitch(1.0f + vol);
    // Setters change the source, and the frame passes the new values on to the device, so each
    // round needs one before it checks.
    s.Frames(1);
    EXPECT_FLOAT_EQ(rec.last[v].volume, vol);
    EXPECT_FLOAT_EQ(rec.last[v].pitch, 1.0f + vol);
  }
  s.source->SetLoop(true);
  s.source->Pause();
  s.Frames(1);
  EXPECT_TRUE(rec.last[v].loop);
  EXPECT_TRUE(rec.last[v].paused);
  EXPECT_EQ(rec.starts, 1) << "settings never restart a voice";
}

TEST(AudioSource, AVolumeOfZeroStillPlaysAndEnds) {
  Speaker s(0.5);
  // A silent voice must not be skipped or cut short: the 0.5 s clip still takes its 30 frames.
  s.source->SetVolume(0.0f);
  s.source->Play();
  s.Frames(29);
  EXPECT_TRUE(s.source->isPlaying());
  s.Frames(1);
  EXPECT_FALSE(s.source->isPlaying());
}

TEST(AudioSource, ADifferentClipStopsTheSourceAndTheSameClipDoesNot) {
  Speaker s(1.0);
  // The clip is kept so that the very same object can be set again. Silence makes a new clip on
  // each call, which counts as a different one.
  const AudioClipPtr first = s.source->clip();
  s.source->Play();
  s.Frames(10);
  s.source->SetClip(first);
  EXPECT_TRUE(s.source->isPlaying());
  s.source->SetClip(Silence(2.0));
  EXPECT_FALSE(s.source->isPlaying());
  s.Frames(1);
  EXPECT_EQ(s.device->voiceCount(), 0u);
  s.source->Play();
  // The old clip would have ended after 60 frames; the new one has 120.
  s.Frames(100);
  EXPECT_TRUE(s.source->isPlaying()) << "the new, longer clip plays";
}

TEST(AudioSource, WithoutAClipOrWhenDisabledNothingPlays) {
  Speaker s(1.0);
  s.source->SetClip(nullptr);
  s.source->Play();
  EXPECT_FALSE(s.source->isPlaying());
  s.source->SetClip(Silence(0.0));
  s.source->Play();
  EXPECT_FALSE(s.source->isPlaying()) << "an empty clip";
  // A playable clip again, so that being inactive is the only thing left to keep the source quiet.
  s.source->SetClip(Silence(1.0));
  s.object->SetActive(false);
  s.source->Play();
  s.Frames(1);
  EXPECT_FALSE(s.source->isPlaying());
  EXPECT_EQ(s.device->voiceCount(), 0u);
}

TEST(AudioSource, DeactivatingStopsAndPlayOnAwakePlaysOnEachEnable) {
  Speaker s(1.0);
  s.source->SetPlayOnAwake(true);
  // The object was already active when the flag was set, so the first play is asked for by hand.
  // The later one comes from the activation alone and starts at zero, not at the 10 frames already
  // played.
  s.source->Play();
  s.Frames(10);
  s.object->SetActive(false);
  EXPECT_FALSE(s.source->isPlaying());
  s.Frames(1);
  EXPECT_EQ(s.device->voiceCount(), 0u);
  s.object->SetActive(true);
  EXPECT_TRUE(s.source->isPlaying());
  EXPECT_EQ(s.source->time(), 0.0f);
}

TEST(AudioSource, APlayOnAwakeSourceBuiltInASceneStartsByItself) {
  test::TestEngine t;
  t.engine.AddSystem<AudioSystem>(std::make_unique<NullAudioDevice>());
  AudioSource* src = nullptr;
  t.Scene1([&](Scene& s) {
    // AddComponent returns before the source has a clip or the flag, so the automatic start can't
    // happen inside that call.
    src = &s.CreateObject("Jingle").AddComponent<AudioSource>();
    src->SetClip(Silence(0.5));
    src->SetPlayOnAwake(true);
  });
  EXPECT_TRUE(src->isPlaying());
  t.Frames(30);
  EXPECT_FALSE(src->isPlaying());
}

TEST(AudioSystem, TheVoiceOfADestroyedSourceIsReleased) {
  for (bool wholeObject : {true, false}) {
    Speaker s(1.0);
    // Looping rules out a natural end, so the voice can only disappear because its source was
    // destroyed.
    s.source->SetLoop(true);
    s.source->Play();
    s.Frames(1);
    ASSERT_EQ(s.device->voiceCount(), 1u);
    // Destroying only the component leaves its object alive, so the release must follow the source
    // and not the object.
    if (wholeObject) {
      Object::Destroy(s.object);
    } else {
      Object::Destroy(s.source);
    }
    s.Frames(1);
    EXPECT_EQ(s.device->voiceCount(), 0u) << (wholeObject ? "object" : "component") << " destroyed";
    EXPECT_EQ(s.audio->trackedSources(), 0u);
    s.Frames(5);  // and nothing reaches for it afterwards
  }
}

TEST(AudioSystem, ASceneLoadSilencesItsSourcesAndPersistentOnesPlayOn) {
  test::TestEngine t;
  auto dev = std::make_unique<NullAudioDevice>();
  // Taken before the move, since the engine owns the device from then on.
  NullAudioDevice* device = dev.get();
  t.engine.AddSystem<AudioSystem>(std::move(dev));
  AudioSource* local = nullptr;
  AudioSource* music = nullptr;
  t.Scenes({{"A",
             [&](Scene& s) {
               local = &s.CreateObject("Loop").AddComponent<AudioSource>();
               local->SetClip(Silence(1.0));
               local->SetLoop(true);
               Object& m = s.CreateObject("Music");
               music = &m.AddComponent<AudioSource>();
               music->SetClip(Silence(1.0));
               music->SetLoop(true);
               // Moves the music out of reach of the scene load, while the loop stays in scene A
               // and goes with it.
               t.engine.DontDestroyOnLoad(m);
             }},
            {"B", [](Scene&) {}}});
  local->Play();
  music->Play();
  t.Frames(1);
  ASSERT_EQ(device->voiceCount(), 2u);
  t.engine.scenes().LoadSceneAsync("B");
  t.Frames(3);
  EXPECT_EQ(device->voiceCount(), 1u) << "only the persistent source still sounds";
  EXPECT_TRUE(music->isPlaying());
  // isPlaying alone would also be true for a voice that is stuck, so the position is checked too.
  // Only a few frames are run because a wrap at the end of the clip would make the later time the
  // smaller one.
  const float before = music->time();
  t.Frames(6);
  EXPECT_GT(music->time(), before);
}

TEST(AudioSystem, EachEngineStartsUnpaused) {
  {
    Speaker s(1.0);
    AudioListener::SetPause(true);
    EXPECT_TRUE(AudioListener::IsPaused());
  }
  Speaker s(1.0);
  EXPECT_FALSE(AudioListener::IsPaused());
}
