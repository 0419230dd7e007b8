// The SDL_mixer device on SDL's "disk" driver, which writes the mixed output
// to a file: what would reach the speakers can be checked sample by sample.
// Skipped where SDL_mixer cannot open.
#include <gtest/gtest.h>

#if defined(SKYRAMP_HAS_WINDOW)

#include <chrono>
#include <cmath>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <thread>

#include <unistd.h>

#include "backend/sdl/SdlMixerAudioDevice.hpp"
#include "platform/audio/NullAudioDevice.hpp"

using namespace skyramp;

namespace {

// A mono tone, its length cut to whole samples: 0.3 s at 44100 Hz gives 13230. The phase is
// computed from the index in double, so no error builds up along the clip.
AudioClipPtr SineClip(double seconds, double hz, float amplitude, int rate = 44100) {
  std::vector<float> s(static_cast<std::size_t>(seconds * rate));
  for (std::size_t i = 0; i < s.size(); ++i)
    s[i] = amplitude * static_cast<float>(std::sin(2.0 * std::acos(-1.0) * hz * static_cast<double>(i) / rate));
  return AudioClip::FromFloat("sine", s, 1, rate);
}

// Steps the device like the frame loop until the voice ends.
bool PlayOut(AudioDevice& d, VoiceId v, double timeout = 5.0) {
  // A steady clock, so a change of the system time cannot stretch or cut the timeout. A voice that
  // does not end gives false instead of hanging the test.
  const auto end = std::chrono::steady_clock::now() + std::chrono::duration<double>(timeout);
  while (d.IsPlaying(v)) {
    if (std::chrono::steady_clock::now() > end) return false;
    std::this_thread::sleep_for(std::chrono::milliseconds(5));
    // Tells the device about the same 5 ms that the thread has just slept, as SDL mixes in real
    // time beside this loop.
    d.Advance(0.005);
  }
  return true;
}

class SdlMixerDevice : public ::testing::Test {
 protected:
  void SetUp() override {
    // The process id keeps test processes that run at the same time out of each other's output
    // file.
    dir_ = std::filesystem::temp_directory_path() / ("skyramp_sdl_audio_" + std::to_string(::getpid()));
    std::filesystem::create_directories(dir_);
    file_ = (dir_ / "out.raw").string();
  }
  void TearDown() override { std::filesystem::remove_all(dir_); }

  // The variables are set before opening because SDL reads the driver and the file name when its
  // audio starts. On failure the result is null and the reason is kept for the skip message.
  std::unique_ptr<SdlMixerAudioDevice> OpenDisk() {
    ::setenv("SDL_AUDIODRIVER", "disk", 1);
    ::setenv("SDL_DISKAUDIOFILE", file_.c_str(), 1);
    std::string why;
    auto d = SdlMixerAudioDevice::Open(&why);
    if (!d) reason_ = why;
    return d;
  }

  // The left channel of what the device wrote.
  std::vector<std::int16_t> Output(int channels) const {
    std::ifstream f(file_, std::ios::binary);
    const std::vector<char> bytes((std::istreambuf_iterator<char>(f)), std::istreambuf_iterator<char>());
    std::vector<std::int16_t> left;
    // Two bytes for each channel's 16-bit sample: a stereo frame is 4 bytes. The loop condition
    // drops an incomplete frame at the end, so 10 bytes of stereo give two samples.
    const std::size_t frame = 2u * static_cast<std::size_t>(channels);
    for (std::size_t i = 0; i + frame <= bytes.size(); i += frame) {
      std::int16_t s;
      // Copied rather than cast, since a char buffer read through a 16-bit pointer would break the
      // aliasing rules.
      std::memcpy(&s, bytes.data() + i, 2);
      left.push_back(s);
    }
    return left;
  }

  std::filesystem::path dir_;
  std::string file_;
  std::string reason_;
};

struct Heard {
  double seconds = 0.0;  // from the first to the last sample above the floor
  double hz = 0.0;
  int peak = 0;
};

Heard Analyse(const std::vector<std::int16_t>& s, int rate) {
  Heard h;
  // Starting values that mean nothing was heard: if no sample passes the floor, first stays behind
  // last and all results remain zero, which also avoids dividing by zero seconds below.
  std::size_t first = s.size(), last = 0;
  for (std::size_t i = 0; i < s.size(); ++i)
    if (std::abs(s[i]) > 200) {
      first = std::min(first, i);
      last = i;
    }
  if (first >= last) return h;
  h.seconds = static_cast<double>(last - first) / rate;
  int crossings = 0;
  for (std::size_t i = first + 1; i <= last; ++i) {
    // Counts rising zero crossings, one for each cycle of a tone. Divided by the audible time they
    // give its frequency.
    if (s[i - 1] < 0 && s[i] >= 0) ++crossings;
    h.peak = std::max(h.peak, std::abs(static_cast<int>(s[i])));
  }
  h.hz = crossings / h.seconds;
  return h;
}

TEST_F(SdlMixerDevice, PlaysTheClipResampledForPitchAtItsVolumeAndEnds) {
  struct Case {
    float pitch, volume;
  };
  const Case cases[] = {{1.0f, 1.0f}, {2.0f, 0.5f}, {0.5f, 1.0f}, {1.37f, 0.8f}};
  for (const auto& c : cases) {
    int rate = 0, channels = 0;
    {
      // The inner scope destroys the device before the file is read, so the output is complete and
      // the next case can open a device of its own.
      auto d = OpenDisk();
      if (!d) GTEST_SKIP() << "SDL_mixer did not open: " << reason_;
      rate = d->outputRate();
      channels = d->outputChannels();
      VoiceParams p;
      p.pitch = c.pitch;
      p.volume = c.volume;
      const VoiceId v = d->Start(SineClip(0.3, 441.0, 0.5f), p);
      ASSERT_NE(v, 0u);
      EXPECT_TRUE(d->IsPlaying(v));
      ASSERT_TRUE(PlayOut(*d, v)) << "the end of the clip is noticed";
      EXPECT_EQ(d->voiceCount(), 0u);
      std::this_thread::sleep_for(std::chrono::milliseconds(60));  // the last buffers reach the file
    }
    const Heard h = Analyse(Output(channels), rate);
    SCOPED_TRACE(testing::Message() << "pitch " << c.pitch << ", volume " << c.volume);
    // Pitch shortens the clip and raises the tone together. For pitch 2 and volume 0.5 that means
    // 0.15 s, 882 Hz and a peak near 8192.
    EXPECT_NEAR(h.seconds, 0.3 / c.pitch, 0.003);
    // The clip holds about 132 cycles at whatever pitch, so the 1 % allowed here is little more
    // than one miscounted crossing.
    EXPECT_NEAR(h.hz, 441.0 * c.pitch, 441.0 * c.pitch * 0.01);
    EXPECT_NEAR(h.peak, 0.5 * c.volume * 32767, 0.5 * c.volume * 32767 * 0.02);
  }
}

TEST_F(SdlMixerDevice, AGlobalPauseHoldsTheVoiceAndAResumeFinishesIt) {
  auto d = OpenDisk();
  if (!d) GTEST_SKIP() << "SDL_mixer did not open: " << reason_;
  const VoiceId v = d->Start(SineClip(0.4, 441.0, 0.5f), VoiceParams{});
  std::this_thread::sleep_for(std::chrono::milliseconds(150));
  d->SetListenerPaused(true);
  // Lets the pause take hold before the position is read, so the comparison below starts from a
  // settled value.
  std::this_thread::sleep_for(std::chrono::milliseconds(60));
  const double held = d->Position(v);
  EXPECT_GT(held, 0.0);
  std::this_thread::sleep_for(std::chrono::milliseconds(300));
  // About 0.15 s had played and another 0.3 s pass here, more than the clip's 0.4 s. A voice that
  // ignored the pause would have ended by now.
  d->Advance(0.3);
  EXPECT_TRUE(d->IsPlaying(v));
  EXPECT_DOUBLE_EQ(d->Position(v), held);
  d->SetListenerPaused(false);
  EXPECT_TRUE(PlayOut(*d, v));
}

TEST_F(SdlMixerDevice, MoreVoicesThanChannelsStillEndOnTime) {
  auto d = OpenDisk();
  if (!d) GTEST_SKIP() << "SDL_mixer did not open: " << reason_;
  std::vector<VoiceId> voices;
  const auto clip = SineClip(0.1, 441.0, 0.01f);
  // Eight voices more than the mixer has channels: the surplus still gets voice ids, is counted
  // and has to end like the others.
  for (int i = 0; i < SdlMixerAudioDevice::kChannels + 8; ++i) voices.push_back(d->Start(clip, VoiceParams{}));
  EXPECT_EQ(d->voiceCount(), voices.size());
  for (VoiceId v : voices) EXPECT_TRUE(PlayOut(*d, v));
  EXPECT_EQ(d->voiceCount(), 0u);
  // A looping voice with a pitch that changes every frame keeps going.
  VoiceParams p;
  p.loop = true;
  const VoiceId engine = d->Start(clip, p);
  // The pitch climbs from 0.5 to 2.84 over at least 0.2 s, which runs through the 0.1 s clip
  // several times. Without the loop the voice would be over before the check.
  for (int frame = 0; frame < 40; ++frame) {
    p.pitch = 0.5f + 0.06f * static_cast<float>(frame);
    d->Update(engine, p);
    d->Advance(0.005);
    std::this_thread::sleep_for(std::chrono::milliseconds(5));
  }
  EXPECT_TRUE(d->IsPlaying(engine));
  d->Stop(engine);
  EXPECT_FALSE(d->IsPlaying(engine));
}

TEST_F(SdlMixerDevice, WithoutAUsableOutputTheBestDeviceIsTheSilentOne) {
  auto first = OpenDisk();
  if (!first) GTEST_SKIP() << "SDL_mixer did not open: " << reason_;
  std::string why;
  EXPECT_EQ(SdlMixerAudioDevice::Open(&why), nullptr) << "one mixer device at a time";
  EXPECT_FALSE(why.empty());
  EXPECT_EQ(CreateBestAudioDevice()->name(), "null");
  // The first device is closed before the driver name changes, so the next fallback comes from the
  // unusable driver and not from a device that is still open.
  first.reset();
  ::setenv("SDL_AUDIODRIVER", "no-such-driver", 1);
  const auto fallback = CreateBestAudioDevice();
  EXPECT_EQ(fallback->name(), "null");
  EXPECT_FALSE(fallback->audible());
}

}  // namespace

#endif  // SKYRAMP_HAS_WINDOW
