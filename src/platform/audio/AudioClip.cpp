#include "platform/audio/AudioClip.hpp"

#include <cmath>
#include <exception>

#include "platform/core/Log.hpp"

namespace skyramp {

namespace {

int CheckChannels(const std::string& name, int channels) {
  if (channels == 1 || channels == 2) return channels;
  log::Warn("audio clip '{}': {} channels is not mono or stereo; treated as mono", name, channels);
  return 1;
}

int CheckRate(const std::string& name, int rate) {
  if (rate >= AudioClip::kMinRate && rate <= AudioClip::kMaxRate) return rate;
  log::Warn("audio clip '{}': sample rate {} refused; using {}", name, rate, AudioClip::kDefaultRate);
  return AudioClip::kDefaultRate;
}

// Cuts or pads to whole frames of the expected count.
void FitTo(const std::string& name, std::vector<std::int16_t>& s, std::size_t frames, int channels) {
  const std::size_t want = frames * static_cast<std::size_t>(channels);
  if (s.size() == want) return;
  log::Warn("audio clip '{}': {} samples where {} were expected; fitted", name, s.size(), want);
  s.resize(want, 0);
}

}  // namespace

std::int16_t ToPcm16(float x) {
  if (!std::isfinite(x)) return 0;
  const float c = x < -1.0f ? -1.0f : (x > 1.0f ? 1.0f : x);
  return static_cast<std::int16_t>(std::lrint(c * 32767.0f));
}

std::vector<std::int16_t> ToPcm16(const std::vector<float>& samples) {
  std::vector<std::int16_t> out(samples.size());
  for (std::size_t i = 0; i < samples.size(); ++i) out[i] = ToPcm16(samples[i]);
  return out;
}

AudioClip::AudioClip(Key, std::string name, int channels, int rate, std::size_t frames)
    : name_(std::move(name)), channels_(channels), rate_(rate), frames_(frames) {}

AudioClipPtr AudioClip::FromFloat(std::string name, const std::vector<float>& samples, int channels,
                                  int sampleRate) {
  return FromInt16(std::move(name), ToPcm16(samples), channels, sampleRate);
}

AudioClipPtr AudioClip::FromInt16(std::string name, std::vector<std::int16_t> samples, int channels,
                                  int sampleRate) {
  channels = CheckChannels(name, channels);
  sampleRate = CheckRate(name, sampleRate);
  const std::size_t frames = samples.size() / static_cast<std::size_t>(channels);
  FitTo(name, samples, frames, channels);  // drops a trailing half frame
  auto clip = std::make_shared<AudioClip>(Key{}, std::move(name), channels, sampleRate, frames);
  clip->samples_ = std::move(samples);
  std::call_once(clip->made_, [&] { clip->ready_.store(true, std::memory_order_release); });
  return clip;
}

AudioClipPtr AudioClip::Deferred(std::string name, std::size_t frames, int channels, int sampleRate,
                                 Generator generator) {
  channels = CheckChannels(name, channels);
  sampleRate = CheckRate(name, sampleRate);
  auto clip = std::make_shared<AudioClip>(Key{}, std::move(name), channels, sampleRate, frames);
  clip->generator_ = std::move(generator);
  return clip;
}

void AudioClip::Make() const {
  std::call_once(made_, [this] {
    try {
      if (generator_) samples_ = ToPcm16(generator_());
    } catch (const std::exception& e) {
      log::Error("audio clip '{}' could not be made: {}", name_, e.what());
      samples_.clear();
    }
    generator_ = nullptr;  // frees whatever the recipe captured
    FitTo(name_, samples_, frames_, channels_);
    ready_.store(true, std::memory_order_release);
  });
}

const std::vector<std::int16_t>& AudioClip::samples() const {
  Make();
  return samples_;
}

bool AudioClip::ready() const { return ready_.load(std::memory_order_acquire); }

}  // namespace skyramp
