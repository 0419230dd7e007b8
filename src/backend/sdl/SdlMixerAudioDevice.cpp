/*
 * Plays clips by letting a registered effect write their samples over a looping silent chunk. Open
 * brings up SDL and the mixer and builds that chunk; Start then claims a free channel, or hands
 * the voice to a clock in overflow. From there Update passes changes through atomics, RenderEffect
 * on the audio thread reads them, moves the position and raises finished, and Advance on the main
 * thread frees what has ended. Advance therefore has to run regularly, or ended voices keep their
 * channels and still count as playing. The destructor undoes what Open set up.
 */
#include "backend/sdl/SdlMixerAudioDevice.hpp"

#include <SDL2/SDL.h>
#include <SDL2/SDL_mixer.h>

#include <algorithm>
#include <array>
#include <atomic>
#include <cmath>
#include <cstring>
#include <unordered_map>
#include <vector>

#include "platform/audio/NullAudioDevice.hpp"
#include "platform/audio/VoiceClock.hpp"
#include "platform/core/Log.hpp"

namespace skyramp {

namespace {

constexpr int kRequestedRate = 44100;
constexpr int kBufferFrames = 1024;
// Does not limit the clip length, since the chunk is played in an endless loop.
constexpr int kSilentFrames = 4096;
constexpr int kStartRampFrames = 96;  // ~2 ms: a loop that starts mid-wave does not click

// Process-wide because SDL_mixer's own state is global. Open claims it, and its failure paths and
// the destructor give it back.
std::atomic<bool> g_open{false};

}  // namespace

// Named (not anonymous): Impl, a class of the header, holds these.
namespace mixer_detail {

// One mixer channel. The main thread fills the clip fields only while the
// channel is halted (no effect registered), and the audio thread reads them
// only while the effect is registered; registering and halting take the audio
// lock, which orders the two. What changes during playback is atomic.
struct Channel {
  // Set up by the main thread before playback.
  VoiceId id = 0;
  // Keeps the samples alive while data points at them, so it may be dropped only after the channel
  // is halted.
  AudioClipPtr clip;
  const std::int16_t* data = nullptr;
  std::size_t frames = 0;
  int clipChannels = 1;
  int outChannels = 2;
  // A 22050 Hz clip on a 44100 Hz output gives 0.5: each output frame moves half a clip frame.
  double rateRatio = 1.0;  // clip frames per output frame at pitch 1
  VoiceParams applied;     // what the mixer was last told
  bool mixerPaused = false;

  // Shared with the audio thread.
  std::atomic<float> pitch{1.0f};
  std::atomic<bool> loop{false};
  std::atomic<bool> paused{false};
  std::atomic<bool> finished{false};
  // Can stand at or past the clip's end between two effect calls; readers have to clamp it.
  std::atomic<double> position{0.0};  // clip frames

  // Audio thread only (set before the effect is registered).
  double step = 1.0;
  int rampLeft = 0;
};

}  // namespace mixer_detail

namespace {

using mixer_detail::Channel;

// Samples are interleaved. Clamping the channel lets a mono clip feed both sides, and of a clip
// with more than two channels the first two are heard.
float Sample(const Channel& c, std::size_t frame, int ch) {
  return static_cast<float>(c.data[frame * static_cast<std::size_t>(c.clipChannels) +
                                   static_cast<std::size_t>(std::min(ch, c.clipChannels - 1))]);
}

// Mixer effect: overwrites the silent chunk with the clip, linearly resampled.
void RenderEffect(int /*channel*/, void* stream, int len, void* udata) {
  auto& c = *static_cast<Channel*>(udata);
  auto* out = static_cast<std::int16_t*>(stream);
  // len is in bytes: 4096 bytes of 16-bit stereo are 1024 frames.
  const int outFrames = len / static_cast<int>(sizeof(std::int16_t) * static_cast<unsigned>(c.outChannels));
  // Clearing first keeps everything not written below silent: a paused voice, the rest of the
  // buffer after the clip's end, and output channels beyond the second.
  std::memset(stream, 0, static_cast<std::size_t>(len));
  if (outFrames <= 0 || c.paused.load(std::memory_order_relaxed) || c.finished.load(std::memory_order_relaxed) ||
      c.frames == 0)
    return;

  const bool loop = c.loop.load(std::memory_order_relaxed);
  const double target = c.rateRatio * static_cast<double>(c.pitch.load(std::memory_order_relaxed));
  // The pitch glides to its new value over the buffer, so live changes are smooth.
  const double glide = (target - c.step) / outFrames;
  const double length = static_cast<double>(c.frames);
  double pos = c.position.load(std::memory_order_relaxed);
  for (int f = 0; f < outFrames; ++f) {
    if (pos >= length) {
      if (!loop) {
        // The audio thread just raises the flag; Advance sees it and does the halting and freeing
        // on the main thread.
        c.finished.store(true, std::memory_order_release);
        break;
      }
      // Keeps the overshoot, so the loop stays in time: position 1000.4 in a 1000-frame clip
      // becomes 0.4. It also copes with a step longer than the clip.
      pos = std::fmod(pos, length);
    }
    const auto i0 = static_cast<std::size_t>(pos);
    const float frac = static_cast<float>(pos - static_cast<double>(i0));
    std::size_t i1 = i0 + 1;
    // The last frame has no successor: a loop blends into frame 0, a one-shot holds its last
    // sample. At position 999.5 of 1000 frames, a loop mixes frames 999 and 0 equally.
    if (i1 >= c.frames) i1 = loop ? 0 : i0;
    float lr[2];
    for (int ch = 0; ch < 2; ++ch) {
      const float a = Sample(c, i0, ch);
      lr[ch] = a + (Sample(c, i1, ch) - a) * frac;
    }
    if (c.rampLeft > 0) {
      // Gain climbs from 0 (rampLeft 96) over 1/96 to 95/96 (rampLeft 1), then the ramp is
      // skipped.
      const float g = 1.0f - static_cast<float>(c.rampLeft--) / kStartRampFrames;
      lr[0] *= g;
      lr[1] *= g;
    }
    std::int16_t* o = out + static_cast<std::ptrdiff_t>(f) * c.outChannels;
    if (c.outChannels == 1) {
      // Averaging, interpolating and the ramp cannot leave the range of the input samples, so no
      // clamp is needed before the 16-bit cast.
      o[0] = static_cast<std::int16_t>(std::lrint(0.5f * (lr[0] + lr[1])));
    } else {
      o[0] = static_cast<std::int16_t>(std::lrint(lr[0]));
      o[1] = static_cast<std::int16_t>(std::lrint(lr[1]));
    }
    c.step += glide;
    pos += c.step;
  }
  // Lands exactly on the target, without the rounding left by the additions, and also when the
  // loop broke off early.
  c.step = target;
  c.position.store(pos, std::memory_order_relaxed);
}

// 0.5 becomes 64 of 128. The clamp matters below zero too, as Mix_Volume takes a negative value as
// a query and would leave the old volume in place.
int MixerVolume(float v) { return static_cast<int>(std::lrint(std::clamp(v, 0.0f, 1.0f) * MIX_MAX_VOLUME)); }

}  // namespace

struct SdlMixerAudioDevice::Impl {
  int rate = kRequestedRate;
  int outChannels = 2;
  // The chunk points into this buffer without a copy, so it must not be resized while the chunk
  // exists.
  std::vector<std::uint8_t> silence;
  Mix_Chunk* chunk = nullptr;
  std::array<mixer_detail::Channel, kChannels> channels;
  std::unordered_map<VoiceId, VoiceClock> overflow;  // voices without a channel
  VoiceId next = 1;
  bool listenerPaused = false;
  bool toldFull = false;

  // Skips 0 when the counter wraps, because 0 marks a free channel and is what Start returns when
  // there is nothing to play.
  VoiceId NewId() {
    const VoiceId id = next++;
    if (next == 0) next = 1;
    return id;
  }

  Channel* Find(VoiceId id) {
    // Without this check, 0 would match the first free channel.
    if (id == 0) return nullptr;
    for (auto& c : channels)
      if (c.id == id) return &c;
    return nullptr;
  }
  const Channel* Find(VoiceId id) const { return const_cast<Impl*>(this)->Find(id); }
  int IndexOf(const Channel& c) const { return static_cast<int>(&c - channels.data()); }

  bool EffectivePause(const VoiceParams& p) const {
    return p.paused || (listenerPaused && !p.ignoreListenerPause);
  }

  // Reads c.applied, so callers store new parameters first. The atomic flag stops the effect from
  // advancing the clip, and mixerPaused spares the mixer calls that would change nothing.
  void ApplyPause(Channel& c) {
    const bool pause = EffectivePause(c.applied);
    c.paused.store(pause, std::memory_order_relaxed);
    if (pause == c.mixerPaused) return;
    c.mixerPaused = pause;
    if (pause) {
      Mix_Pause(IndexOf(c));
    } else {
      Mix_Resume(IndexOf(c));
    }
  }

  void Release(Channel& c) {
    // Has to come first: until the effect is gone, the audio thread may still be reading the
    // fields cleared below.
    Mix_HaltChannel(IndexOf(c));  // removes the effect under the audio lock
    c.id = 0;
    c.clip.reset();
    c.data = nullptr;
    c.frames = 0;
    c.mixerPaused = false;
  }

  // Fills the channel before registering the effect, since RenderEffect may run as soon as it is
  // registered. On failure the channel is free again and false is returned, and Start falls back
  // to the clock.
  bool StartOnChannel(Channel& c, VoiceId id, const AudioClipPtr& clip, const VoiceParams& p) {
    const auto& pcm = clip->samples();
    c.id = id;
    c.clip = clip;
    c.data = pcm.data();
    c.frames = clip->frames();
    c.clipChannels = clip->channels();
    c.outChannels = outChannels;
    c.rateRatio = static_cast<double>(clip->sampleRate()) / rate;
    c.applied = p;
    c.mixerPaused = false;
    c.pitch.store(p.pitch, std::memory_order_relaxed);
    c.loop.store(p.loop, std::memory_order_relaxed);
    // Set before playback so that a voice started paused does not move before ApplyPause reaches
    // the mixer.
    c.paused.store(EffectivePause(p), std::memory_order_relaxed);
    c.finished.store(false, std::memory_order_relaxed);
    c.position.store(0.0, std::memory_order_relaxed);
    // Starts at the wanted pitch, so the first buffer has no glide.
    c.step = c.rateRatio * static_cast<double>(p.pitch);
    c.rampLeft = kStartRampFrames;
    const int index = IndexOf(c);
    Mix_Volume(index, MixerVolume(p.volume));
    // A buffer mixed between this call and the registration plays the plain silent chunk and costs
    // no clip frames.
    if (Mix_PlayChannel(index, chunk, -1) < 0) {
      log::Warn("audio: channel {} did not start: {}", index, Mix_GetError());
      c.id = 0;
      c.clip.reset();
      return false;
    }
    if (Mix_RegisterEffect(index, &RenderEffect, nullptr, &c) == 0) {
      log::Warn("audio: channel {} effect refused: {}", index, Mix_GetError());
      Release(c);
      return false;
    }
    ApplyPause(c);
    return true;
  }
};

SdlMixerAudioDevice::SdlMixerAudioDevice(std::unique_ptr<Impl> impl) : impl_(std::move(impl)) {}

// Each failure after the claim of g_open undoes the steps already taken and releases the claim, so
// a later call can try again.
std::unique_ptr<SdlMixerAudioDevice> SdlMixerAudioDevice::Open(std::string* whyNot) {
  auto fail = [&](std::string why) -> std::unique_ptr<SdlMixerAudioDevice> {
    if (whyNot) *whyNot = std::move(why);
    return nullptr;
  };
  if (g_open.exchange(true)) return fail("an SDL_mixer device is already open");
  if (SDL_InitSubSystem(SDL_INIT_AUDIO) != 0) {
    g_open = false;
    return fail(SDL_GetError());
  }
  if (Mix_OpenAudioDevice(kRequestedRate, AUDIO_S16SYS, 2, kBufferFrames, nullptr,
                          SDL_AUDIO_ALLOW_FREQUENCY_CHANGE | SDL_AUDIO_ALLOW_CHANNELS_CHANGE) != 0) {
    // Copied before the teardown, as later SDL calls may replace the error text.
    std::string why = Mix_GetError();
    SDL_QuitSubSystem(SDL_INIT_AUDIO);
    g_open = false;
    return fail(why);
  }
  auto impl = std::make_unique<Impl>();
  Uint16 format = 0;
  // The flags above let the driver pick another rate or channel count, so the real values are read
  // back; RenderEffect relies on them and on 16-bit samples.
  Mix_QuerySpec(&impl->rate, &format, &impl->outChannels);
  if (format != AUDIO_S16SYS || impl->outChannels < 1 || impl->rate <= 0) {
    Mix_CloseAudio();
    SDL_QuitSubSystem(SDL_INIT_AUDIO);
    g_open = false;
    return fail("the output is not 16-bit PCM");
  }
  Mix_AllocateChannels(kChannels);
  // The final 2 is bytes per sample: 4096 stereo frames take 16384 bytes.
  impl->silence.assign(static_cast<std::size_t>(kSilentFrames) * static_cast<std::size_t>(impl->outChannels) * 2, 0);
  impl->chunk = Mix_QuickLoad_RAW(impl->silence.data(), static_cast<Uint32>(impl->silence.size()));
  if (!impl->chunk) {
    std::string why = Mix_GetError();
    Mix_CloseAudio();
    SDL_QuitSubSystem(SDL_INIT_AUDIO);
    g_open = false;
    return fail(why);
  }
  const char* driver = SDL_GetCurrentAudioDriver();
  log::Info("audio: SDL_mixer on '{}', {} Hz, {} channel(s)", driver ? driver : "?", impl->rate, impl->outChannels);
  return std::unique_ptr<SdlMixerAudioDevice>(new SdlMixerAudioDevice(std::move(impl)));
}

SdlMixerAudioDevice::~SdlMixerAudioDevice() {
  // Ends all effects while impl_ and its channels still exist; members are destroyed after this
  // body.
  Mix_HaltChannel(-1);
  Mix_FreeChunk(impl_->chunk);
  Mix_CloseAudio();
  SDL_QuitSubSystem(SDL_INIT_AUDIO);
  g_open = false;
}

VoiceId SdlMixerAudioDevice::Start(const AudioClipPtr& clip, const VoiceParams& params) {
  if (!clip || clip->empty()) return 0;
  Impl& m = *impl_;
  const VoiceId id = m.NewId();
  for (int i = 0; i < kChannels; ++i) {
    Channel& c = m.channels[static_cast<std::size_t>(i)];
    // Both must hold: no voice owns the channel and the mixer has finished with it.
    if (c.id != 0 || Mix_Playing(i)) continue;
    if (m.StartOnChannel(c, id, clip, params)) return id;
    // A channel that refuses to start is not followed by tries on others; the voice goes to the
    // clock.
    break;
  }
  if (!m.toldFull) log::Warn("audio: no free channel; '{}' and later overflow play silently", clip->name());
  m.toldFull = true;
  // A voice put here stays silent until it ends or is stopped, even if a channel becomes free.
  m.overflow[id] = VoiceClock{0.0, clip->length(), params};
  return id;
}

// Compares with the last applied values and passes on what differs; an unknown id is ignored.
// Turning loop off lets the clip run to its end, but turning it on does not revive a voice already
// marked finished.
void SdlMixerAudioDevice::Update(VoiceId voice, const VoiceParams& params) {
  Impl& m = *impl_;
  if (Channel* c = m.Find(voice)) {
    if (params.volume != c->applied.volume) Mix_Volume(m.IndexOf(*c), MixerVolume(params.volume));
    if (params.pitch != c->applied.pitch) c->pitch.store(params.pitch, std::memory_order_relaxed);
    if (params.loop != c->applied.loop) c->loop.store(params.loop, std::memory_order_relaxed);
    c->applied = params;
    m.ApplyPause(*c);
    return;
  }
  if (auto it = m.overflow.find(voice); it != m.overflow.end()) it->second.params = params;
}

void SdlMixerAudioDevice::Stop(VoiceId voice) {
  if (Channel* c = impl_->Find(voice)) {
    impl_->Release(*c);
    return;
  }
  impl_->overflow.erase(voice);
}

// True for paused voices as well, and for an ended one until the next Advance.
bool SdlMixerAudioDevice::IsPlaying(VoiceId voice) const {
  return impl_->Find(voice) != nullptr || impl_->overflow.contains(voice);
}

// Seconds within the clip, whatever the pitch: frame 11025 of a 22050 Hz clip is 0.5. An unknown
// voice gives 0.
double SdlMixerAudioDevice::Position(VoiceId voice) const {
  if (const Channel* c = impl_->Find(voice)) {
    const double pos = c->position.load(std::memory_order_relaxed);
    return std::min(pos, static_cast<double>(c->frames)) / static_cast<double>(c->clip->sampleRate());
  }
  auto it = impl_->overflow.find(voice);
  return it == impl_->overflow.end() ? 0.0 : it->second.position;
}

// Overflow voices need no call here, as Advance hands them the flag each time.
void SdlMixerAudioDevice::SetListenerPaused(bool paused) {
  Impl& m = *impl_;
  m.listenerPaused = paused;
  for (auto& c : m.channels)
    if (c.id) m.ApplyPause(c);
}

void SdlMixerAudioDevice::Advance(double realSeconds) {
  Impl& m = *impl_;
  for (int i = 0; i < kChannels; ++i) {
    Channel& c = m.channels[static_cast<std::size_t>(i)];
    // Mix_Playing also counts paused channels, so a paused voice is not freed here.
    if (c.id && (c.finished.load(std::memory_order_acquire) || !Mix_Playing(i))) m.Release(c);
  }
  for (auto it = m.overflow.begin(); it != m.overflow.end();)
    it = it->second.Advance(realSeconds, m.listenerPaused) ? std::next(it) : m.overflow.erase(it);
}

std::size_t SdlMixerAudioDevice::voiceCount() const {
  std::size_t n = impl_->overflow.size();
  for (const auto& c : impl_->channels)
    if (c.id) ++n;
  return n;
}

int SdlMixerAudioDevice::outputRate() const { return impl_->rate; }
int SdlMixerAudioDevice::outputChannels() const { return impl_->outChannels; }

// Falls back to the silent device instead of returning null, so callers need no check.
std::unique_ptr<AudioDevice> CreateBestAudioDevice() {
  std::string why;
  if (auto device = SdlMixerAudioDevice::Open(&why)) return device;
  log::Debug("no audio output ({}); the game runs silently", why);
  return std::make_unique<NullAudioDevice>();
}

}  // namespace skyramp
