// The synth's building blocks: envelope shape, oscillator pitch and range,
// filters, buffer tools, and loops whose end joins their start.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>

#include "platform/audio/Sequencer.hpp"
#include "platform/audio/Synth.hpp"

using namespace skyramp::synth;

namespace {

// False as soon as one sample is NaN or infinite, true for an empty buffer.
bool AllFinite(const Buffer& b) {
  return std::all_of(b.begin(), b.end(), [](float x) { return std::isfinite(x); });
}

// Rising zero crossings per second: the frequency of a clean tone.
double MeasuredHz(const Buffer& b, int rate) {
  // Counts steps from below zero to zero or above. A tone that starts at zero does not count its
  // first rise, so the result can be about one cycle low over the buffer.
  int crossings = 0;
  for (std::size_t i = 1; i < b.size(); ++i)
    if (b[i - 1] < 0.0f && b[i] >= 0.0f) ++crossings;
  return crossings * static_cast<double>(rate) / static_cast<double>(b.size());
}

// A sine from the synth's own oscillator, at full scale, for the filter and loop tests.
Buffer Sine(float hz, std::size_t n, int rate) {
  Oscillator o(Wave::Sine, hz, rate);
  Buffer b(n);
  for (float& x : b) x = o.Next();
  return b;
}

}  // namespace

TEST(Adsr, RisesToOneDecaysToSustainAndReleasesToZero) {
  struct Case {
    Adsr env;
    // Seconds until the note is let go and the release begins.
    float held;
  };
  const Case cases[] = {
      {{0.01f, 0.1f, 0.6f, 0.2f}, 0.5f},   // full shape
      {{0.0f, 0.05f, 0.0f, 0.05f}, 0.2f},  // percussive: no attack, no sustain
      {{0.2f, 0.1f, 0.8f, 0.3f}, 0.05f},   // released during the attack
      {{0.01f, 0.1f, 1.0f, 0.0f}, 0.3f},   // organ: no decay, no release
  };
  for (const auto& c : cases) {
    const Adsr& e = c.env;
    SCOPED_TRACE(testing::Message() << "a=" << e.attack << " d=" << e.decay << " s=" << e.sustain
                                    << " r=" << e.release << " held=" << c.held);
    // Without an attack the envelope is at full level from the very first instant.
    EXPECT_EQ(e.Level(0.0f, c.held), e.attack > 0.0f ? 0.0f : 1.0f);
    // The peak and the sustain are reached only if the note outlasts the attack. In the third case
    // it is let go after 0.05 s of a 0.2 s attack, so the level just before that is 0.05 / 0.2 =
    // 0.25.
    if (c.held > e.attack) {
      EXPECT_NEAR(e.Level(e.attack, c.held), 1.0f, 1e-4f) << "the attack peaks at 1";
      EXPECT_NEAR(e.Level(e.attack + e.decay, c.held), e.sustain, 0.01f) << "the decay reaches the sustain";
    } else {
      EXPECT_NEAR(e.Level(c.held - 1e-5f, c.held), c.held / e.attack, 1e-3f);
    }
    EXPECT_EQ(e.Level(c.held + e.release + 1e-4f, c.held), 0.0f) << "silent after the release";
    EXPECT_EQ(e.Level(-0.1f, c.held), 0.0f);
    // Monotonic: up through the attack, never up again after it.
    float prev = 0.0f;
    // Walks the curve in steps of 0.1 ms, a little past its end.
    for (float t = 0.0f; t < e.Length(c.held) + 0.01f; t += 1e-4f) {
      const float v = e.Level(t, c.held);
      ASSERT_GE(v, 0.0f);
      ASSERT_LE(v, 1.0f);
      if (t < e.attack && t < c.held) {
        ASSERT_GE(v, prev - 1e-6f) << "t=" << t;
      } else if (t > e.attack + 1e-4f) {
        // The margin of one step after the attack skips the point whose predecessor may still lie
        // on the rise.
        ASSERT_LE(v, prev + 1e-6f) << "t=" << t;
      }
      prev = v;
    }
    // No step where the release begins (a step would click).
    if (e.release > 0.0f) {
      // Compares the level just before and just after the key is let go. An envelope without a
      // release is left out, as it drops to zero at once.
      EXPECT_NEAR(e.Level(c.held + 1e-4f, c.held), e.Level(c.held - 1e-4f, c.held), 0.01f);
    }
  }
}

TEST(Adsr, TheRenderedEnvelopeFollowsTheCurveSampleBySample) {
  const Adsr env{0.02f, 0.15f, 0.5f, 0.25f};
  // Let go inside the 0.02 s attack, then twice after attack and decay, which end at 0.17 s, so
  // the rendered form is compared for an early release as well as for a full one.
  for (float held : {0.01f, 0.3f, 1.0f}) {
    const Buffer b = RenderEnvelope(env, held, 44100);
    EXPECT_EQ(b.size(), Frames(env.Length(held), 44100));
    float worst = 0.0f;
    for (std::size_t i = 0; i < b.size(); ++i)
      worst = std::max(worst, std::abs(b[i] - env.Level(static_cast<float>(i) / 44100.0f, held)));
    EXPECT_LT(worst, 2e-3f) << "held " << held;
  }
}

TEST(Oscillator, EveryWaveStaysInRangeAndKeepsItsPitch) {
  const Wave waves[] = {Wave::Sine, Wave::Square, Wave::Saw, Wave::Triangle};
  for (Wave w : waves) {
    // Three octaves lie between neighbouring pitches: from 802 samples a cycle down to about 12.5,
    // where rounded-off edges take up much of the wave.
    for (float hz : {55.0f, 440.0f, 3520.0f}) {
      Oscillator o(w, hz, 44100);
      Buffer b(44100);
      for (float& x : b) x = o.Next();
      EXPECT_TRUE(AllFinite(b));
      // The slack above 1 leaves room for a small overshoot at corrected edges.
      EXPECT_LE(Peak(b), 1.05f) << "wave " << static_cast<int>(w) << " at " << hz;
      EXPECT_GT(Peak(b), 0.8f);
      // Over exactly one second the crossings are the frequency itself, and the extra 1 Hz covers
      // the cycle that may be cut at the ends of the buffer.
      EXPECT_NEAR(MeasuredHz(b, 44100), hz, hz * 0.01 + 1.0) << "wave " << static_cast<int>(w);
    }
  }
}

TEST(Oscillator, TheBlockFormMatchesTheSampleForm) {
  for (Wave w : {Wave::Sine, Wave::Square, Wave::Saw, Wave::Triangle}) {
    Oscillator a(w, 330.0f, 22050), b(w, 330.0f, 22050);
    Buffer one(1000), block(1000, 0.0f);
    for (float& x : one) x = a.Next();
    // Add mixes into what is there, so the block starts at zero. Ten calls of 100 samples check
    // that the phase carries on from one call to the next; a restart would show at sample 100.
    for (std::size_t i = 0; i < block.size(); i += 100) b.Add(block.data() + i, 100, 1.0f);
    for (std::size_t i = 0; i < one.size(); ++i) ASSERT_NEAR(one[i], block[i], 1e-5f) << "wave " << static_cast<int>(w);
  }
}

TEST(Oscillator, BandLimitedEdgesFoldLessBackThanANaiveSaw) {
  // A 4987 Hz saw's 9th harmonic (44883 Hz) folds back to 783 Hz at 44.1 kHz:
  // a whistle far below the note. The corrected edges must weaken it a lot.
  constexpr int kRate = 44100;
  // Nine times 4987 minus 44100 is 783 Hz, where the folded harmonic lands.
  constexpr double kHz = 4987.0, kAlias = 9 * kHz - kRate;
  Oscillator saw(Wave::Saw, static_cast<float>(kHz), kRate);
  Buffer blep(kRate), naive(kRate);
  double phase = 0.0;
  for (int i = 0; i < kRate; ++i) {
    blep[static_cast<std::size_t>(i)] = saw.Next();
    // The phase runs from 0 up to 1, so this is a ramp from -1 to 1 with a bare jump at the wrap.
    naive[static_cast<std::size_t>(i)] = static_cast<float>(2.0 * phase - 1.0);
    phase += kHz / kRate;
    phase -= std::floor(phase);
  }
  // A recurrence tuned to one frequency: the last two states give its strength, and 2 / N scales
  // it so that a sine of amplitude 1 reads as 1. Whole numbers of Hz over one second fit whole
  // cycles, so the note does not leak into the probe at 783 Hz.
  auto amplitudeAt = [&](const Buffer& b, double hz) {  // Goertzel over the whole second
    const double w = 2.0 * std::acos(-1.0) * hz / kRate, c = 2.0 * std::cos(w);
    double s1 = 0.0, s2 = 0.0;
    for (float x : b) {
      const double s = x + c * s1 - s2;
      s2 = s1;
      s1 = s;
    }
    return 2.0 * std::sqrt(s1 * s1 + s2 * s2 - c * s1 * s2) / static_cast<double>(b.size());
  };
  // A saw's ninth harmonic has an amplitude of about 2 / (9 pi) = 0.07, so the probe must read
  // more than 0.05. This guards the next check, which would mean little if the probe saw nothing.
  EXPECT_GT(amplitudeAt(naive, kAlias), 0.05) << "the probe sees the naive saw's alias";
  EXPECT_LT(amplitudeAt(blep, kAlias), 0.3 * amplitudeAt(naive, kAlias));
  // The allowance leaves room for the slight loss of treble that smoothing the edges brings; the
  // note's own amplitude is about 0.64.
  EXPECT_NEAR(amplitudeAt(blep, kHz), amplitudeAt(naive, kHz), 0.1) << "the note itself is kept";
}

TEST(Noise, IsDeterministicCenteredAndFull) {
  // The same seed must give the same sequence, so two generators are compared sample by sample.
  Noise a(7), b(7);
  Buffer n(100000);
  double sum = 0.0;
  for (float& x : n) {
    x = a.Next();
    ASSERT_EQ(x, b.Next());
    sum += x;
  }
  // The mean of 100000 such values strays by about 0.002, which leaves the limit well clear of
  // chance.
  EXPECT_NEAR(sum / n.size(), 0.0, 0.01);
  EXPECT_NEAR(Rms(n), 1.0f / std::sqrt(3.0f), 0.01f);  // uniform on [-1, 1]
  EXPECT_LE(Peak(n), 1.0f);
}

TEST(Filters, LowPassesPassLowsAndHighPassesPassHighs) {
  constexpr int kRate = 44100;
  const Buffer low = Sine(100.0f, kRate / 2, kRate), high = Sine(8000.0f, kRate / 2, kRate);
  auto through = [](Buffer b, auto filter) {
    // Buffer and filter are taken by value, so no call sees the state that another one left
    // behind.
    for (float& x : b) x = filter.Process(x);
    b.erase(b.begin(), b.begin() + 2000);  // settled
    return Rms(b);
  };
  // Both tones are full-scale sines with the same level, so this one figure serves as the
  // reference for both.
  const float in = Rms(low);
  using SVF = StateVariableFilter;
  EXPECT_NEAR(through(low, OnePoleLowPass(1000.0f, kRate)), in, 0.02f * in);
  // A one-pole filter falls in proportion to the frequency: 500 / 8000 leaves about 6 % of the
  // tone.
  EXPECT_LT(through(high, OnePoleLowPass(500.0f, kRate)), 0.1f * in);
  EXPECT_LT(through(low, OnePoleHighPass(2000.0f, kRate)), 0.1f * in);
  EXPECT_NEAR(through(high, OnePoleHighPass(200.0f, kRate)), in, 0.02f * in);
  EXPECT_NEAR(through(low, SVF(SVF::Mode::LowPass, 1000.0f, 0.707f, kRate)), in, 0.02f * in);
  // The state variable filter falls with the square, (1000 / 8000) squared or about 1.6 %, hence
  // the tighter limit than for one pole.
  EXPECT_LT(through(high, SVF(SVF::Mode::LowPass, 1000.0f, 0.707f, kRate)), 0.03f * in);
  EXPECT_LT(through(low, SVF(SVF::Mode::HighPass, 2000.0f, 0.707f, kRate)), 0.01f * in);
  EXPECT_LT(through(low, SVF(SVF::Mode::BandPass, 2000.0f, 2.0f, kRate)), 0.05f * in);
}

TEST(Filters, ExtremeCutoffsStayFiniteAndBounded) {
  Noise n(3);
  using SVF = StateVariableFilter;
  // Below zero, zero, almost zero and beyond half the sample rate (11025 Hz): values that patches
  // or sweeps could reach and that would make an unguarded filter blow up.
  for (float cutoff : {-100.0f, 0.0f, 5.0f, 30000.0f, 1e9f}) {
    SVF lp(SVF::Mode::LowPass, cutoff, 20.0f, 22050);
    OnePoleLowPass one(cutoff, 22050);
    Buffer b(20000);
    for (float& x : b) x = lp.Process(one.Process(n.Next()));
    EXPECT_TRUE(AllFinite(b)) << cutoff;
    // With a resonance of 20 the output may rise far above the input, so the limit catches runaway
    // feedback, not loudness.
    EXPECT_LT(Peak(b), 50.0f) << cutoff;
  }
}

TEST(Notes, NamesAndFrequencies) {
  struct Case {
    const char* name;
    int midi;
  };
  // An octave starts at C, and C-1 is 0, so A4 is 12 * 5 + 9 = 69. Small letters are accepted. The
  // rejected names have a wrong letter, no octave or an extra digit, or fall outside 0 to 127: G#9
  // would be 128 and Cb-1 lies below 0.
  const Case cases[] = {{"A4", 69}, {"C4", 60}, {"C#4", 61}, {"Db4", 61}, {"Bb3", 58}, {"B3", 59},
                        {"C-1", 0},  {"G9", 127}, {"c5", 72},  {"H4", -1},  {"C", -1},   {"C44", -1},
                        {"", -1},    {"Cb-1", -1}, {"G#9", -1}, {"E#", -1}};
  for (const auto& c : cases) EXPECT_EQ(ParseNote(c.name), c.midi) << c.name;
  EXPECT_FLOAT_EQ(NoteFrequency(69.0f), 440.0f);
  // Nine semitones below A4: 440 * 2^(-9/12).
  EXPECT_NEAR(NoteFrequency(60.0f), 261.626f, 0.01f);
  EXPECT_FLOAT_EQ(NoteFrequency(81.0f), 880.0f);
}

TEST(Chords, SymbolsAndCloseVoicing) {
  // The number is the octave of the root, and the other notes are stacked above it even where they
  // pass into the next octave, as C4 (60) does over A3 (57).
  EXPECT_EQ(ChordNotes("C", 4), (std::vector<int>{60, 64, 67}));
  EXPECT_EQ(ChordNotes("Am7", 3), (std::vector<int>{57, 60, 64, 67}));
  EXPECT_EQ(ChordNotes("Bbmaj7", 3), (std::vector<int>{58, 62, 65, 69}));
  EXPECT_EQ(ChordNotes("F#dim", 3), (std::vector<int>{54, 57, 60}));
  // An unknown suffix gives no notes at all, not the plain triad of the root.
  EXPECT_TRUE(ChordNotes("Cwhat", 4).empty());
  EXPECT_TRUE(ChordNotes("", 4).empty());
  for (const char* sym : {"C", "G", "Am", "F", "Em7", "Bbmaj7"}) {
    // The chord is built far below and then moved into the octave around 64, from 58 up to but not
    // including 70. Checking the first and last note relies on the voicing being in ascending
    // order.
    const auto v = VoiceNear(ChordNotes(sym, 2), 64);
    ASSERT_FALSE(v.empty());
    EXPECT_GE(v.front(), 58) << sym;
    EXPECT_LT(v.back(), 70) << sym;
  }
}

TEST(Buffers, NormaliseSoftClipAndFades) {
  Buffer b = {0.0f, 0.5f, -2.0f, 1.0f};
  // The peak goes by magnitude, here the 2 of the negative sample, so everything is scaled by 0.9
  // / 2 = 0.45.
  Normalise(b, 0.9f);
  EXPECT_FLOAT_EQ(Peak(b), 0.9f);
  Buffer silence(10, 0.0f);
  // The peak of silence is zero, so scaling by target / peak would divide by zero; the buffer has
  // to stay as it is.
  Normalise(silence);
  EXPECT_EQ(Peak(silence), 0.0f);

  // In ascending order, so that a sorted result proves the curve does not fold back, even at 100
  // times full scale.
  Buffer hot = {-10.0f, -1.0f, -0.5f, 0.0f, 0.25f, 0.5f, 1.0f, 3.0f, 100.0f};
  SoftClip(hot, 2.0f);
  EXPECT_LE(Peak(hot), 1.0f);
  EXPECT_TRUE(std::is_sorted(hot.begin(), hot.end())) << "saturation keeps the order of values";
  EXPECT_FLOAT_EQ(hot[6], 1.0f) << "full scale stays full scale";
  EXPECT_EQ(hot[3], 0.0f);

  Buffer ramp(1000, 1.0f);
  FadeIn(ramp, 100);
  FadeOut(ramp, 100);
  EXPECT_EQ(ramp.front(), 0.0f);
  EXPECT_NEAR(ramp.back(), 0.0f, 1e-6f);
  // Lies between the two fades of 100 samples, which must leave the middle untouched.
  EXPECT_EQ(ramp[500], 1.0f);
  EXPECT_TRUE(std::is_sorted(ramp.begin(), ramp.begin() + 100));
}

TEST(Buffers, MixingIntoALoopWrapsAndIntoAOneShotGrows) {
  const Buffer src = {1.0f, 2.0f, 3.0f, 4.0f};
  Buffer loop(6, 0.0f);
  MixInto(loop, src, 4, 0.5f, true);
  // At gain 0.5 the first two samples land on places 4 and 5 as 0.5 and 1.0, and the other two
  // wrap to places 0 and 1 as 1.5 and 2.0.
  EXPECT_EQ(loop, (Buffer{1.5f, 2.0f, 0.0f, 0.0f, 0.5f, 1.0f}));
  Buffer tiny(3, 0.0f);
  MixInto(tiny, src, 1, 1.0f, true);  // longer than the loop: wraps more than once
  // Starting at place 1, the samples fall on 1, 2, 0 and 1 again: the 4 adds to the 1 already
  // there and makes 5.
  EXPECT_EQ(tiny, (Buffer{3.0f, 5.0f, 2.0f}));
  Buffer shot(2, 0.0f);
  MixInto(shot, src, 1);
  // Without wrapping the buffer grows to offset plus source length, 1 + 4 = 5.
  EXPECT_EQ(shot, (Buffer{0.0f, 1.0f, 2.0f, 3.0f, 4.0f}));
}

TEST(RenderNote, EveryPatchFeatureGivesFiniteBoundedSound) {
  Patch base;
  // Each copy switches on a feature of its own, so a failing index points to the part of the
  // renderer behind it.
  std::vector<Patch> patches(8, base);
  patches[0].wave = Wave::Square;
  patches[1].unison = 5, patches[1].detuneCents = 20.0f;
  patches[2].fmRatio = 3.5f, patches[2].fmIndex = 4.0f;
  patches[3].pitchDrop = 36.0f;
  patches[4].vibratoDepth = 1.0f, patches[4].vibratoDelay = 0.0f;
  patches[5].cutoff = 300.0f, patches[5].cutoffEnv = 8000.0f, patches[5].resonance = 4.0f;
  patches[6].wave = Wave::Noise, patches[6].highPass = 5000.0f;
  patches[7].subMix = 1.0f, patches[7].noiseMix = 0.5f;
  for (std::size_t i = 0; i < patches.size(); ++i) {
    const Buffer b = RenderNote(patches[i], 440.0f, 0.3f, 1.0f, 22050);
    // The hold of 0.3 s plus the release. The base release fits all of them because no patch
    // changes its envelope.
    EXPECT_EQ(b.size(), Frames(0.3 + base.env.release, 22050)) << "patch " << i;
    EXPECT_TRUE(AllFinite(b)) << "patch " << i;
    EXPECT_LE(Peak(b), 2.5f) << "patch " << i;
    EXPECT_GT(Rms(b), 0.01f) << "patch " << i;
    EXPECT_NEAR(b.back(), 0.0f, 1e-3f) << "patch " << i << " ends silent";
  }
  // A frequency that is not a number and a negative hold must not put NaN into the mix. An empty
  // result passes as well.
  EXPECT_TRUE(AllFinite(RenderNote(base, std::nanf(""), -1.0f, 1.0f, 22050)));
}

TEST(Loops, FiltersAndEchoesJoinTheEndOfALoopToItsStart) {
  // A tone with whole cycles in the loop, through a low pass and an echo: the
  // step at the seam must be as small as the steps inside the loop.
  constexpr int kRate = 22050;
  const std::size_t n = 22050;
  // One cycle is 22050 / 441 = 50 samples, so the untreated tone already joins up and a step at
  // the seam can come only from the processing.
  Buffer tone = Sine(441.0f, n, kRate);  // 441 whole cycles
  auto seamStep = [&](const Buffer& b) { return std::abs(b.front() - b.back()); };
  auto largestStep = [](const Buffer& b) {
    float m = 0.0f;
    for (std::size_t i = 1; i < b.size(); ++i) m = std::max(m, std::abs(b[i] - b[i - 1]));
    return m;
  };
  Buffer naive = tone, looped = tone;
  // Two equal filters, as each one keeps its own state and the first run would otherwise colour
  // the second.
  OnePoleLowPass a(300.0f, kRate), b(300.0f, kRate);
  for (float& x : naive) x = a.Process(x);
  // Works in place and must leave the filter's state at the loop's start matching its end, unlike
  // the plain pass above.
  ProcessLoop(looped, b);
  EXPECT_GT(seamStep(naive), 0.05f) << "a filter starting from rest leaves a step";
  EXPECT_LE(seamStep(looped), 1.05f * largestStep(looped));
  // An impulse near the end echoes across the seam.
  Buffer click(n, 0.0f);
  click[n - 100] = 1.0f;
  LoopEcho(click, 300, 0.5f, 1.0f, 0.0f);
  // The click at 21950 plus the delay of 300 is 22250, which wraps to 200. Another 300 samples on,
  // at 500, the feedback of 0.5 has halved it.
  EXPECT_NEAR(click[200], 1.0f, 1e-5f) << "the first repeat lands after the seam";
  EXPECT_NEAR(click[500], 0.5f, 1e-5f) << "and the second one after it";
  EXPECT_TRUE(AllFinite(click));
}

TEST(Sequencer, LoopsHaveTheirExactLengthAndTailsWrap) {
  Patch p;
  p.env = {0.001f, 0.1f, 0.8f, 0.5f};
  Sequencer seq(120.0f, 4.0f, 8000);  // 2 s
  EXPECT_EQ(seq.buffer().size(), 16000u);
  // Starts at 1.75 s, is held to 2.25 s and rings until 2.75 s, so it fills the first 0.75 s of
  // the loop.
  seq.Note(p, 3.5f, 1.0f, 440.0f);  // rings 0.75 s past the end
  const Buffer& b = seq.buffer();
  EXPECT_EQ(b.size(), 16000u);
  EXPECT_GT(Rms(Buffer(b.begin(), b.begin() + 2000)), 0.05f) << "the tail continues at the start";
  // From 1 s to 1.625 s: after the wrapped tail and before the note, which starts at sample 14000.
  EXPECT_EQ(Peak(Buffer(b.begin() + 8000, b.begin() + 13000)), 0.0f);
}

TEST(Sequencer, LinesPlaceNotesHoldsAndRests) {
  Patch p;
  p.env = {0.001f, 0.01f, 1.0f, 0.001f};
  Sequencer seq(60.0f, 0.0f, 1000, false);  // one beat a second, one-shot
  // A dash holds the note before it and a dot is a rest. All eight words take one beat, the
  // unknown one too, so the line ends at beat 8.
  const float end = seq.Line(p, "A4 - . C5 . . E5 bogus", 1.0f, 0.0f);
  EXPECT_EQ(end, 8.0f);
  const Buffer& b = seq.buffer();
  // Seconds to samples at 1000 a second. The windows stay clear of note edges, where the envelope
  // is still moving.
  auto sounding = [&](float from, float to) {
    return Peak(Buffer(b.begin() + static_cast<long>(from * 1000), b.begin() + static_cast<long>(to * 1000))) > 0.1f;
  };
  EXPECT_TRUE(sounding(0.1f, 1.7f)) << "A4 held two steps";
  EXPECT_FALSE(sounding(1.85f, 2.95f)) << "rest";
  EXPECT_TRUE(sounding(3.1f, 3.8f));
  EXPECT_FALSE(sounding(4.0f, 5.95f));
  EXPECT_TRUE(sounding(6.1f, 6.8f));
  // Half the sample rate is 500 Hz, so of the three notes only A4 at 440 Hz can have its pitch
  // measured here. The window lies inside its two beats.
  EXPECT_NEAR(MeasuredHz(Buffer(b.begin() + 100, b.begin() + 1700), 1000), 440.0, 5.0);
}

TEST(Sequencer, HitsFollowTheirPatternWithAccents) {
  Patch click;
  click.wave = Wave::Noise;
  click.env = {0.0005f, 0.01f, 0.0f, 0.001f};
  Sequencer seq(60.0f, 4.0f, 8000);
  // One character for each beat of 8000 samples: the accent falls at 0 and the soft hit at 16000,
  // at 0.4 of the accent's level.
  seq.Hits(click, "X.o.", 1.0f, 0.0f, 0.0f);
  const Buffer& b = seq.buffer();
  const float accent = Peak(Buffer(b.begin(), b.begin() + 400));
  const float soft = Peak(Buffer(b.begin() + 16000, b.begin() + 16400));
  EXPECT_GT(accent, 0.1f);
  EXPECT_NEAR(soft / accent, 0.4f, 0.05f);
  // The whole second beat is a rest, and the short envelope has died away long before it.
  EXPECT_EQ(Peak(Buffer(b.begin() + 8000, b.begin() + 16000)), 0.0f);
}
