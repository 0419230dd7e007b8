/*
 * Composes the looping music in code. Patch functions define the instruments, and each track
 * writes its bars into four sequencers of equal length, for drums, bass, harmony and lead. Harmony
 * and lead get an echo, then Master sums the buses and sets the loudness. Bass and arpeggios are
 * derived from the chord list through MakeChord and Degrees, while melodies are written out and
 * must fit it by hand. MusicRecipes offers each track as a function pointer with its tempo and bar
 * count; a track is rendered when that function is called.
 */
#include "content/sounds/MusicTracks.hpp"

#include <algorithm>
#include <array>
#include <cmath>
#include <string>
#include <string_view>

#include "platform/audio/Sequencer.hpp"

namespace skyramp::sounds {

using namespace synth;

namespace {

// These feed both the renderers and MusicRecipes, so a recipe's length agrees with its buffer.
constexpr float kSunnyBpm = 120.0f, kBoostBpm = 124.0f, kGlideBpm = 84.0f, kLoungeBpm = 78.0f;
constexpr int kSunnyBars = 40, kBoostBars = 32, kGlideBars = 32, kLoungeBars = 16;

// ---- instruments -----------------------------------------------------------

Patch Kick(float decay = 0.32f) {
  // A sine that starts high and falls within about 0.03 s, which gives the thump; zero sustain
  // lets it die by itself.
  Patch p;
  p.wave = Wave::Sine;
  p.pitchDrop = 28.0f;
  p.pitchDropTime = 0.03f;
  p.env = {0.001f, decay, 0.0f, 0.05f};
  return p;
}

// The pitched half of a snare, doubled with SnareNoise on the same pattern; Glide uses it alone,
// at a higher pitch, as a rim click.
Patch SnareTone() {
  Patch p;
  p.wave = Wave::Triangle;
  p.pitchDrop = 5.0f;
  p.pitchDropTime = 0.02f;
  p.env = {0.001f, 0.07f, 0.0f, 0.03f};
  p.gain = 0.5f;
  return p;
}

Patch SnareNoise(float decay = 0.16f) {
  Patch p;
  p.wave = Wave::Noise;
  p.cutoff = 7000.0f;
  p.highPass = 1100.0f;
  p.env = {0.001f, decay, 0.0f, 0.05f};
  p.gain = 0.6f;
  p.seed = 3;
  return p;
}

Patch Hat(float decay = 0.035f) {
  Patch p;
  p.wave = Wave::Noise;
  p.highPass = 6500.0f;
  p.env = {0.0005f, decay, 0.0f, 0.02f};
  p.gain = 0.45f;
  p.seed = 5;
  return p;
}

Patch Bass(float cutoff = 320.0f) {
  Patch p;
  p.wave = Wave::Saw;
  p.subMix = 0.6f;
  p.cutoff = cutoff;
  p.cutoffEnv = 900.0f;
  p.resonance = 0.9f;
  p.env = {0.003f, 0.18f, 0.55f, 0.06f};
  return p;
}

Patch SoftBass() {
  Patch p;
  p.wave = Wave::Triangle;
  p.subMix = 0.5f;
  p.env = {0.01f, 0.4f, 0.7f, 0.15f};
  return p;
}

Patch Pluck() {
  Patch p;
  p.wave = Wave::Saw;
  p.unison = 2;
  p.detuneCents = 9.0f;
  p.cutoff = 700.0f;
  p.cutoffEnv = 2200.0f;
  p.resonance = 0.8f;
  p.env = {0.002f, 0.2f, 0.0f, 0.08f};
  return p;
}

// Takes 0.35 s to swell, so it suits chords held for most of a bar, not short notes.
Patch Pad(float cutoff = 1100.0f) {
  Patch p;
  p.wave = Wave::Saw;
  p.unison = 3;
  p.detuneCents = 14.0f;
  p.cutoff = cutoff;
  p.cutoffEnv = 300.0f;
  p.env = {0.35f, 0.6f, 0.75f, 0.7f};
  p.gain = 0.5f;
  return p;
}

Patch SquareLead() {
  Patch p;
  p.wave = Wave::Square;
  p.pulseWidth = 0.4f;
  p.unison = 2;
  p.detuneCents = 5.0f;
  p.cutoff = 2400.0f;
  p.cutoffEnv = 1800.0f;
  p.env = {0.006f, 0.2f, 0.65f, 0.12f};
  // Vibrato waits 0.25 s, the length of an eighth note at 120 BPM, so it is the held notes that
  // waver.
  p.vibratoDepth = 0.12f;
  p.vibratoRate = 5.5f;
  p.vibratoDelay = 0.25f;
  return p;
}

Patch ArpPluck() {
  Patch p;
  p.wave = Wave::Square;
  p.pulseWidth = 0.25f;
  p.cutoff = 1500.0f;
  p.cutoffEnv = 2500.0f;
  p.env = {0.001f, 0.12f, 0.0f, 0.05f};
  return p;
}

Patch BellLead(float decay = 0.9f) {
  Patch p;
  p.wave = Wave::Sine;
  p.fmRatio = 3.0f;  // whole-number ratio: sidebands on harmonics, sweet for a tune
  p.fmIndex = 1.3f;
  p.fmDecay = 0.35f;
  p.env = {0.002f, decay, 0.2f, 0.3f};
  return p;
}

Patch EPiano() {
  Patch p;
  p.wave = Wave::Sine;
  p.fmRatio = 1.0f;
  p.fmIndex = 1.8f;
  p.fmDecay = 0.5f;
  p.env = {0.003f, 1.2f, 0.25f, 0.4f};
  return p;
}

Patch Flute() {
  Patch p;
  p.wave = Wave::Sine;
  p.fmRatio = 2.0f;
  p.fmIndex = 0.5f;
  // The modulation decays over 10 s, far longer than the notes played, so the tone stays steady
  // where EPiano's mellows.
  p.fmDecay = 10.0f;
  p.noiseMix = 0.015f;
  p.env = {0.05f, 0.3f, 0.8f, 0.25f};
  p.vibratoDepth = 0.15f;
  p.vibratoRate = 5.0f;
  p.vibratoDelay = 0.3f;
  return p;
}

// ---- arrangement helpers ---------------------------------------------------

struct Chord {
  std::vector<int> notes;  // root position, root first
  int root;
};

// Clamping keeps the table index from going negative. Note 60 gives index 0 and octave 60 / 12 - 1
// = 4, so C4.
std::string NoteName(int midi) {
  static constexpr const char* kNames[12] = {"C", "C#", "D", "D#", "E", "F", "F#", "G", "G#", "A", "A#", "B"};
  midi = std::clamp(midi, 0, 127);
  return std::string(kNames[midi % 12]) + std::to_string(midi / 12 - 1);
}

// Transposing here moves everything derived from the chord, bass and arpeggios included. If
// ChordNotes yields nothing, 48 stands in as the root so that Degrees still has a number to work
// from.
Chord MakeChord(std::string_view symbol, int transpose) {
  Chord c;
  c.notes = ChordNotes(symbol, 3);
  for (int& n : c.notes) n += transpose;
  c.root = c.notes.empty() ? 48 : c.notes.front();
  return c;
}

// Steps over chord tones, written like a Line: "1" root, "3" second tone,
// "5" third, "7" fourth (the octave when the chord has three); "8", "10",
// "12" the same an octave up; "-" holds, "." rests. The root is taken in the
// octave starting at `base`.
void Degrees(Sequencer& s, const Patch& p, std::string_view steps, const Chord& c, int base, float start,
             float stepBeats, float velocity, float gate = 0.85f) {
  // Shifts by octaves until the root lies between base and base + 11: with base 36, a root of 57
  // becomes 45 and 48 becomes 36.
  int root = c.root;
  while (root < base) root += 12;
  while (root >= base + 12) root -= 12;
  // Degrees from 8 up are folded back by 7 and raised an octave. Over a root of 36 and a major
  // triad, 3 gives 40 and 10 gives 52, while 7 finds no fourth note and gives 48; a seventh chord
  // uses its own.
  auto tone = [&](int degree) {
    const int octave = degree >= 8 ? 12 : 0;
    const int d = degree >= 8 ? degree - 7 : degree;
    const std::size_t idx = d <= 1 ? 0 : d <= 3 ? 1 : d <= 5 ? 2 : 3;
    const int interval = idx < c.notes.size() ? c.notes[idx] - c.notes[0] : 12;
    return root + interval + octave;
  };
  // Degrees become note names, so Line does the holding and resting.
  std::string line;
  for (std::size_t a = 0; a < steps.size();) {
    while (a < steps.size() && steps[a] == ' ') ++a;
    std::size_t b = a;
    while (b < steps.size() && steps[b] != ' ') ++b;
    const std::string_view t = steps.substr(a, b - a);
    a = b;
    if (t.empty()) continue;
    if (t == "-" || t == ".") {
      line += std::string(t) + " ";
      continue;
    }
    // Read as a plain decimal number, so a step that is neither a hold nor a rest must be digits
    // only.
    int degree = 0;
    for (char ch : t) degree = degree * 10 + (ch - '0');
    line += NoteName(tone(degree)) + " ";
  }
  s.Line(p, line, stepBeats, start, velocity, 0, gate);
}

struct Mix {
  Buffer drums, bass, harmony, lead;
};

// Sums the buses, saturates gently and sets the loudness: RMS at `rmsDb`
// dBFS unless the peak would pass -1 dBFS.
Buffer Master(Mix m, float drums, float bass, float harmony, float lead, float rmsDb) {
  // The drum bus sets the length of the result, so the four buses must come from sequencers with
  // the same tempo and bars.
  Buffer out(m.drums.size(), 0.0f);
  MixInto(out, m.drums, 0, drums, true);
  MixInto(out, m.bass, 0, bass, true);
  MixInto(out, m.harmony, 0, harmony, true);
  MixInto(out, m.lead, 0, lead, true);
  OnePoleHighPass dc(30.0f, kMusicRate);
  ProcessLoop(out, dc);
  // Bringing the peak to 1 first gives SoftClip the same drive whatever the bus gains add up to.
  // Loudness is measured after it, because clipping changes both figures.
  Normalise(out, 1.0f);
  SoftClip(out, 1.4f);
  const float rms = Rms(out), peak = Peak(out);
  // At -15 dB the target RMS is 0.178. With an RMS of 0.2 and a peak of 0.8 the gain is 0.89; with
  // 0.1 and 0.9 the RMS asks for 1.78, but the peak limits it to 0.99. A silent mix is left alone,
  // which avoids dividing by zero.
  if (rms > 0.0f) Gain(out, std::min(std::pow(10.0f, rmsDb / 20.0f) / rms, 0.89f / peak));
  return out;
}

// ---- the tracks ------------------------------------------------------------

Buffer SunnyRamp() {
  // Five sections of eight bars, 32 beats each; the lead lines at the end start at beats 0, 32,
  // 64, 96 and 128 to match.
  constexpr float kBpm = kSunnyBpm;
  constexpr int kBars = kSunnyBars;
  // One symbol per bar. Extra entries do not compile, but missing ones would leave empty symbols
  // at the end.
  const std::array<std::string_view, kBars> chords = {
      "C", "G", "Am", "F", "C", "G", "F", "G",     // A
      "F", "G", "Em", "Am", "F", "G", "C", "G",    // B
      "C", "G", "Am", "F", "C", "G", "F", "G",     // A again, fuller
      "Am", "F", "C", "G", "Am", "F", "Dm", "G",   // breakdown, half-time
      "C", "G", "Am", "F", "C", "G", "F", "G"};    // A a tone up, to the end
  // The last section is lifted a whole tone; the loop then steps back down.
  const auto lift = [](int bar) { return bar >= 32 ? 2 : 0; };
  const auto breakdown = [](int bar) { return bar >= 24 && bar < 32; };
  // Each step is half a beat, eight to a bar, so a melody of eight bars has to hold 64 steps to
  // end with its section.
  const std::string_view melodyC =
      "E5 - - - C5 - A4 - | F5 - - - A5 - C6 - | G5 - - - E5 - C5 - | D5 - - - - - B4 - |"
      "C5 - E5 - A5 - - - | A5 - G5 - F5 - C5 - | D5 - F5 - A5 - - - | B5 - - - D6 - - -";
  const std::string_view melodyA =
      "E5 - G5 - C6 - G5 E5 | D5 - G5 - B5 - A5 G5 | C5 - E5 - A5 - G5 E5 | F5 - - - E5 - C5 - |"
      "E5 - G5 - C6 - D6 E6 | D6 - B5 - G5 - A5 B5 | C6 - A5 - F5 - G5 A5 | B5 - A5 - G5 - - -";
  const std::string_view melodyB =
      "A5 - A5 C6 - A5 G5 F5 | G5 - - D5 - G5 A5 B5 | B5 - G5 E5 - G5 B5 - | C6 - - - B5 - A5 - |"
      "A5 - C6 - F6 - E6 D6 | D6 - B5 - G5 - B5 D6 | C6 - - - - - - - | G5 - F5 - E5 - D5 -";
  // Separate sequencers keep the buses apart, so echo and level can differ between them.
  Sequencer drums(kBpm, kBars * 4, kMusicRate), bass(kBpm, kBars * 4, kMusicRate), harmony(kBpm, kBars * 4, kMusicRate),
      lead(kBpm, kBars * 4, kMusicRate);
  const Patch kick = Kick(), snT = SnareTone(), snN = SnareNoise(), hat = Hat(), openHat = Hat(0.16f);
  const Patch bassP = Bass(), pluck = Pluck(), pad = Pad(), leadP = SquareLead(), arp = ArpPluck();
  const Patch bell = BellLead(1.1f), softBass = SoftBass();
  for (int bar = 0; bar < kBars; ++bar) {
    const float b0 = bar * 4.0f;
    // Bars 7, 15, 23, 31 and 39 end a section and get the busier snare.
    const bool fill = bar % 8 == 7;
    const Chord c = MakeChord(chords[static_cast<std::size_t>(bar)], lift(bar));
    if (breakdown(bar)) {
      // Half-time: room for the bells, the drums building back in its last bar.
      drums.Hits(kick, "x...............", 0.25f, b0, 48.0f, 0.8f);
      drums.Hits(snT, fill ? "........x.x.xxxx" : "........x.......", 0.25f, b0, 190.0f, 0.7f);
      drums.Hits(snN, fill ? "........x.x.xxxx" : "........x.......", 0.25f, b0, 0.0f, 0.7f);
      drums.Hits(hat, "x...x...x...x...", 0.25f, b0, 0.0f, 0.6f);
      Degrees(bass, softBass, "1 - - - 5 - - -", c, 36, b0, 0.5f, 0.85f, 0.95f);
      harmony.Chord(pad, b0, 3.8f, VoiceNear(c.notes, 62), 0.6f);
      Degrees(harmony, arp, "1 5 8 5 3 5 8 5 1 5 8 5 3 5 8 5", c, 72, b0, 0.25f, 0.3f);
      continue;
    }
    drums.Hits(kick, bar % 2 ? "x.......x...x..." : "x.......x.x.....", 0.25f, b0, 48.0f);
    const char* snare = fill ? "....x.....x.xoxx" : "....x.......x...";
    drums.Hits(snT, snare, 0.25f, b0, 190.0f);
    drums.Hits(snN, snare, 0.25f, b0, 0.0f);
    drums.Hits(hat, "x.o.x.o.x.o.x.o.", 0.25f, b0, 0.0f);
    drums.Hits(openHat, "......x.......x.", 0.25f, b0, 0.0f, 0.5f);
    Degrees(bass, bassP, "1 . 1 8 . 1 5 .", c, 36, b0, 0.5f, 1.0f);
    // Short stabs halfway between the beats, the first and third a little stronger.
    harmony.Chord(pluck, b0 + 0.5f, 0.4f, VoiceNear(c.notes, 64), 0.8f);
    harmony.Chord(pluck, b0 + 1.5f, 0.4f, VoiceNear(c.notes, 64), 0.6f);
    harmony.Chord(pluck, b0 + 2.5f, 0.4f, VoiceNear(c.notes, 64), 0.8f);
    harmony.Chord(pluck, b0 + 3.5f, 0.4f, VoiceNear(c.notes, 64), 0.6f);
    harmony.Chord(pad, b0, 3.8f, VoiceNear(c.notes, 60), 0.5f);
    // Adds the arpeggio to bars 16 to 23 and 32 to 39; the breakdown between them has its own
    // above.
    if (bar >= 16) Degrees(harmony, arp, "1 3 5 8 5 3 1 3 5 8 10 8 5 3 5 8", c, 72, b0, 0.25f, 0.35f);
  }
  lead.Line(leadP, melodyA, 0.5f, 0.0f, 0.8f);
  lead.Line(leadP, melodyB, 0.5f, 32.0f, 0.8f);
  lead.Line(leadP, melodyA, 0.5f, 64.0f, 0.8f);
  lead.Line(bell, melodyC, 0.5f, 96.0f, 0.7f);
  // The 2 must equal what lift returns for these bars, or the tune clashes with the chords.
  lead.Line(leadP, melodyA, 0.5f, 128.0f, 0.8f, 2);
  Buffer leadBus = lead.Take();
  // 0.375 s is three quarters of a beat at 120 BPM. Being a literal, it has to be changed along
  // with kSunnyBpm.
  LoopEcho(leadBus, Frames(0.375, kMusicRate), 0.3f, 0.3f);  // dotted eighth
  Buffer harmonyBus = harmony.Take();
  LoopEcho(harmonyBus, Frames(0.25, kMusicRate), 0.2f, 0.15f);
  return Master({drums.Take(), bass.Take(), std::move(harmonyBus), std::move(leadBus)}, 0.9f, 0.8f, 0.55f, 0.55f, -15.0f);
}

// A kick on each beat drives four sections of eight bars. The full beat drops out for bars 16 to
// 19 only; bars 20 to 23, still in the third section, bring it back.
Buffer BoostGroove() {
  constexpr float kBpm = kBoostBpm;
  constexpr int kBars = kBoostBars;
  const std::array<std::string_view, kBars> chords = {
      "Am", "F", "C", "G", "Am", "F", "C", "G",    // groove
      "F", "G", "Am", "Am", "F", "G", "E", "E",    // lift
      "Am", "F", "C", "G", "Am", "F", "G", "E",    // breakdown, then build back
      "Dm", "Am", "F", "G", "Dm", "Am", "F", "E"};  // the turn, back round to the groove
  const std::string_view leadA1 =
      "A5 - - C6 - - E6 - | D6 - C6 - A5 - - - | G5 - - C6 - - E6 - | D6 - - - B5 - G5 - |";
  const std::string_view leadA2 =
      "A5 - - C6 - - E6 - | F6 - E6 - C6 - A5 - | G5 - C6 - E6 - G6 - | D6 - - - B5 - - -";
  const std::string_view leadB =
      "C6 - - - A5 - C6 - | D6 - - - B5 - D6 - | E6 - - - - - D6 C6 | B5 - C6 - A5 - - - |"
      "C6 - - - A5 - F6 - | E6 - - - D6 - B5 - | B5 - - - G#5 - B5 - | E6 - - - D6 - - -";
  const std::string_view leadEnd =
      "A5 - - C6 - - E6 - | F6 - E6 - C6 - A5 - | G5 - B5 - D6 - G6 - | D6 - - - B5 - - -";
  const std::string_view leadTurn =
      "F5 - - A5 - - D6 - | C6 - - - A5 - E5 - | F5 - A5 - C6 - F6 - | D6 - - - B5 - G5 - |"
      "F5 - - A5 - - D6 - | E6 - - - C6 - A5 - | A5 - C6 - F6 - A5 - | G#5 - - - B5 - E6 -";
  Sequencer drums(kBpm, kBars * 4, kMusicRate), bass(kBpm, kBars * 4, kMusicRate), harmony(kBpm, kBars * 4, kMusicRate),
      lead(kBpm, kBars * 4, kMusicRate);
  const Patch kick = Kick(0.28f), snT = SnareTone(), snN = SnareNoise(0.2f), hat = Hat(), openHat = Hat(0.14f);
  const Patch bassP = Bass(380.0f), pad = Pad(900.0f), arp = ArpPluck(), leadP = SquareLead(), bell = BellLead();
  for (int bar = 0; bar < kBars; ++bar) {
    const float b0 = bar * 4.0f;
    const bool breakdown = bar >= 16 && bar < 20;
    const Chord c = MakeChord(chords[static_cast<std::size_t>(bar)], 0);
    if (!breakdown) {
      drums.Hits(kick, "x...x...x...x...", 0.25f, b0, 50.0f);
      drums.Hits(snT, "....x.......x...", 0.25f, b0, 200.0f);
      drums.Hits(snN, "....x.......x...", 0.25f, b0, 0.0f);
      drums.Hits(hat, "xoxoxoxoxoxoxoxo", 0.25f, b0, 0.0f, 0.8f);
      drums.Hits(openHat, "..x...x...x...x.", 0.25f, b0, 0.0f, 0.6f);
      // Rests on each beat, where the kick falls, and plays halfway between.
      Degrees(bass, bassP, ". 1 . 1 . 1 . 8", c, 36, b0, 0.5f, 1.0f, 0.7f);
    } else {
      drums.Hits(hat, "..x...x...x...x.", 0.25f, b0, 0.0f, 0.5f);
      // In the last breakdown bar the hits tighten from eighths to sixteenths.
      if (bar == 19) drums.Hits(snN, "x.x.x.x.xxxxXXXX", 0.25f, b0, 0.0f, 0.7f);  // roll into the build
      Degrees(bass, SoftBass(), "1 - - - - - - -", c, 36, b0, 0.5f, 0.8f);
    }
    Degrees(harmony, arp, "1 3 5 8 5 3 1 3 5 8 5 3 8 5 3 5", c, 57, b0, 0.25f, breakdown ? 0.35f : 0.5f);
    if (bar >= 8) harmony.Chord(pad, b0, 3.8f, VoiceNear(c.notes, 62), 0.6f);
  }
  // The starts follow from the lengths: four-bar phrases take 16 beats and eight-bar ones 32, so
  // the last begins at 96 and ends with the loop at 128.
  lead.Line(leadP, leadA1, 0.5f, 0.0f, 0.75f);
  lead.Line(leadP, leadA2, 0.5f, 16.0f, 0.75f);
  lead.Line(leadP, leadB, 0.5f, 32.0f, 0.8f);
  lead.Line(bell, leadA1, 0.5f, 64.0f, 0.6f);  // the breakdown
  lead.Line(leadP, leadEnd, 0.5f, 80.0f, 0.8f);
  lead.Line(leadP, leadTurn, 0.5f, 96.0f, 0.75f);
  lead.Line(bell, leadTurn, 0.5f, 96.0f, 0.35f, -12);  // bells an octave under
  Buffer leadBus = lead.Take();
  // Three quarters of a beat worked out from the tempo, about 0.363 s here, so the repeats stay in
  // time if the tempo changes.
  LoopEcho(leadBus, Frames(0.75 * 60.0 / kBpm, kMusicRate), 0.35f, 0.3f);
  Buffer harmonyBus = harmony.Take();
  LoopEcho(harmonyBus, Frames(0.75 * 60.0 / kBpm, kMusicRate), 0.3f, 0.25f);
  return Master({drums.Take(), bass.Take(), std::move(harmonyBus), std::move(leadBus)}, 0.9f, 0.85f, 0.45f, 0.5f, -14.5f);
}

// The calm track; the spare is the same piece in another key and tempo.
// The calm form of 16 bars, played `bars / 16` times; each pass after the
// first swaps the lead's instrument and moves the keys and the drums a little.
Buffer Glide(float bpm, int bars, int transpose, bool bellLead) {
  constexpr int kForm = 16;
  // Rounds down to whole forms, with at least one: 40 becomes 32 and 10 becomes 16. A recipe
  // reports its bars unrounded, so kGlideBars and kLoungeBars have to stay multiples of 16.
  const int kBars = std::max(bars, kForm) / kForm * kForm;
  const std::array<std::string_view, kForm> chords = {
      "Fmaj7", "Em7", "Dm7", "Cmaj7", "Fmaj7", "Em7", "Dm7", "Cmaj7",
      "Bbmaj7", "Am7", "Gm7", "C7", "Dm7", "Bbmaj7", "Gm7", "Csus4"};
  const std::string_view melody =
      ". . A5 - C6 - E6 - | D6 - - - B5 - G5 - | A5 - - - F5 - A5 - | G5 - - - - - . . |"
      ". . A5 - C6 - F6 - | E6 - D6 - B5 - G5 - | F5 - A5 - C6 - D6 - | E6 - - - - - - - |"
      "D6 - - - C6 - A5 - | C6 - - - G5 - E5 - | F5 - G5 - A5 - Bb5 - | C6 - - - - - - - |"
      "A5 - F5 - D5 - F5 - | A5 - - - D6 - - - | Bb5 - A5 - G5 - F5 - | G5 - - - - - . .";
  Sequencer drums(bpm, kBars * 4, kMusicRate), bass(bpm, kBars * 4, kMusicRate), harmony(bpm, kBars * 4, kMusicRate),
      lead(bpm, kBars * 4, kMusicRate);
  const Patch kick = Kick(0.4f), rim = SnareTone(), shaker = Hat(0.05f), keys = EPiano(), pad = Pad(800.0f);
  const Patch bassP = SoftBass(), flute = Flute(), bell = BellLead(1.2f);
  for (int bar = 0; bar < kBars; ++bar) {
    const float b0 = bar * 4.0f;
    // True in every second pass, so for bars 16 to 31 of a 32-bar piece.
    const bool again = (bar / kForm) % 2 == 1;
    const Chord c = MakeChord(chords[static_cast<std::size_t>(bar % kForm)], transpose);
    drums.Hits(kick, again ? "x.........x...o." : "x.........x.....", 0.25f, b0, 46.0f, 0.8f);
    drums.Hits(rim, "........x.......", 0.25f, b0, 820.0f, 0.5f);
    drums.Hits(shaker, again ? "o.x.o.x.o.x.o.xo" : "o.x.o.x.o.x.o.x.", 0.25f, b0, 0.0f, 0.6f);
    Degrees(bass, bassP, again ? "1 - - - 5 - 8 -" : "1 - - - - - 5 -", c, 36, b0, 0.5f, 0.9f, 0.95f);
    harmony.Chord(keys, b0, 1.4f, VoiceNear(c.notes, 62), 0.7f);
    harmony.Chord(keys, b0 + (again ? 2.0f : 2.5f), 1.4f, VoiceNear(c.notes, 62), 0.55f);
    harmony.Chord(pad, b0, 3.9f, VoiceNear(c.notes, 57), 0.45f);
  }
  for (int pass = 0; pass < kBars / kForm; ++pass) {
    // Swaps the instrument on odd passes: with bellLead false the flute plays first and the bell
    // second; with true it is the reverse.
    const bool useBell = (pass % 2 == 1) != bellLead;
    // Pass 1 starts at beat 64. The melody needs the same transposition as the chords.
    lead.Line(useBell ? bell : flute, melody, 0.5f, pass * kForm * 4.0f, 0.7f, transpose);
  }
  Buffer leadBus = lead.Take();
  LoopEcho(leadBus, Frames(0.75 * 60.0 / bpm, kMusicRate), 0.4f, 0.35f, 0.45f);
  Buffer harmonyBus = harmony.Take();
  LoopEcho(harmonyBus, Frames(0.5 * 60.0 / bpm, kMusicRate), 0.3f, 0.2f, 0.5f);
  return Master({drums.Take(), bass.Take(), std::move(harmonyBus), std::move(leadBus)}, 0.6f, 0.8f, 0.6f, 0.55f, -17.0f);
}

Buffer EveningGlide() { return Glide(kGlideBpm, kGlideBars, 0, false); }
// Three semitones lower, slower, and 16 bars long, so it is a single pass led by the bell.
Buffer SkyLounge() { return Glide(kLoungeBpm, kLoungeBars, -3, true); }

}  // namespace

// Four beats to a bar, as in the sequencers, so 40 bars at 120 BPM make 80 s.
std::size_t MusicRecipe::frames() const { return Frames(static_cast<double>(bars) * 4.0 * 60.0 / bpm, kMusicRate); }

// Built on the first call and kept for the program's life, so references to it stay valid.
const std::vector<MusicRecipe>& MusicRecipes() {
  static const std::vector<MusicRecipe> list = {
      {"SunnyRamp", kSunnyBpm, kSunnyBars, &SunnyRamp},
      {"BoostGroove", kBoostBpm, kBoostBars, &BoostGroove},
      {"EveningGlide", kGlideBpm, kGlideBars, &EveningGlide},
      {"SkyLounge", kLoungeBpm, kLoungeBars, &SkyLounge},
  };
  return list;
}

}  // namespace skyramp::sounds
