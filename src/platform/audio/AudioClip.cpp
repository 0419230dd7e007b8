/*
 * Builds clips from ready samples or from a generator that runs later. Every route ends with
 * exactly frames × channels samples and the ready flag set, and a once-flag makes sure synthesis
 * happens a single time whichever thread asks first. Background requests go through one worker
 * thread that calls samples() on each queued clip, the same path a direct caller takes.
 */
#include "platform/audio/AudioClip.hpp"

#include <cmath>
#include <condition_variable>
#include <deque>
#include <exception>
#include <thread>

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
  // Three stereo frames need 6 samples: a list of 7 loses its last one, a list of 4 gains two
  // zeros.
  const std::size_t want = frames * static_cast<std::size_t>(channels);
  if (s.size() == want) return;
  log::Warn("audio clip '{}': {} samples where {} were expected; fitted", name, s.size(), want);
  s.resize(want, 0);
}

// One thread that makes deferred clips in the order they were asked for, so
// long synthesis never holds up a frame. Joined at exit (after the clip it is
// making, at most a few hundred milliseconds).
class ClipWorker {
 public:
  static ClipWorker& Get() {
    static ClipWorker worker;
    return worker;
  }

  void Push(AudioClipPtr clip) {
    {
      std::lock_guard lock(mutex_);
      queue_.push_back(std::move(clip));
      // The thread starts with the first clip queued, so a run that defers nothing never creates
      // it. It blocks on the mutex until this scope ends.
      if (!thread_.joinable()) thread_ = std::thread([this] { Run(); });
    }
    wake_.notify_all();
  }

  void WaitIdle() {
    std::unique_lock lock(mutex_);
    // An empty queue is not enough, because the clip being made has already been popped; busy_
    // covers that gap.
    idle_.wait(lock, [this] { return queue_.empty() && !busy_; });
  }

  ~ClipWorker() {
    {
      std::lock_guard lock(mutex_);
      stop_ = true;
      // Clips still waiting are dropped, so the join waits for the current clip at most.
      queue_.clear();
    }
    wake_.notify_all();
    if (thread_.joinable()) thread_.join();
  }

 private:
  ClipWorker() = default;

  void Run() {
    std::unique_lock lock(mutex_);
    for (;;) {
      wake_.wait(lock, [this] { return stop_ || !queue_.empty(); });
      if (stop_) return;
      AudioClipPtr clip = std::move(queue_.front());
      queue_.pop_front();
      busy_ = true;
      // Synthesis runs without the lock, so Push on another thread does not wait for it.
      lock.unlock();
      (void)clip->samples();
      // Drops the worker's reference while unlocked; if it was the last one, the clip is destroyed
      // here, outside the mutex.
      clip.reset();
      lock.lock();
      busy_ = false;
      if (queue_.empty()) idle_.notify_all();
    }
  }

  std::mutex mutex_;
  std::condition_variable wake_, idle_;
  std::deque<AudioClipPtr> queue_;
  bool busy_ = false;
  bool stop_ = false;
  std::thread thread_;
};

}  // namespace

// Scales by 32767 on both sides, so -1 gives -32767 and -32768 is never produced. With default
// rounding 0.5 becomes 16383.5 and then 16384.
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
  // Uses up the once-flag after the samples are in place, so a later samples() call finds nothing
  // to make and returns them as they are.
  std::call_once(clip->made_, [&] { clip->ready_.store(true, std::memory_order_release); });
  return clip;
}

AudioClipPtr AudioClip::Deferred(std::string name, std::size_t frames, int channels, int sampleRate,
                                 Generator generator) {
  channels = CheckChannels(name, channels);
  sampleRate = CheckRate(name, sampleRate);
  // The frame count is taken on trust here, which lets length() answer before synthesis; Make
  // later fits the samples to it.
  auto clip = std::make_shared<AudioClip>(Key{}, std::move(name), channels, sampleRate, frames);
  clip->generator_ = std::move(generator);
  return clip;
}

void AudioClip::Make() const {
  // Threads that arrive during synthesis block here until it finishes, then read the same samples.
  std::call_once(made_, [this] {
    try {
      if (generator_) samples_ = ToPcm16(generator_());
    } catch (const std::exception& e) {
      log::Error("audio clip '{}' could not be made: {}", name_, e.what());
      // After a failure FitTo fills the empty list with zeros, so the clip turns into silence of
      // its announced length.
      samples_.clear();
    }
    generator_ = nullptr;  // frees whatever the recipe captured
    FitTo(name_, samples_, frames_, channels_);
    // The release store pairs with the acquire load in ready(): a thread that sees true also sees
    // the finished samples.
    ready_.store(true, std::memory_order_release);
  });
}

const std::vector<std::int16_t>& AudioClip::samples() const {
  Make();
  return samples_;
}

bool AudioClip::ready() const { return ready_.load(std::memory_order_acquire); }

void AudioClip::PrepareInBackground(const AudioClipPtr& clip) {
  // The exchange lets just one caller through even when several ask at once, and the flag is never
  // cleared, so a clip enters the queue once at most.
  if (!clip || clip->ready() || clip->queued_.exchange(true)) return;
  ClipWorker::Get().Push(clip);
}

void AudioClip::WaitForBackground() { ClipWorker::Get().WaitIdle(); }

}  // namespace skyramp
