/*
 * Turns chord symbols, step lines and hit patterns into notes added to a single mix buffer. Line
 * and Chord both go through Note; Note and Hits fetch samples from the cache behind Render and
 * pass them to MixInto at the frame of their beat. Line and Hits return the beat where they
 * stopped, so a caller can chain phrases.
 */
#include "platform/audio/Sequencer.hpp"

#include <algorithm>
#include <cmath>
#include <string>

#include "platform/core/Log.hpp"

namespace skyramp::synth {

namespace {

struct Quality {
  std::string_view suffix;
  std::vector<int> intervals;
};

const std::vector<Quality>& Qualities() {
  static const std::vector<Quality> q = {
      {"", {0, 4, 7}},          {"m", {0, 3, 7}},         {"7", {0, 4, 7, 10}},     {"m7", {0, 3, 7, 10}},
      {"maj7", {0, 4, 7, 11}},  {"sus2", {0, 2, 7}},      {"sus4", {0, 5, 7}},      {"add9", {0, 4, 7, 14}},
      {"dim", {0, 3, 6}},       {"6", {0, 4, 7, 9}},      {"m6", {0, 3, 7, 9}},     {"9", {0, 4, 7, 10, 14}},
  };
  return q;
}

// The tokens are views into `s`, so its text must outlive them. Bars and newlines separate just as
// spaces do.
std::vector<std::string_view> Tokens(std::string_view s) {
  std::vector<std::string_view> out;
  std::size_t i = 0;
  while (i < s.size()) {
    while (i < s.size() && (s[i] == ' ' || s[i] == '|' || s[i] == '\n')) ++i;
    std::size_t j = i;
    while (j < s.size() && s[j] != ' ' && s[j] != '|' && s[j] != '\n') ++j;
    if (j > i) out.push_back(s.substr(i, j - i));
    i = j;
  }
  return out;
}

}  // namespace

std::vector<int> ChordNotes(std::string_view symbol, int octave) {
  if (symbol.empty()) return {};
  // An accidental counts as part of the root, so "Bb7" splits into "Bb" and "7". "Am" in octave 3
  // has root 57 and gives 57, 60, 64.
  std::size_t rootLen = symbol.size() > 1 && (symbol[1] == '#' || symbol[1] == 'b') ? 2 : 1;
  const int root = ParseNote(std::string(symbol.substr(0, rootLen)) + std::to_string(octave));
  if (root < 0) {
    log::Warn("unknown chord '{}'", symbol);
    return {};
  }
  const std::string_view suffix = symbol.substr(rootLen);
  for (const auto& q : Qualities()) {
    if (q.suffix != suffix) continue;
    std::vector<int> notes;
    for (int iv : q.intervals) notes.push_back(root + iv);
    return notes;
  }
  log::Warn("unknown chord '{}'", symbol);
  return {};
}

// The target range spans twelve semitones, so a pitch class has one place in it and doubled notes
// merge. Around 60, the notes 67, 71, 74 become 55, 59, 62.
std::vector<int> VoiceNear(std::vector<int> notes, int center) {
  for (int& n : notes) {
    while (n < center - 6) n += 12;
    while (n >= center + 6) n -= 12;
  }
  std::sort(notes.begin(), notes.end());
  notes.erase(std::unique(notes.begin(), notes.end()), notes.end());
  return notes;
}

Sequencer::Sequencer(float bpm, float lengthBeats, int rate, bool loop)
    : bpm_(std::isfinite(bpm) && bpm > 1.0f ? bpm : 120.0f), rate_(rate > 0 ? rate : kSampleRate), loop_(loop) {
  mix_.assign(FrameAt(std::max(lengthBeats, 0.0f)), 0.0f);
  // Wrapping needs at least one frame, so an empty loop turns into a growing one-shot.
  if (loop_ && mix_.empty()) loop_ = false;
}

std::size_t Sequencer::FrameAt(float beat) const {
  return Frames(static_cast<double>(beat) * 60.0 / static_cast<double>(bpm_), rate_);
}

// The returned reference holds until the next call, which may reallocate the cache or overwrite
// the slot. Pitch and length must match exactly to be reused.
const Buffer& Sequencer::Render(const Patch& patch, float hz, float held) {
  for (const auto& r : cache_)
    if (r.hz == hz && r.held == held && r.patch == patch) return r.samples;
  constexpr std::size_t kCacheSize = 48;
  Rendered r{patch, hz, held, RenderNote(patch, hz, held, 1.0f, rate_)};
  if (cache_.size() < kCacheSize) {
    cache_.push_back(std::move(r));
    return cache_.back().samples;
  }
  Rendered& slot = cache_[cacheNext_];  // oldest first
  cacheNext_ = (cacheNext_ + 1) % kCacheSize;
  slot = std::move(r);
  return slot.samples;
}

void Sequencer::Note(const Patch& patch, float beat, float beats, float hz, float velocity) {
  MixInto(mix_, Render(patch, hz, beats * SecondsPerBeat()), FrameAt(beat), velocity, loop_);
}

void Sequencer::Chord(const Patch& patch, float beat, float beats, const std::vector<int>& midi, float velocity) {
  // Dividing by the root of the note count keeps the chord's power near that of one note: three
  // notes at velocity 1 get about 0.58.
  const float each = velocity / std::sqrt(static_cast<float>(std::max<std::size_t>(midi.size(), 1)));
  for (int m : midi) Note(patch, beat, beats, NoteFrequency(static_cast<float>(m)), each);
}

float Sequencer::Line(const Patch& patch, std::string_view steps, float stepBeats, float startBeat, float velocity,
                      int transpose, float gate) {
  const auto tokens = Tokens(steps);
  float beat = startBeat;
  std::size_t i = 0;
  while (i < tokens.size()) {
    const std::string_view t = tokens[i];
    // The holds after a note are counted into its length. In "E5 - G5" with half-beat steps and
    // gate 0.9, E5 sounds for 0.9 beats and G5 starts one beat after it.
    std::size_t len = 1;
    while (i + len < tokens.size() && tokens[i + len] == "-") ++len;
    // A "-" with no note to hold passes as a rest. Unreadable names also keep their time, so later
    // notes stay in place.
    if (t != "." && t != "-") {
      const int midi = ParseNote(t);
      if (midi < 0) {
        log::Warn("sequencer: '{}' is not a note", t);
      } else {
        Note(patch, beat, static_cast<float>(len) * stepBeats * gate,
             NoteFrequency(static_cast<float>(midi + transpose)), velocity);
      }
    }
    beat += static_cast<float>(len) * stepBeats;
    i += len;
  }
  return beat;
}

float Sequencer::Hits(const Patch& patch, std::string_view pattern, float stepBeats, float startBeat, float hz,
                      float velocity) {
  float beat = startBeat;
  // Spaces and bars take no time; a character other than the three hits is a silent step.
  for (char c : pattern) {
    float v = 0.0f;
    if (c == 'X') v = 1.0f;
    else if (c == 'x') v = 0.75f;
    else if (c == 'o') v = 0.4f;
    else if (c == ' ' || c == '|') continue;
    if (v > 0.0f) {
      // Held through attack and decay, so the patch alone shapes the hit.
      MixInto(mix_, Render(patch, hz, patch.env.attack + patch.env.decay), FrameAt(beat), v * velocity, loop_);
    }
    beat += stepBeats;
  }
  return beat;
}

}  // namespace skyramp::synth
