/*
 * Makes sounds as float buffers and reworks them in place. RenderNote joins the parts: the
 * envelope becomes the output buffer and sets its length, then oscillators, sub, noise and filters
 * run in short blocks that are multiplied into it. Oscillators keep their phase, and filters their
 * state, from block to block, so samples must be produced in order. The functions after RenderNote
 * work on finished buffers: mixing, levels, saturation, fades and echoes.
 */
#include "platform/audio/Synth.hpp"

#include <algorithm>
#include <array>
#include <cmath>
#include <numbers>

namespace skyramp::synth {

namespace {

constexpr int kSineBits = 12;
constexpr int kSineSize = 1 << kSineBits;
constexpr double kTwoPi = 2.0 * std::numbers::pi;

// Built on first use. The extra last entry lets SineAt read t[i + 1] when i is the last regular
// index.
const std::array<float, kSineSize + 1>& SineTable() {
  static const auto table = [] {
    std::array<float, kSineSize + 1> t{};
    for (int i = 0; i <= kSineSize; ++i) t[i] = static_cast<float>(std::sin(kTwoPi * i / kSineSize));
    return t;
  }();
  return table;
}

float SineAt(double phase) {  // phase in [0, 1)
  const auto& t = SineTable();
  const double x = phase * kSineSize;
  const int i = static_cast<int>(x);
  const float f = static_cast<float>(x - i);
  return t[i] + (t[i + 1] - t[i]) * f;
}

// Band-limited step correction around a discontinuity at phase 0.
float PolyBlep(double t, double dt) {
  // Just after the edge the correction climbs from -1 to 0. A saw at phase 0 is -1 and becomes 0,
  // the middle of its jump.
  if (t < dt) {
    t /= dt;
    return static_cast<float>(t + t - t * t - 1.0);
  }
  // In the last step before the wrap it climbs from 0 to 1, the mirror of the part above.
  if (t > 1.0 - dt) {
    t = (t - 1.0) / dt;
    return static_cast<float>(t * t + t + t + 1.0);
  }
  return 0.0f;
}

// floor rounds down, so negative phases wrap too: -0.25 becomes 0.75.
double Wrap01(double p) { return p - std::floor(p); }

// What an exponential release still has left at its end. Subtracting it and rescaling makes the
// curve land on 0.
constexpr double kReleaseFloor = 0.006737946999085467;  // exp(-5)

}  // namespace

float NoteFrequency(float midi) { return 440.0f * std::exp2((midi - 69.0f) / 12.0f); }

int ParseNote(std::string_view s) {
  static constexpr int kSemitone[7] = {9, 11, 0, 2, 4, 5, 7};  // A..G
  if (s.size() < 2) return -1;
  // Clearing this bit turns a lower-case letter into upper case.
  const char letter = static_cast<char>(s[0] & ~0x20);
  if (letter < 'A' || letter > 'G') return -1;
  int semi = kSemitone[letter - 'A'];
  std::size_t i = 1;
  if (s[i] == '#') {
    ++semi;
    ++i;
  } else if (s[i] == 'b') {
    --semi;
    ++i;
  }
  if (i >= s.size()) return -1;
  bool negative = false;
  if (s[i] == '-') {
    negative = true;
    ++i;
  }
  if (i >= s.size() || i + 1 < s.size() || s[i] < '0' || s[i] > '9') return -1;  // one digit
  const int octave = (s[i] - '0') * (negative ? -1 : 1);
  // "F#3" has semi 6 and gives 4 * 12 + 6 = 54. "Cb4" has semi -1 and gives 59, in the octave
  // below. "G#9" would be 128 and is refused.
  const int midi = (octave + 1) * 12 + semi;
  return midi >= 0 && midi <= 127 ? midi : -1;
}

std::size_t Frames(double seconds, int rate) {
  // Written as a negated test so that NaN also gives 0 frames.
  if (!(seconds > 0.0) || rate <= 0) return 0;
  return static_cast<std::size_t>(std::llround(seconds * rate));
}

// The noise seed comes from the frequency, so the same pitch repeats the same noise.
Oscillator::Oscillator(Wave wave, float frequency, int rate, float phase)
    : wave_(wave), rate_(static_cast<float>(rate > 0 ? rate : kSampleRate)), phase_(Wrap01(phase)),
      noise_(0x9E3779B9u ^ static_cast<std::uint32_t>(frequency * 1000.0f)) {
  SetFrequency(frequency);
}

void Oscillator::SetFrequency(float hz) {
  if (!std::isfinite(hz) || hz < 0.0f) hz = 0.0f;
  // The cap holds the pitch below half the sample rate. It also keeps a step under one cycle, so
  // the loops can wrap the phase with a single subtraction.
  step_ = std::min(static_cast<double>(hz) / rate_, 0.49);
}

float Oscillator::Next(float phaseMod) {
  const double p = phaseMod == 0.0f ? phase_ : Wrap01(phase_ + phaseMod);
  const double dt = std::max(step_, 1e-9);
  float out = 0.0f;
  switch (wave_) {
    case Wave::Sine:
      out = SineAt(p);
      break;
    case Wave::Saw:
      out = static_cast<float>(2.0 * p - 1.0) - PolyBlep(p, dt);
      break;
    case Wave::Square: {
      const double pw = std::clamp(static_cast<double>(pulseWidth), 0.05, 0.95);
      // A square has two edges: the rising one at phase 0 and the falling one at pw. Shifting the
      // phase by pw puts the second at 0, where PolyBlep expects it.
      out = (p < pw ? 1.0f : -1.0f) + PolyBlep(p, dt) - PolyBlep(Wrap01(p - pw + 1.0), dt);
      break;
    }
    case Wave::Triangle:
      out = static_cast<float>(1.0 - 4.0 * std::abs(Wrap01(p + 0.75) - 0.5));  // starts at 0, rising
      break;
    case Wave::Noise:
      out = noise_.Next();
      break;
  }
  phase_ += step_;
  if (phase_ >= 1.0) phase_ -= 1.0;
  return out;
}

// Picks the wave once, outside the sample loops. The phase is written back at the end, so
// consecutive blocks join without a jump.
void Oscillator::Add(float* out, std::size_t n, float gain, const float* pm) {
  if (pm && wave_ == Wave::Sine) {  // FM voices: keep this one quick
    double p = phase_;
    for (std::size_t i = 0; i < n; ++i) {
      // |pm| stays far below 64 cycles, so the offset keeps q positive for the cast.
      const double q = p + static_cast<double>(pm[i]) + 64.0;
      // The cast truncates, which equals floor for positive values: phase 0.2 with offset -0.5
      // gives 63.7, hence 0.7.
      out[i] += gain * SineAt(q - static_cast<double>(static_cast<long long>(q)));
      p += step_;
      if (p >= 1.0) p -= 1.0;
    }
    phase_ = p;
    return;
  }
  // Next moves phase_ itself, so this branch returns before the local copy below could overwrite
  // it.
  if (pm) {  // phase modulation of the other waves
    for (std::size_t i = 0; i < n; ++i) out[i] += gain * Next(pm[i]);
    return;
  }
  const double dt = std::max(step_, 1e-9);
  double p = phase_;
  switch (wave_) {
    case Wave::Sine:
      for (std::size_t i = 0; i < n; ++i) {
        out[i] += gain * SineAt(p);
        p += step_;
        if (p >= 1.0) p -= 1.0;
      }
      break;
    case Wave::Saw:
      for (std::size_t i = 0; i < n; ++i) {
        out[i] += gain * (static_cast<float>(2.0 * p - 1.0) - PolyBlep(p, dt));
        p += step_;
        if (p >= 1.0) p -= 1.0;
      }
      break;
    case Wave::Square: {
      const double pw = std::clamp(static_cast<double>(pulseWidth), 0.05, 0.95);
      for (std::size_t i = 0; i < n; ++i) {
        double q = p - pw;
        if (q < 0.0) q += 1.0;
        out[i] += gain * ((p < pw ? 1.0f : -1.0f) + PolyBlep(p, dt) - PolyBlep(q, dt));
        p += step_;
        if (p >= 1.0) p -= 1.0;
      }
      break;
    }
    case Wave::Triangle:
      for (std::size_t i = 0; i < n; ++i) {
        double q = p + 0.75;
        if (q >= 1.0) q -= 1.0;
        out[i] += gain * static_cast<float>(1.0 - 4.0 * std::abs(q - 0.5));
        p += step_;
        if (p >= 1.0) p -= 1.0;
      }
      break;
    case Wave::Noise:
      for (std::size_t i = 0; i < n; ++i) out[i] += gain * noise_.Next();
      break;
  }
  phase_ = p;
}

float Adsr::Level(float t, float held) const {
  // Catches NaN as well as times before the note.
  if (!(t >= 0.0f)) return 0.0f;
  const auto before = [this](float x) {
    if (attack > 0.0f && x < attack) return x / attack;
    // A fifth of the decay time is the time constant, so after `decay` seconds under 1% of the way
    // to sustain is left: with sustain 0.7 the level is about 0.702.
    const float tau = std::max(decay, 1e-4f) / 5.0f;
    return sustain + (1.0f - sustain) * std::exp(-(x - std::max(attack, 0.0f)) / tau);
  };
  if (t < held) return before(t);
  if (release <= 0.0f) return 0.0f;
  const float x = (t - held) / release;
  if (x >= 1.0f) return 0.0f;
  const double e = (std::exp(-5.0 * x) - kReleaseFloor) / (1.0 - kReleaseFloor);
  // The release falls from the level actually reached. With attack 0.1 and held 0.05 it starts at
  // 0.5, not at full level.
  return before(held) * static_cast<float>(e);
}

// Replaces an exp call per sample by a running product in the decay and release stages.
Buffer RenderEnvelope(const Adsr& env, float held, int rate) {
  held = std::max(held, 0.0f);
  Buffer out(Frames(static_cast<double>(env.Length(held)), rate));
  const std::size_t n = out.size();
  // First sample at or after a time, the same test as `t < held` in Level().
  auto firstAt = [&](double seconds) {
    // The small offset keeps a product that rounding lifted just above a whole frame from moving
    // to the next one.
    return std::min(n, static_cast<std::size_t>(std::max(0.0, std::ceil(seconds * rate - 1e-9))));
  };
  const double attack = std::max(env.attack, 0.0f);
  const std::size_t releaseAt = firstAt(held);
  // A note let go during its attack goes straight to the release, and the decay loop is skipped.
  const std::size_t decayAt = std::min(firstAt(attack), releaseAt);
  std::size_t i = 0;
  // With no attack decayAt is 0, so the division by attack is not reached.
  for (; i < decayAt; ++i) out[i] = static_cast<float>(static_cast<double>(i) / rate / attack);
  const double tauD = std::max(env.decay, 1e-4f) / 5.0;
  // Seeded from the time of sample i, since the attack may end between two samples. The release
  // does the same.
  double d = std::exp(-(static_cast<double>(i) / rate - attack) / tauD);
  const double kd = std::exp(-1.0 / (tauD * rate));
  for (; i < releaseAt; ++i, d *= kd) out[i] = static_cast<float>(env.sustain + (1.0 - env.sustain) * d);
  const double rel = std::max(env.release, 1e-6f);
  // Asked a hair before `held`, so that Level answers from the attack or decay curve even when
  // release is 0.
  const double from = env.Level(held * (1.0f - 1e-7f), held);  // the level the release falls from
  double e = std::exp(-5.0 * (static_cast<double>(i) / rate - held) / rel);
  const double kr = std::exp(-5.0 / (rel * rate));
  // The clamp to 0 covers a last frame that rounding placed past the release's end, where e is
  // below the floor.
  for (; i < n; ++i, e *= kr)
    out[i] = static_cast<float>(std::max(0.0, from * (e - kReleaseFloor) / (1.0 - kReleaseFloor)));
  return out;
}

void OnePoleLowPass::SetCutoff(float cutoff, int rate) {
  const float fc = std::clamp(cutoff, 1.0f, 0.49f * static_cast<float>(rate));
  // The share of the gap to the input closed per sample: 1000 Hz at 44100 gives about 0.13. The
  // state y_ is kept, so the cutoff can move mid-sound.
  a_ = 1.0f - std::exp(-static_cast<float>(kTwoPi) * fc / static_cast<float>(rate));
}

// k_ is the damping, the inverse of q. It must be set before SetCutoff, which uses it.
StateVariableFilter::StateVariableFilter(Mode mode, float cutoff, float q, int rate)
    : mode_(mode), rate_(static_cast<float>(rate)), k_(1.0f / std::max(q, 0.1f)) {
  SetCutoff(cutoff);
}

void StateVariableFilter::SetCutoff(float cutoff) {
  // tan grows without bound towards half the sample rate; the upper limit stays clear of that.
  const float fc = std::clamp(cutoff, 10.0f, 0.45f * rate_);
  const float g = std::tan(static_cast<float>(std::numbers::pi) * fc / rate_);
  a1_ = 1.0f / (1.0f + g * (g + k_));
  a2_ = g * a1_;
  a3_ = g * a2_;
}

Buffer RenderNote(const Patch& p, float hz, float held, float velocity, int rate) {
  if (!std::isfinite(hz) || hz < 0.0f) hz = 0.0f;
  if (!std::isfinite(held) || held < 0.0f) held = 0.0f;
  Buffer out = RenderEnvelope(p.env, held, rate);
  const int unison = std::clamp(p.unison, 1, 8);
  std::vector<Oscillator> osc;
  std::vector<float> detune;
  osc.reserve(static_cast<std::size_t>(unison));
  for (int u = 0; u < unison; ++u) {
    // Spreads the oscillators evenly over -1 to 1: three of them at 10 cents play at -10, 0 and
    // +10 cents.
    const float spread = unison > 1 ? 2.0f * static_cast<float>(u) / static_cast<float>(unison - 1) - 1.0f : 0.0f;
    detune.push_back(std::exp2(p.detuneCents * spread / 1200.0f));
    // Different start phases keep unison oscillators from beginning in step and piling up into one
    // peak. A single oscillator starts at 0.
    const float phase = static_cast<float>(Wrap01(0.37 * u + 0.11 * (p.seed % 7)));
    osc.emplace_back(p.wave, hz * detune.back(), rate, unison > 1 ? phase : 0.0f);
    osc.back().pulseWidth = p.pulseWidth;
  }
  Oscillator sub(Wave::Sine, hz * 0.5f, rate);
  Oscillator mod(Wave::Sine, hz * p.fmRatio, rate);
  Noise noise(p.seed * 2654435761u + 12345u);
  StateVariableFilter lp(StateVariableFilter::Mode::LowPass, p.cutoff, p.resonance, rate);
  StateVariableFilter hp(StateVariableFilter::Mode::HighPass, p.highPass, 0.707f, rate);

  const bool bends = p.pitchDrop != 0.0f || p.vibratoDepth != 0.0f;
  // Four oscillators get 0.5 apiece, which holds their combined power near that of one.
  const float oscGain = 1.0f / std::sqrt(static_cast<float>(unison));
  const float amp = velocity * p.gain;
  const double kFm = std::exp(-1.0 / (std::max(p.fmDecay, 1e-4f) * rate));
  // An index of 3 radians is about 0.48 cycles. The clamp at 50 means at most about 8 cycles,
  // inside the offset of 64 that Oscillator::Add relies on.
  double fmDepth = std::clamp(p.fmIndex, -50.0f, 50.0f) / kTwoPi;  // in cycles of phase
  // Pitch and cutoff move at a control rate of one update per block.
  constexpr std::size_t kBlock = 16;
  float block[kBlock];
  float pm[kBlock];
  for (std::size_t b0 = 0; b0 < out.size(); b0 += kBlock) {
    const std::size_t m = std::min(kBlock, out.size() - b0);
    const float t = static_cast<float>(b0) / static_cast<float>(rate);
    if (bends) {
      // A drop of 12 starts an octave up and is about 4.4 semitones up after pitchDropTime.
      float semis = p.pitchDrop * std::exp(-t / std::max(p.pitchDropTime, 1e-4f));
      if (p.vibratoDepth != 0.0f && t > p.vibratoDelay) {
        const float fadeIn = std::min(1.0f, (t - p.vibratoDelay) / 0.25f);
        semis += p.vibratoDepth * fadeIn * static_cast<float>(std::sin(kTwoPi * p.vibratoRate * t));
      }
      const float f = hz * std::exp2(semis / 12.0f);
      // The detune factors are applied again here, or a bend would pull the unison oscillators
      // onto one pitch.
      for (std::size_t u = 0; u < osc.size(); ++u) osc[u].SetFrequency(f * detune[u]);
      sub.SetFrequency(f * 0.5f);
      mod.SetFrequency(f * p.fmRatio);
    }
    // This block of `out` still holds the bare envelope, because the sound is multiplied in at the
    // end of the pass.
    if (p.cutoff > 0.0f) lp.SetCutoff(p.cutoff + p.cutoffEnv * out[b0]);
    const float* phaseMod = nullptr;
    if (p.fmRatio > 0.0f && std::abs(fmDepth) > 1e-4) {
      // Add accumulates, so the scratch buffers are cleared for each block.
      std::fill(pm, pm + m, 0.0f);
      mod.Add(pm, m, 1.0f);
      for (std::size_t j = 0; j < m; ++j) {
        pm[j] *= static_cast<float>(fmDepth);
        fmDepth *= kFm;
      }
      phaseMod = pm;
    }
    std::fill(block, block + m, 0.0f);
    for (auto& o : osc) o.Add(block, m, oscGain, phaseMod);
    if (p.subMix != 0.0f) sub.Add(block, m, p.subMix);
    if (p.noiseMix != 0.0f)
      for (std::size_t j = 0; j < m; ++j) block[j] += p.noiseMix * noise.Next();
    if (p.cutoff > 0.0f)
      for (std::size_t j = 0; j < m; ++j) block[j] = lp.Process(block[j]);
    if (p.highPass > 0.0f)
      for (std::size_t j = 0; j < m; ++j) block[j] = hp.Process(block[j]);
    // The envelope comes after the filters, so their ringing fades with the note.
    for (std::size_t j = 0; j < m; ++j) out[b0 + j] *= block[j] * amp;
  }
  return out;
}

void MixInto(Buffer& dst, const Buffer& src, std::size_t offset, float gain, bool wrap) {
  if (src.empty()) return;
  if (!wrap) {
    // Growing fills any gap between the old end and `offset` with silence.
    if (dst.size() < offset + src.size()) dst.resize(offset + src.size(), 0.0f);
    for (std::size_t i = 0; i < src.size(); ++i) dst[offset + i] += src[i] * gain;
    return;
  }
  if (dst.empty()) return;
  // With 100 frames in dst, an offset of 90 and 30 in src, 10 frames land at 90 to 99 and 20 at 0
  // to 19. A longer src goes round several times.
  std::size_t j = offset % dst.size();
  std::size_t i = 0;
  while (i < src.size()) {  // in runs up to the end of dst
    const std::size_t run = std::min(src.size() - i, dst.size() - j);
    float* d = dst.data() + j;
    const float* s = src.data() + i;
    for (std::size_t k = 0; k < run; ++k) d[k] += s[k] * gain;
    i += run;
    j = 0;
  }
}

void Gain(Buffer& b, float g) {
  for (float& x : b) x *= g;
}

float Peak(const Buffer& b) {
  float p = 0.0f;
  for (float x : b) p = std::max(p, std::abs(x));
  return p;
}

float Rms(const Buffer& b) {
  if (b.empty()) return 0.0f;
  // Summed in double, so small squares are not lost against a large total in long buffers.
  double sum = 0.0;
  for (float x : b) sum += static_cast<double>(x) * x;
  return static_cast<float>(std::sqrt(sum / static_cast<double>(b.size())));
}

void Normalise(Buffer& b, float peak) {
  const float p = Peak(b);
  // Silence would divide by zero, and an infinite peak would scale finite samples to 0, so both
  // leave the buffer as it is.
  if (p > 0.0f && std::isfinite(p)) Gain(b, peak / p);
}

namespace {
// Rational tanh (Pade): smooth, odd, monotonic, exactly +-1 from |x| = 3.
float FastTanh(float x) {
  // The formula itself gives 1 at x = 3, so the limit joins without a step.
  if (x >= 3.0f) return 1.0f;
  if (x <= -3.0f) return -1.0f;
  const float x2 = x * x;
  return x * (27.0f + x2) / (27.0f + 9.0f * x2);
}
}  // namespace

void SoftClip(Buffer& b, float drive) {
  if (!(drive > 0.0f)) return;
  // Brings a full-scale sample back to 1. With drive 1.5, an input of 0.5 comes out near 0.69, so
  // quiet parts gain the most.
  const float norm = 1.0f / FastTanh(drive);
  for (float& x : b) x = std::clamp(FastTanh(drive * x) * norm, -1.0f, 1.0f);
}

void FadeIn(Buffer& b, std::size_t frames) {
  // Limits the fade to the buffer. With 0 frames the loop does not run, so nothing is divided by
  // zero.
  frames = std::min(frames, b.size());
  for (std::size_t i = 0; i < frames; ++i) {
    const double s = std::sin(0.5 * std::numbers::pi * static_cast<double>(i) / static_cast<double>(frames));
    b[i] *= static_cast<float>(s * s);
  }
}

void FadeOut(Buffer& b, std::size_t frames) {
  frames = std::min(frames, b.size());
  const std::size_t start = b.size() - frames;
  for (std::size_t i = 0; i < frames; ++i) {
    // Counting from i + 1 puts the zero of the curve on the last sample.
    const double s = std::cos(0.5 * std::numbers::pi * static_cast<double>(i + 1) / static_cast<double>(frames));
    b[start + i] *= static_cast<float>(s * s);
  }
}

void LoopEcho(Buffer& b, std::size_t delay, float feedback, float mix, float damping) {
  const std::size_t n = b.size();
  if (n == 0 || delay == 0 || delay >= n) return;
  // Feedback below 1 makes the repeats die away instead of building up.
  feedback = std::clamp(feedback, 0.0f, 0.95f);
  damping = std::clamp(damping, 0.0f, 0.99f);
  Buffer echo(n, 0.0f);
  float lp = 0.0f;
  // The second pass reads the first pass's tail across the seam.
  for (int pass = 0; pass < 2; ++pass) {
    for (std::size_t i = 0; i < n; ++i) {
      // Reads `delay` frames back around the loop: with n 100 and delay 30, frame 10 reads frame
      // 80.
      const std::size_t j = i >= delay ? i - delay : i + n - delay;
      // A one-pole low pass in the feedback path, so successive repeats get duller. Damping 0
      // passes them unchanged.
      lp += (1.0f - damping) * (echo[j] - lp);
      echo[i] = b[j] + feedback * lp;
    }
  }
  // The echo is added after both passes, since they need b dry.
  for (std::size_t i = 0; i < n; ++i) b[i] += mix * echo[i];
}

void Echo(Buffer& b, std::size_t delay, float feedback, float mix, float damping) {
  if (b.empty() || delay == 0) return;
  feedback = std::clamp(feedback, 0.0f, 0.95f);
  damping = std::clamp(damping, 0.0f, 0.99f);
  // Repeats until they are 60 dB down.
  const int repeats = feedback > 0.0f ? static_cast<int>(std::ceil(std::log(1e-3f) / std::log(feedback))) : 1;
  // Feedback 0.5 needs 10 repeats, so the buffer grows by 10 delays. The cap of 64 bounds the
  // growth when feedback is high.
  const std::size_t n = b.size() + delay * static_cast<std::size_t>(std::clamp(repeats, 1, 64));
  b.resize(n, 0.0f);
  Buffer echo(n, 0.0f);
  float lp = 0.0f;
  // The first echo arrives after one delay; the frames before it stay dry.
  for (std::size_t i = delay; i < n; ++i) {
    lp += (1.0f - damping) * (echo[i - delay] - lp);
    echo[i] = b[i - delay] + feedback * lp;
  }
  for (std::size_t i = 0; i < n; ++i) b[i] += mix * echo[i];
}

}  // namespace skyramp::synth
