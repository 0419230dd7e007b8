#pragma once
// Sample-accurate building blocks for sounds made in code.
//
//   pitch       NoteFrequency, ParseNote ("C4", "F#3", "Bb5")
//   sources     Oscillator (sine, band-limited square and saw, triangle, noise), Noise
//   shaping     Adsr (and RenderEnvelope, its per-sample form), OnePoleLowPass,
//               OnePoleHighPass, StateVariableFilter
//   voices      Patch + RenderNote: oscillators, filter, envelope, pitch drop, FM
//   buffers     MixInto, Gain, Peak, Rms, Normalise, SoftClip, FadeIn, FadeOut
//   echoes      Echo for one-shots; ProcessLoop, LoopEcho for loops, whose
//               end must join their start
//
// Everything is deterministic: the same call renders the same samples.
#include <cstddef>
#include <cstdint>
#include <string_view>
#include <vector>

namespace skyramp::synth {

using Buffer = std::vector<float>;

constexpr int kSampleRate = 44100;

// Frequency of a MIDI note number (69 = A4 = 440 Hz).
float NoteFrequency(float midi);
// "C4" = 60; sharps '#', flats 'b'; -1 when the text is not a note.
int ParseNote(std::string_view name);
std::size_t Frames(double seconds, int rate);

// Deterministic white noise in [-1, 1].
class Noise {
 public:
  explicit Noise(std::uint32_t seed = 0x2545F491u) : state_(seed ? seed : 1u) {}
  float Next() {
    state_ ^= state_ << 13;
    state_ ^= state_ >> 17;
    state_ ^= state_ << 5;
    return static_cast<float>(static_cast<std::int32_t>(state_)) * (1.0f / 2147483648.0f);
  }

 private:
  std::uint32_t state_;
};

enum class Wave { Sine, Square, Saw, Triangle, Noise };

// A phase-accumulating oscillator. Square and saw use PolyBLEP corrections, so
// their edges do not alias into whistles at high notes.
class Oscillator {
 public:
  Oscillator(Wave wave, float frequency, int rate = kSampleRate, float phase = 0.0f);
  void SetFrequency(float hz);
  // Phase offset in cycles added to the next sample only (phase modulation).
  float Next(float phaseMod = 0.0f);
  // Adds gain * the next n samples to out; phaseMod (n values, or null) as in Next.
  void Add(float* out, std::size_t n, float gain, const float* phaseMod = nullptr);
  float pulseWidth = 0.5f;  // square only, 0.05..0.95

 private:
  Wave wave_;
  float rate_;
  double phase_;
  double step_ = 0.0;
  Noise noise_;
};

// Attack-decay-sustain-release, in seconds. The attack is linear; decay and
// release fall exponentially and the release reaches 0 exactly at its end.
struct Adsr {
  float attack = 0.005f;
  float decay = 0.1f;
  float sustain = 0.7f;  // level, 0..1
  float release = 0.1f;

  // Gain `t` seconds after note-on for a note held `held` seconds.
  float Level(float t, float held) const;
  float Length(float held) const { return held + release; }
  bool operator==(const Adsr&) const = default;
};

// The envelope sample by sample (fast, same curve as Adsr::Level).
Buffer RenderEnvelope(const Adsr& env, float held, int rate);

class OnePoleLowPass {
 public:
  OnePoleLowPass(float cutoff, int rate) { SetCutoff(cutoff, rate); }
  void SetCutoff(float cutoff, int rate);
  float Process(float x) { return y_ += a_ * (x - y_); }

 private:
  float a_ = 1.0f;
  float y_ = 0.0f;
};

class OnePoleHighPass {
 public:
  OnePoleHighPass(float cutoff, int rate) : low_(cutoff, rate) {}
  void SetCutoff(float cutoff, int rate) { low_.SetCutoff(cutoff, rate); }
  float Process(float x) { return x - low_.Process(x); }

 private:
  OnePoleLowPass low_;
};

// Two-pole resonant filter (trapezoidal state-variable form, stable at any cutoff).
class StateVariableFilter {
 public:
  enum class Mode { LowPass, BandPass, HighPass };
  StateVariableFilter(Mode mode, float cutoff, float q, int rate);
  void SetCutoff(float cutoff);
  float Process(float v0) {
    const float v3 = v0 - ic2_;
    const float v1 = a1_ * ic1_ + a2_ * v3;
    const float v2 = ic2_ + a2_ * ic1_ + a3_ * v3;
    ic1_ = 2.0f * v1 - ic1_;
    ic2_ = 2.0f * v2 - ic2_;
    switch (mode_) {
      case Mode::LowPass: return v2;
      case Mode::BandPass: return v1;
      case Mode::HighPass: return v0 - k_ * v1 - v2;
    }
    return v2;
  }

 private:
  Mode mode_;
  float rate_, k_;
  float a1_ = 0, a2_ = 0, a3_ = 0;
  float ic1_ = 0, ic2_ = 0;
};

// A synthesiser voice: detuned oscillators (+ sub sine, + noise) through an
// optional low pass whose cutoff follows the envelope, then the envelope.
struct Patch {
  Wave wave = Wave::Saw;
  int unison = 1;             // oscillators, spread over +-detune
  float detuneCents = 0.0f;
  float pulseWidth = 0.5f;
  float subMix = 0.0f;        // sine one octave below
  float noiseMix = 0.0f;      // white noise added to the oscillators
  float fmRatio = 0.0f;       // > 0: a sine modulator at freq * ratio
  float fmIndex = 0.0f;       // modulation index at note-on, in radians (1-3 is bright)
  float fmDecay = 0.3f;       // seconds for the depth to fall by ~63%
  float pitchDrop = 0.0f;     // semitones above the note at note-on (drums, zaps)
  float pitchDropTime = 0.03f;
  float vibratoDepth = 0.0f;  // semitones
  float vibratoRate = 5.0f;
  float vibratoDelay = 0.2f;
  float cutoff = 0.0f;        // Hz, 0 = no low pass
  float cutoffEnv = 0.0f;     // Hz added at the envelope's peak
  float resonance = 0.7f;     // filter Q
  float highPass = 0.0f;      // Hz, 0 = none (two-pole)
  Adsr env;
  float gain = 1.0f;
  std::uint32_t seed = 1;

  bool operator==(const Patch&) const = default;
};

// One note: `held` seconds plus the release tail.
Buffer RenderNote(const Patch& patch, float hz, float held, float velocity, int rate);

// Adds src * gain into dst at `offset`. With wrap, what passes the end of dst
// continues at its start (loops); without, dst grows to hold it.
void MixInto(Buffer& dst, const Buffer& src, std::size_t offset, float gain = 1.0f, bool wrap = false);
void Gain(Buffer& b, float g);
float Peak(const Buffer& b);
float Rms(const Buffer& b);
// Scales so the peak is `peak` (silence stays silence).
void Normalise(Buffer& b, float peak = 0.9f);
// tanh-like saturation scaled so a full-scale sample stays at full scale.
void SoftClip(Buffer& b, float drive = 1.5f);
void FadeIn(Buffer& b, std::size_t frames);
void FadeOut(Buffer& b, std::size_t frames);

// Runs a stateful filter over a loop twice and keeps the second pass: the
// filter enters the loop in the state it leaves it, so the seam stays clean.
template <typename Filter>
void ProcessLoop(Buffer& b, Filter& f) {
  for (float x : b) f.Process(x);
  for (float& x : b) x = f.Process(x);
}

// Feedback echo on a loop: repeats wrap around, so the seam carries them.
void LoopEcho(Buffer& b, std::size_t delay, float feedback, float mix, float damping = 0.3f);
// Feedback echo on a one-shot: the buffer grows until the repeats have died away.
void Echo(Buffer& b, std::size_t delay, float feedback, float mix, float damping = 0.3f);

}  // namespace skyramp::synth
