#pragma once
// A sound held in memory: interleaved 16-bit PCM, mono or stereo, made in code.
// Clips are shared (AudioClipPtr) between the sources that play them and the
// device voices that read them, so a clip outlives every voice using it.
//
// Long clips (music) can be deferred: their length is known at once, their
// samples are synthesised on first use, once, from any thread.
#include <atomic>
#include <cstddef>
#include <cstdint>
#include <functional>
#include <memory>
#include <mutex>
#include <string>
#include <vector>

namespace skyramp {

class AudioClip;
using AudioClipPtr = std::shared_ptr<const AudioClip>;

class AudioClip {
 public:
  static constexpr int kDefaultRate = 44100;
  static constexpr int kMinRate = 8000;
  static constexpr int kMaxRate = 192000;

  // Float samples in [-1, 1] (louder ones are clipped, NaN becomes silence).
  static AudioClipPtr FromFloat(std::string name, const std::vector<float>& samples, int channels = 1,
                                int sampleRate = kDefaultRate);
  static AudioClipPtr FromInt16(std::string name, std::vector<std::int16_t> samples, int channels = 1,
                                int sampleRate = kDefaultRate);
  // Samples made by `generator` on first use; it must yield `frames` frames
  // (a wrong count is padded with silence or cut, with a warning).
  using Generator = std::function<std::vector<float>()>;
  static AudioClipPtr Deferred(std::string name, std::size_t frames, int channels, int sampleRate,
                               Generator generator);

  const std::string& name() const { return name_; }
  int channels() const { return channels_; }
  int sampleRate() const { return rate_; }
  std::size_t frames() const { return frames_; }
  double length() const { return static_cast<double>(frames_) / rate_; }
  bool empty() const { return frames_ == 0; }

  // Interleaved samples, frames() * channels() of them; synthesises a deferred clip.
  const std::vector<std::int16_t>& samples() const;
  bool ready() const;
  // Queues a deferred clip to be synthesised on the audio worker thread, in
  // the order asked; ready() turns true when it is done. Does nothing for a
  // clip that is ready or already queued.
  static void PrepareInBackground(const AudioClipPtr& clip);
  // Blocks until every clip queued so far is made (tests, tools).
  static void WaitForBackground();
  std::size_t memoryBytes() const { return frames_ * static_cast<std::size_t>(channels_) * sizeof(std::int16_t); }

  // Only through the factories.
  struct Key {
    explicit Key() = default;
  };
  AudioClip(Key, std::string name, int channels, int rate, std::size_t frames);

 private:
  void Make() const;

  std::string name_;
  int channels_ = 1;
  int rate_ = kDefaultRate;
  std::size_t frames_ = 0;
  mutable std::vector<std::int16_t> samples_;
  mutable Generator generator_;
  mutable std::once_flag made_;
  mutable std::atomic<bool> ready_{false};
  mutable std::atomic<bool> queued_{false};
};

// Float to 16-bit with clipping; NaN and infinities become 0.
std::int16_t ToPcm16(float x);
std::vector<std::int16_t> ToPcm16(const std::vector<float>& samples);

}  // namespace skyramp
