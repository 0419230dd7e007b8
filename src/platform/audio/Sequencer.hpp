#pragma once
// A tiny note sequencer: notes placed in beats at a tempo, each rendered with a
// synth Patch and mixed into one buffer.
//
// A loop sequencer has a fixed length and wraps note tails to its start, so the
// buffer plays as a seamless loop; a one-shot grows to hold the last tail.
//
// Lines are written as steps separated by spaces: note names ("C4", "F#3",
// "Bb5"), "-" holds the previous note one step longer, "." rests:
//   seq.Line(lead, "E5 - G5 - C6 - G5 E5", 0.5f, 0.0f);
// Hit patterns use one character a step (each hit sounds for the patch's
// attack + decay, then its release): 'X' accent, 'x' hit, 'o' soft, '.' rest:
//   seq.Hits(kick, "x...x...x...x...", 0.25f, 0.0f, 50.0f);
#include <string_view>
#include <vector>

#include "platform/audio/Synth.hpp"

namespace skyramp::synth {

// MIDI notes of a chord symbol ("C", "Am", "G7", "Fmaj7", "Dm7", "Csus4",
// "Esus2", "Cadd9", "Bdim", "F6"), root in `octave`; empty when unknown.
std::vector<int> ChordNotes(std::string_view symbol, int octave);
// Moves each note by octaves into [center - 6, center + 6): close voicings
// that lead smoothly from chord to chord.
std::vector<int> VoiceNear(std::vector<int> notes, int center);

class Sequencer {
 public:
  Sequencer(float bpm, float lengthBeats, int rate = kSampleRate, bool loop = true);

  float bpm() const { return bpm_; }
  int rate() const { return rate_; }
  std::size_t FrameAt(float beat) const;
  float SecondsPerBeat() const { return 60.0f / bpm_; }

  void Note(const Patch& patch, float beat, float beats, float hz, float velocity = 1.0f);
  void Chord(const Patch& patch, float beat, float beats, const std::vector<int>& midi, float velocity = 1.0f);
  // Returns the beat after the last step. `gate` is the share of its steps a note sounds.
  float Line(const Patch& patch, std::string_view steps, float stepBeats, float startBeat, float velocity = 1.0f,
             int transpose = 0, float gate = 0.9f);
  float Hits(const Patch& patch, std::string_view pattern, float stepBeats, float startBeat, float hz,
             float velocity = 1.0f);

  const Buffer& buffer() const { return mix_; }
  Buffer Take() { return std::move(mix_); }

 private:
  // Music repeats itself: a note already rendered (same patch, pitch and
  // length) is mixed again instead of rendered again. Velocity is a plain
  // gain on a note, so it is not part of the key.
  struct Rendered {
    Patch patch;
    float hz;
    float held;
    Buffer samples;
  };
  const Buffer& Render(const Patch& patch, float hz, float held);

  float bpm_;
  int rate_;
  bool loop_;
  Buffer mix_;
  std::vector<Rendered> cache_;
  std::size_t cacheNext_ = 0;
};

}  // namespace skyramp::synth
