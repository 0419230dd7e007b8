/*
 * Builds each sound effect from notes, chimes and filtered noise, mixed into one buffer and
 * brought to a set peak. Most recipes layer their parts with MixInto, some add Echo and Saturate,
 * and they end in Finish; EngineLoop has an ending of its own because it must loop. EffectRecipes
 * pairs the recipes with fixed lengths, and RenderFitted makes a rendered buffer match its length
 * exactly. The noise generators made here have fixed seeds, so a repeated call draws the same
 * values.
 */
#include "content/sounds/SoundEffects.hpp"

#include <algorithm>
#include <cmath>
#include <iterator>
#include <numbers>

#include "platform/audio/Sequencer.hpp"

namespace skyramp::sounds {

using namespace synth;

namespace {

constexpr float kTwoPi = 2.0f * std::numbers::pi_v<float>;

// The modulation decays in 0.4 of the tone's own decay time, so the strike starts bright and rings
// on as a purer sine.
Patch Bell(float ratio, float index, float decay, float gain) {
  Patch p;
  p.wave = Wave::Sine;
  p.fmRatio = ratio;
  p.fmIndex = index;
  p.fmDecay = decay * 0.4f;
  p.env = {0.002f, decay, 0.0f, 0.15f};
  p.gain = gain;
  return p;
}

// A struck bar: a few sine partials, the higher ones dying sooner. Partials
// above 16 kHz are left out, so a chime is bright without fizz.
Buffer Chime(float hz, float decay, float gain) {
  static constexpr float kRatio[] = {1.0f, 2.0f, 2.76f, 5.4f};
  static constexpr float kAmp[] = {1.0f, 0.35f, 0.3f, 0.12f};
  static constexpr float kDecay[] = {1.0f, 0.6f, 0.45f, 0.25f};
  Buffer out;
  for (std::size_t k = 0; k < std::size(kRatio); ++k) {
    // The limit depends on the note: at 2637 Hz the top partial is 14.2 kHz and stays, at 3136 Hz
    // it would be 16.9 kHz and is skipped.
    if (hz * kRatio[k] > 16000.0f) continue;
    Patch p;
    p.wave = Wave::Sine;
    p.env = {0.001f, decay * kDecay[k], 0.0f, 0.05f};
    MixInto(out, RenderNote(p, hz * kRatio[k], p.env.decay, kAmp[k] * gain, kEffectRate), 0);
  }
  return out;
}

Patch NoiseBurst(float lowPass, float highPass, float decay, float gain) {
  Patch p;
  p.wave = Wave::Noise;
  p.cutoff = lowPass;
  p.highPass = highPass;
  p.env = {0.001f, decay, 0.0f, decay * 0.3f};
  p.gain = gain;
  return p;
}

// Saturation that shapes rather than flattens: the drive acts on a full-scale signal.
void Saturate(Buffer& b, float drive) {
  Normalise(b, 1.0f);
  SoftClip(b, drive);
}

// The last touch of every effect: no DC, a clean tail, a set peak.
Buffer Finish(Buffer b, float peak, float fadeOutSeconds = 0.02f) {
  // The order matters: the filter can shift both the tail and the peak, and the fade can lower the
  // peak, so the level is set last.
  OnePoleHighPass dc(20.0f, kEffectRate);
  for (float& x : b) x = dc.Process(x);
  FadeOut(b, Frames(fadeOutSeconds, kEffectRate));
  Normalise(b, peak);
  return b;
}

}  // namespace

Buffer Click() {
  Patch tick;
  tick.wave = Wave::Sine;
  tick.pitchDrop = 7.0f;
  tick.pitchDropTime = 0.004f;
  tick.env = {0.0006f, 0.022f, 0.0f, 0.012f};
  Buffer b = RenderNote(tick, 1750.0f, 0.02f, 1.0f, kEffectRate);
  // The copy keeps the tick's pitch drop, so both layers fall together; only the envelope is
  // replaced.
  Patch body = tick;
  body.env = {0.0008f, 0.018f, 0.0f, 0.01f};
  MixInto(b, RenderNote(body, 620.0f, 0.015f, 0.45f, kEffectRate), 0);
  MixInto(b, RenderNote(NoiseBurst(7000.0f, 2500.0f, 0.006f, 0.25f), 0.0f, 0.004f, 1.0f, kEffectRate), 0);
  OnePoleLowPass soft(6500.0f, kEffectRate);
  for (float& x : b) x = soft.Process(x);
  return Finish(std::move(b), 0.75f, 0.008f);
}

Buffer Click2() {
  const std::size_t n = Frames(0.17, kEffectRate);
  // Held for 0.13 s and released over 0.03 s, the swish is silent by 0.16 s, just inside its 0.17
  // s buffer.
  const Adsr env{0.045f, 0.09f, 0.0f, 0.03f};
  Buffer b(n);
  Noise noise(77);
  StateVariableFilter band(StateVariableFilter::Mode::BandPass, 1500.0f, 1.4f, kEffectRate);
  for (std::size_t i = 0; i < n; ++i) {
    const float t = static_cast<float>(i) / kEffectRate;
    // The cutoff moves once per 16 samples, about 0.36 ms, which is fine enough for a smooth sweep
    // and spares an exp2 per sample. It ends near 1400 * 2^1.8 = 4.9 kHz.
    if (i % 16 == 0) band.SetCutoff(1400.0f * std::exp2(t / 0.17f * 1.8f));  // sweeps up ~2 octaves
    b[i] = band.Process(noise.Next()) * env.Level(t, 0.13f);
  }
  // Starting at 0.03 s with a 0.05 s hold and a 0.15 s release, the bell rings to about 0.23 s.
  // That is past the swish but within the 0.25 s listed for this effect.
  MixInto(b, RenderNote(Bell(2.0f, 0.3f, 0.06f, 0.12f), 2637.0f, 0.05f, 1.0f, kEffectRate), Frames(0.03, kEffectRate));
  return Finish(std::move(b), 0.5f);
}

Buffer Stars() {
  Buffer b = Chime(1318.5f, 1.1f, 1.0f);                               // E6
  MixInto(b, Chime(1975.5f, 1.0f, 0.85f), Frames(0.07, kEffectRate));           // B6
  MixInto(b, Chime(2637.0f, 0.5f, 0.3f), Frames(0.14, kEffectRate));            // E7 sparkle
  MixInto(b, RenderNote(Bell(1.0f, 0.8f, 0.9f, 0.3f), 659.3f, 0.9f, 1.0f, kEffectRate), 0);  // E5 body
  Echo(b, Frames(0.11, kEffectRate), 0.3f, 0.35f, 0.4f);
  return Finish(std::move(b), 0.85f, 0.1f);
}

Buffer LevelComplete1() {
  Sequencer s(150.0f, 0.0f, kEffectRate, false);
  Patch lead;
  lead.wave = Wave::Square;
  lead.pulseWidth = 0.35f;
  lead.unison = 2;
  lead.detuneCents = 6.0f;
  lead.cutoff = 2500.0f;
  lead.cutoffEnv = 2500.0f;
  lead.env = {0.004f, 0.15f, 0.55f, 0.15f};
  lead.gain = 0.8f;
  // At 150 bpm a quarter-beat step is 0.1 s. E6 is the ninth step, so it starts on beat 2, where
  // the chord, the bass C3, the second kick and the noise burst also land. Moving one of them
  // means moving the rest.
  s.Line(lead, "G4 C5 E5 G5 C6 . G5 C6 E6 - - - - - - -", 0.25f, 0.0f);
  Patch chord;
  chord.wave = Wave::Saw;
  chord.unison = 3;
  chord.detuneCents = 12.0f;
  chord.cutoff = 900.0f;
  chord.cutoffEnv = 1800.0f;
  chord.env = {0.01f, 0.5f, 0.5f, 0.5f};
  chord.gain = 0.6f;
  s.Chord(chord, 2.0f, 2.0f, {60, 64, 67, 72});
  Patch bass;
  bass.wave = Wave::Triangle;
  bass.subMix = 0.5f;
  bass.env = {0.005f, 0.4f, 0.6f, 0.4f};
  s.Line(bass, "G2 - - - - - - - C3 - - - - - - -", 0.25f, 0.0f, 0.7f);
  Patch kick;
  kick.wave = Wave::Sine;
  kick.pitchDrop = 24.0f;
  kick.pitchDropTime = 0.03f;
  kick.env = {0.001f, 0.3f, 0.0f, 0.05f};
  s.Hits(kick, "x.......x", 0.25f, 0.0f, 50.0f, 0.8f);
  s.Hits(NoiseBurst(9000.0f, 4000.0f, 0.9f, 0.25f), "x", 1.0f, 2.0f, 0.0f);
  Buffer b = s.Take();
  // FrameAt turns beat 2 into a frame position, 0.8 s in, so the chime follows the tempo if that
  // is changed.
  MixInto(b, Chime(2637.0f, 1.2f, 0.35f), s.FrameAt(2.0f));  // E7 shine on the held note
  Echo(b, Frames(0.15, kEffectRate), 0.25f, 0.25f);
  Saturate(b, 1.2f);
  return Finish(std::move(b), 0.85f, 0.3f);
}

Buffer LevelComplete2() {
  Sequencer s(120.0f, 0.0f, kEffectRate, false);
  Patch brass;
  brass.wave = Wave::Saw;
  brass.unison = 3;
  brass.detuneCents = 10.0f;
  brass.cutoff = 700.0f;
  brass.cutoffEnv = 2600.0f;
  brass.resonance = 0.9f;
  brass.env = {0.025f, 0.25f, 0.7f, 0.3f};
  brass.vibratoDepth = 0.1f;
  brass.vibratoDelay = 0.35f;
  // Triplet pick-up, then F major up to a held top F.
  const float t = 1.0f / 3.0f;
  // Three steps of a third of a beat fill beat 0 exactly, so the F5 of the next line enters on
  // beat 1, 0.5 s in.
  s.Line(brass, "C5 C5 C5", t, 0.0f, 0.8f, 0, 0.75f);
  s.Line(brass, "F5 - A5 C6 - - - - -", 0.5f, 1.0f, 0.9f);
  s.Chord(brass, 3.0f, 2.0f, {65, 69, 72, 77}, 0.8f);
  Patch bass;
  bass.wave = Wave::Saw;
  bass.cutoff = 400.0f;
  bass.cutoffEnv = 500.0f;
  bass.subMix = 0.6f;
  bass.env = {0.01f, 0.3f, 0.7f, 0.3f};
  s.Line(bass, "C3 - F2 - - - - - -", 0.5f, 1.0f, 0.7f);
  Patch timpani;
  timpani.wave = Wave::Sine;
  timpani.pitchDrop = 5.0f;
  timpani.pitchDropTime = 0.05f;
  timpani.env = {0.002f, 0.7f, 0.0f, 0.2f};
  s.Hits(timpani, "x.x.xX", t, 0.0f, 87.3f, 0.6f);
  // The burst shares beat 3 with the chord, 1.5 s in; the melody's C6 has been sounding since beat
  // 2.5.
  s.Hits(NoiseBurst(8000.0f, 3000.0f, 1.1f, 0.2f), "x", 1.0f, 3.0f, 0.0f);
  Buffer b = s.Take();
  Echo(b, Frames(0.18, kEffectRate), 0.25f, 0.2f);
  Saturate(b, 1.3f);
  return Finish(std::move(b), 0.85f, 0.35f);
}

Buffer NitroWhoosh() {
  // Held for as long as the button is (a full gauge lasts ~6 s), so: the
  // whoosh of the first push, a steady jet roar, and a fade at the end before
  // the loop comes round to a fresh whoosh.
  const float len = 6.2f;
  const float whooshEnd = 0.4f, fadeFrom = 5.6f;
  // This length must agree with the 6.2 s in EffectRecipes: a longer buffer would be cut, and a
  // shorter one padded with silence that is heard each time the loop comes round.
  const std::size_t n = Frames(len, kEffectRate);
  Buffer b(n);
  Noise noise(4242), crackle(777);
  StateVariableFilter band(StateVariableFilter::Mode::BandPass, 400.0f, 1.1f, kEffectRate);
  StateVariableFilter roar(StateVariableFilter::Mode::BandPass, 900.0f, 0.8f, kEffectRate);
  StateVariableFilter rumbleLp(StateVariableFilter::Mode::LowPass, 160.0f, 0.8f, kEffectRate);
  StateVariableFilter crackleHp(StateVariableFilter::Mode::HighPass, 3000.0f, 0.7f, kEffectRate);
  Oscillator rumble(Wave::Saw, 65.0f, kEffectRate);
  float pop = 0.0f;
  for (std::size_t i = 0; i < n; ++i) {
    const float t = static_cast<float>(i) / kEffectRate;
    if (i % 16 == 0) {
      // The push: 400 Hz up to 3.6 kHz, then down to the roar's 1.1 kHz.
      const float up = std::min(t / 0.3f, 1.0f);
      const float down = std::clamp((t - 0.3f) / 0.5f, 0.0f, 1.0f);
      band.SetCutoff(400.0f * std::exp2(3.2f * up - 1.7f * down));
      // The roar breathes a little, as a flame does.
      const float wobble = 0.5f * std::sin(kTwoPi * 0.7f * t) + 0.3f * std::sin(kTwoPi * 1.9f * t + 1.0f);
      roar.SetCutoff(1000.0f * std::exp2(0.25f * wobble));
    }
    const float attack = std::min(t / 0.08f, 1.0f);
    // Squaring the attack softens the first 0.08 s. After 0.25 s the level falls by a factor of e
    // each quarter second, to about 0.37 at 0.5 s.
    const float whoosh = attack * attack * std::exp(-std::max(t - 0.25f, 0.0f) * 4.0f);
    // The roar rises from 0.15 s to 0.4 s, when the whoosh is still at about 0.55, so the two
    // overlap without a gap. The cubic in steady rounds both ends of this ramp.
    const float hold = std::clamp((t - 0.15f) / (whooshEnd - 0.15f), 0.0f, 1.0f);
    // The fade runs over the last 0.6 s and is squared below: at 5.9 s it is 0.5, which leaves a
    // quarter of the roar.
    const float fade = t < fadeFrom ? 1.0f : std::max(0.0f, 1.0f - (t - fadeFrom) / (len - fadeFrom));
    const float steady = 0.5f * hold * hold * (3.0f - 2.0f * hold) * fade * fade;
    // Sparse crackle of the flame.
    if (crackle.Next() > 0.9985f) pop = 1.0f;
    // A pop dies to about a third in 142 samples, or 3 ms. A new one sets the level back to 1
    // instead of adding to it, so close pops cannot pile up.
    pop *= 0.993f;
    const float air = band.Process(noise.Next());
    // The roar takes its own draw from the noise, so it does not simply follow the whoosh sample
    // by sample.
    const float jet = roar.Process(noise.Next());
    const float low = rumbleLp.Process(rumble.Next());
    const float spark = crackleHp.Process(crackle.Next()) * pop;
    b[i] = 1.4f * whoosh * air + steady * (1.2f * jet + 0.2f * low + 0.25f * spark) + 0.2f * whoosh * low;
  }
  Saturate(b, 1.4f);
  return Finish(std::move(b), 0.8f, 0.05f);
}

Buffer EngineLoop() {
  // One second holding exactly 40 firing cycles and 20 of the uneven beat
  // between cylinders, so every part repeats seamlessly.
  constexpr float kFiring = 40.0f;
  // The buffer must be exactly one second: it matches the listed length, so RenderFitted neither
  // cuts nor pads it, and the sines below complete whole cycles.
  const std::size_t n = static_cast<std::size_t>(kEffectRate);
  Buffer pulses(n), air(n);
  Noise noise(99);
  for (std::size_t i = 0; i < n; ++i) {
    const float t = static_cast<float>(i) / kEffectRate;
    const float cycle = kFiring * t;
    const float phase = cycle - std::floor(cycle);
    // The sine spans two firings, raising the first by up to 30% and lowering the second by as
    // much. That gives the 20 Hz beat.
    const float uneven = 1.0f + 0.3f * std::sin(kTwoPi * (kFiring / 2.0f) * t);
    // The decay averages (1 - e^-7) / 7, about 0.143 over a cycle, so 0.14 takes out nearly all of
    // the offset. Changing the 7 calls for a new constant.
    const float pulse = std::exp(-phase * 7.0f) - 0.14f;  // a sharp push, then decay; mean ~0
    pulses[i] = uneven * pulse + 0.25f * std::sin(kTwoPi * 2.0f * kFiring * t + 0.7f);
    // The hiss puffs with each firing, from full level down to about 0.4 before the next.
    air[i] = noise.Next() * (0.4f + 0.6f * std::exp(-phase * 5.0f));
  }
  StateVariableFilter body(StateVariableFilter::Mode::LowPass, 520.0f, 1.6f, kEffectRate);
  // Filtering goes through ProcessLoop because a filter started from rest would leave the
  // beginning unlike the end, and the seam would click once a second.
  ProcessLoop(pulses, body);
  StateVariableFilter hiss(StateVariableFilter::Mode::LowPass, 1400.0f, 0.7f, kEffectRate);
  ProcessLoop(air, hiss);
  OnePoleHighPass dc(25.0f, kEffectRate);
  Buffer b(n);
  for (std::size_t i = 0; i < n; ++i) b[i] = pulses[i] + 0.12f * air[i];
  ProcessLoop(b, dc);
  Saturate(b, 1.3f);
  double mean = 0.0;  // saturating the lopsided pulses leaves some DC
  for (float x : b) mean += x;
  mean /= static_cast<double>(b.size());
  // Taking off a constant leaves the seam as it was. It comes before Normalise so that the peak is
  // measured on the centred wave.
  for (float& x : b) x -= static_cast<float>(mean);
  // Finish is not used here: its fade-out would make a dip in every turn of the loop, and its
  // filter runs straight through from rest.
  Normalise(b, 0.75f);
  return b;
}

Buffer Crash() {
  Patch thump;
  thump.wave = Wave::Sine;
  thump.pitchDrop = 12.0f;
  thump.pitchDropTime = 0.04f;
  thump.env = {0.001f, 0.3f, 0.0f, 0.05f};
  Buffer b = RenderNote(thump, 70.0f, 0.3f, 1.0f, kEffectRate);
  Patch body = NoiseBurst(1800.0f, 80.0f, 0.5f, 0.9f);
  body.cutoffEnv = 3500.0f;
  MixInto(b, RenderNote(body, 0.0f, 0.5f, 1.0f, kEffectRate), 0);
  // Bent metal: inharmonic partials dying at different rates.
  const float partials[][2] = {{523.0f, 0.7f}, {1187.0f, 0.5f}, {1763.0f, 0.4f}, {2960.0f, 0.3f}};
  // The longest partial, 0.7 s plus the bell's 0.15 s release and the 5 ms delay, ends near 0.86
  // s, inside the 0.9 s listed.
  for (const auto& [hz, decay] : partials)
    MixInto(b, RenderNote(Bell(1.41f, 2.0f, decay, 0.18f), hz, decay, 1.0f, kEffectRate), Frames(0.005, kEffectRate));
  // Debris: a few late ticks.
  Noise when(123);
  for (int k = 0; k < 6; ++k) {
    // With noise between -1 and 1 the ticks fall between 0.12 s and 0.62 s. The fixed seed puts
    // them at the same places in every crash.
    const float at = 0.12f + 0.5f * (0.5f + 0.5f * when.Next());
    MixInto(b, RenderNote(NoiseBurst(9000.0f, 2500.0f, 0.02f, 0.25f), 0.0f, 0.02f, 1.0f, kEffectRate),
            Frames(at, kEffectRate));
  }
  Saturate(b, 2.0f);
  return Finish(std::move(b), 0.9f, 0.2f);
}

Buffer Gift() {
  Sequencer s(160.0f, 0.0f, kEffectRate, false);
  const Patch sparkle = Bell(2.0f, 1.0f, 0.35f, 0.8f);
  s.Line(sparkle, "C6 E6 G6 C7", 0.15f, 0.0f, 1.0f, 0, 0.6f);
  Buffer b = s.Take();
  // The fourth note, C7, starts at 3 * 0.15 = 0.45 beats, so this chime doubles it, and the G7
  // comes one step later as if the run went on.
  MixInto(b, Chime(2637.0f, 0.6f, 0.35f), s.FrameAt(0.45f));  // E7
  MixInto(b, Chime(3136.0f, 0.6f, 0.3f), s.FrameAt(0.6f));    // G7
  Echo(b, Frames(0.09, kEffectRate), 0.3f, 0.3f);
  return Finish(std::move(b), 0.85f, 0.15f);
}

// The list is static because the sound bank keeps pointers to its entries. A recipe made longer
// needs its seconds raised too, or its tail is cut.
const std::vector<EffectRecipe>& EffectRecipes() {
  static const std::vector<EffectRecipe> list = {
      {"Click", 0.05, &Click},
      {"Click2", 0.25, &Click2},
      {"Stars", 1.85, &Stars},
      {"LevelComplete1", 2.9, &LevelComplete1},
      {"LevelComplete2", 3.85, &LevelComplete2},
      {"Nitro", 6.2, &NitroWhoosh},
      {"Engine", 1.0, &EngineLoop},
      {"Crash", 0.9, &Crash},
      {"Gift", 1.45, &Gift},
  };
  return list;
}

Buffer RenderFitted(const EffectRecipe& recipe) {
  Buffer b = recipe.render();
  // The clip is declared with this frame count before anything is rendered, so the result must
  // have exactly this size.
  const std::size_t n = recipe.frames();
  if (b.size() > n) {
    // Only silence should be cut; a fade keeps even a wrong length click-free.
    b.resize(n);
    // The min keeps the fade within a buffer shorter than 10 ms.
    FadeOut(b, std::min<std::size_t>(n, Frames(0.01, kEffectRate)));
  }
  b.resize(n, 0.0f);
  return b;
}

}  // namespace skyramp::sounds
