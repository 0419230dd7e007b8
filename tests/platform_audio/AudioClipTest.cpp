// Clips made in code: conversion, validation of odd input, deferred
// synthesis, and the WAV writer.
#include <gtest/gtest.h>

#include <atomic>
#include <cmath>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <limits>
#include <stdexcept>
#include <thread>

#include <unistd.h>

#include "platform/audio/AudioClip.hpp"
#include "platform/audio/WavFile.hpp"

using namespace skyramp;

TEST(AudioClip, FloatSamplesBecome16BitWithClippingAndNoNaN) {
  const float nan = std::numeric_limits<float>::quiet_NaN();
  const auto clip = AudioClip::FromFloat("x", {0.0f, 0.5f, -0.5f, 1.0f, -1.0f, 3.0f, -3.0f, nan,
                                               std::numeric_limits<float>::infinity()});
  // Samples are clipped to the range -1 to 1 and scaled by 32767, so 0.5 gives 16383.5, rounded to
  // 16384. The lowest value is -32767, not -32768. Infinity is not clipped to full scale but
  // becomes silence, like NaN.
  const std::vector<std::int16_t> want = {0, 16384, -16384, 32767, -32767, 32767, -32767, 0, 0};
  EXPECT_EQ(clip->samples(), want);
  EXPECT_EQ(clip->name(), "x");
  EXPECT_EQ(clip->sampleRate(), 44100);
  EXPECT_NEAR(clip->length(), 9.0 / 44100.0, 1e-12);
}

TEST(AudioClip, OddInputIsFittedWithASafeDefault) {
  struct Case {
    int channels, rate;
    std::size_t samples;
    int wantChannels, wantRate;
    std::size_t wantFrames;
  };
  // A frame is one sample per channel: 11 samples in stereo make 5 frames and keep 10 samples.
  // When the channel count is refused no sample is dropped, so 12 samples said to be in 6 channels
  // become 12 mono frames.
  const Case cases[] = {
      {2, 22050, 11, 2, 22050, 5},  // half a frame is dropped
      {1, 22050, 11, 1, 22050, 11},
      {6, 44100, 12, 1, 44100, 12},  // not mono or stereo: mono
      {1, 0, 4, 1, 44100, 4},        // refused rate: the default
      {1, 1000000, 4, 1, 44100, 4},
      {2, 48000, 0, 2, 48000, 0},
  };
  for (const auto& c : cases) {
    const auto clip = AudioClip::FromInt16("odd", std::vector<std::int16_t>(c.samples, 7), c.channels, c.rate);
    EXPECT_EQ(clip->channels(), c.wantChannels);
    EXPECT_EQ(clip->sampleRate(), c.wantRate);
    EXPECT_EQ(clip->frames(), c.wantFrames);
    EXPECT_EQ(clip->samples().size(), c.wantFrames * static_cast<std::size_t>(c.wantChannels));
    EXPECT_EQ(clip->empty(), c.wantFrames == 0);
  }
}

TEST(AudioClip, ADeferredClipKnowsItsLengthAndIsMadeOnceOnFirstUse) {
  // Atomic because the recipe runs on whichever of the four threads asks first.
  std::atomic<int> calls{0};
  const auto clip = AudioClip::Deferred("music", 22050, 1, 22050, [&] {
    ++calls;
    return std::vector<float>(22050, 0.25f);
  });
  // 22050 frames at 22050 Hz last one second. The length comes from the declared frame count, so
  // asking for it must not run the recipe.
  EXPECT_DOUBLE_EQ(clip->length(), 1.0);
  EXPECT_FALSE(clip->ready());
  EXPECT_EQ(calls, 0);
  std::vector<std::thread> users;
  // All four threads may ask before the clip is ready. One runs the recipe and the others must
  // wait for it, since each expects the full sample count.
  for (int i = 0; i < 4; ++i) users.emplace_back([&] { EXPECT_EQ(clip->samples().size(), 22050u); });
  for (auto& u : users) u.join();
  EXPECT_EQ(calls, 1);
  EXPECT_TRUE(clip->ready());
  // 0.25 × 32767 = 8191.75, which rounds to 8192.
  EXPECT_EQ(clip->samples()[100], 8192);
}

TEST(AudioClip, ADeferredClipThatGoesWrongStillHasItsLength) {
  // The recipe returns 60 of the 100 declared frames, so index 99 lies in the padding.
  const auto shortOne = AudioClip::Deferred("short", 100, 1, 8000, [] { return std::vector<float>(60, 0.5f); });
  EXPECT_EQ(shortOne->samples().size(), 100u);
  EXPECT_EQ(shortOne->samples()[99], 0) << "padded with silence";
  // 10 frames in 2 channels need 20 samples; the other 30 are cut off.
  const auto longOne = AudioClip::Deferred("long", 10, 2, 8000, [] { return std::vector<float>(50, 0.5f); });
  EXPECT_EQ(longOne->samples().size(), 20u);
  // An exception in the recipe must not escape from samples(). The caller gets silence of the
  // declared length instead.
  const auto failing = AudioClip::Deferred("boom", 10, 1, 8000, []() -> std::vector<float> {
    throw std::runtime_error("recipe failed");
  });
  EXPECT_EQ(failing->samples(), std::vector<std::int16_t>(10, 0));
}

TEST(WavFile, WritesAHeaderAToolCanReadAndTheSamples) {
  // The process id keeps test processes running at the same time out of each other's folder.
  const auto dir = std::filesystem::temp_directory_path() / ("skyramp_wav_" + std::to_string(::getpid()));
  std::filesystem::create_directories(dir);
  const auto path = (dir / "tone.wav").string();
  const auto clip = AudioClip::FromInt16("tone", {1, -2, 300, -32767, 5, 6}, 2, 22050);
  ASSERT_TRUE(WriteWav(path, *clip));
  std::ifstream f(path, std::ios::binary);
  const std::vector<char> bytes((std::istreambuf_iterator<char>(f)), std::istreambuf_iterator<char>());
  // A 44-byte header and 6 samples of 2 bytes each.
  ASSERT_EQ(bytes.size(), 44u + 12u);
  // Copied out with memcpy because the buffer promises no alignment for a wider read. The value is
  // taken in the byte order of the host, which must be little-endian to match WAV.
  auto u32 = [&](std::size_t at) {
    std::uint32_t v;
    std::memcpy(&v, bytes.data() + at, 4);
    return v;
  };
  auto u16 = [&](std::size_t at) {
    std::uint16_t v;
    std::memcpy(&v, bytes.data() + at, 2);
    return v;
  };
  EXPECT_EQ(std::string(bytes.data(), 4), "RIFF");
  // The RIFF size leaves out its own 8 leading bytes: 56 - 8 = 48.
  EXPECT_EQ(u32(4), 36u + 12u);
  EXPECT_EQ(std::string(bytes.data() + 8, 8), "WAVEfmt ");
  EXPECT_EQ(u16(20), 1u);      // PCM
  EXPECT_EQ(u16(22), 2u);      // channels
  EXPECT_EQ(u32(24), 22050u);  // rate
  // Bytes per second: 22050 frames × 2 channels × 2 bytes = 88200.
  EXPECT_EQ(u32(28), 22050u * 4u);
  EXPECT_EQ(u16(34), 16u);
  EXPECT_EQ(std::string(bytes.data() + 36, 4), "data");
  EXPECT_EQ(u32(40), 12u);
  std::int16_t third;
  // Two samples of 2 bytes precede it, so this is the left sample of the second frame.
  std::memcpy(&third, bytes.data() + 44 + 4, 2);
  EXPECT_EQ(third, 300);
  // Missing parent folders are not created; the writer reports failure by its return value.
  EXPECT_FALSE(WriteWav((dir / "no" / "such" / "dir.wav").string(), *clip));
  std::filesystem::remove_all(dir);
}
