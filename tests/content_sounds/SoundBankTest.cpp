// The game's synthesised sounds: every name the game plays exists, and every
// clip is finite, unclipped, not silent, free of DC, and loops seamlessly
// where it loops. With SKYRAMP_SOUND_DUMP_DIR set, the clips are also written
// there as WAV files for listening.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <set>

#include "content/sounds/MusicTracks.hpp"
#include "content/sounds/SoundBank.hpp"
#include "content/sounds/SoundEffects.hpp"
#include "platform/audio/WavFile.hpp"

using namespace skyramp;

namespace {

// The sounds are checked from two sides: recipes are rendered directly into float buffers, while
// clips fetched through SoundBank are measured as 16-bit samples. Measure reduces a clip to peak,
// RMS level and DC offset, and ExpectSeamless judges the jump at its loop point. The tests hold
// these figures against fixed bounds, and frame counts tie each recipe to its clip.
struct Level {
  // An empty clip keeps the -200 dB default. A clip of zeros arrives at the same figure through
  // the 1e-20 floor in Measure, since 10 * log10(1e-20) = -200, so the logarithm never sees zero.
  double peak = 0.0, rmsDb = -200.0, dc = 0.0;
};

Level Measure(const AudioClip& clip) {
  const auto& s = clip.samples();
  Level l;
  double sum = 0.0, sq = 0.0;
  for (std::int16_t x : s) {
    const double v = x / 32767.0;
    l.peak = std::max(l.peak, std::abs(v));
    sum += v;
    sq += v * v;
  }
  // An empty clip would divide by zero here, so it keeps the defaults.
  if (!s.empty()) {
    l.dc = sum / static_cast<double>(s.size());
    l.rmsDb = 10.0 * std::log10(std::max(sq / static_cast<double>(s.size()), 1e-20));
  }
  return l;
}

// The step at the loop point against the steps inside: a seam that clicks
// stands out above nearly all of them.
void ExpectSeamless(const AudioClip& clip) {
  const auto& s = clip.samples();
  // A fatal failure returns from this helper only, and the calling test carries on. The minimum
  // also gives the percentile something to work on: 1001 samples make 1000 steps, and index 990
  // leaves nine steps above it.
  ASSERT_GT(s.size(), 1000u);
  std::vector<int> steps;
  // The samples are promoted to int before the subtraction, so even a swing across the full 16-bit
  // range does not overflow.
  for (std::size_t i = 1; i < s.size(); ++i) steps.push_back(std::abs(s[i] - s[i - 1]));
  std::sort(steps.begin(), steps.end());
  const int p99 = steps[steps.size() * 99 / 100];
  EXPECT_LE(std::abs(s.front() - s.back()), p99) << clip.name() << " clicks where it loops";
}

bool Finite(const synth::Buffer& b) {
  return std::all_of(b.begin(), b.end(), [](float x) { return std::isfinite(x); });
}

}  // namespace

TEST(SoundBank, EveryEffectIsThereWithASensibleLengthAndLevel) {
  struct Case {
    const char* name;
    double minSeconds, maxSeconds;
  };
  const Case cases[] = {{"Click", 0.01, 0.1},         {"Click2", 0.05, 0.4},        {"Stars", 0.5, 2.5},
                        {"LevelComplete1", 1.5, 4.5}, {"LevelComplete2", 1.5, 4.5}, {"Nitro", 5.0, 7.0},
                        {"Engine", 0.5, 2.0},         {"Crash", 0.4, 1.5},          {"Gift", 0.3, 1.5}};
  std::set<std::string> listed;
  for (const auto& n : SoundBank::EffectNames()) listed.insert(n);
  // Equal sizes, together with every case being found in the loop below, mean that both lists hold
  // the same names. A sound added to the bank without a row here fails at this count.
  EXPECT_EQ(listed.size(), std::size(cases));
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    EXPECT_TRUE(listed.contains(c.name));
    const AudioClipPtr clip = SoundBank::Get(c.name);
    ASSERT_NE(clip, nullptr);
    EXPECT_EQ(clip->name(), c.name);
    EXPECT_EQ(clip->channels(), 1);
    EXPECT_GE(clip->length(), c.minSeconds);
    EXPECT_LE(clip->length(), c.maxSeconds);
    const Level l = Measure(*clip);
    EXPECT_LE(l.peak, 0.95) << "headroom, no clipping";
    EXPECT_GE(l.peak, 0.4) << "not too quiet";
    EXPECT_GT(l.rmsDb, -30.0);
    EXPECT_LT(std::abs(l.dc), 0.005);
  }
  EXPECT_EQ(SoundBank::Get("Click"), SoundBank::Get("Click")) << "made once, shared";
}

TEST(SoundBank, AnUnknownNameGivesNothing) {
  EXPECT_EQ(SoundBank::Get("click"), nullptr) << "names are case-sensitive";
  EXPECT_EQ(SoundBank::Get(""), nullptr);
  EXPECT_EQ(SoundBank::Get("NoSuchSound"), nullptr);
}

TEST(SoundBank, EffectRecipesAreFiniteWithinFullScaleAndFitTheirLengths) {
  for (const auto& r : sounds::EffectRecipes()) {
    SCOPED_TRACE(r.name);
    const synth::Buffer b = r.render();
    // The buffer is checked before it becomes 16-bit samples, because a NaN or an infinity can no
    // longer be recognised in integer data.
    EXPECT_TRUE(Finite(b));
    EXPECT_LE(synth::Peak(b), 1.0f);
    EXPECT_EQ(b, r.render()) << "a recipe gives the same sound every time";
    // The listed length holds the whole sound and not much silence after it.
    EXPECT_LE(b.size(), r.frames()) << "the sound would be cut";
    // Clamping b.size() to r.frames() keeps the unsigned subtraction from wrapping, so a sound
    // that is too long fails the check above and not this one as well. The silence allowed at the
    // end is 0.1 s.
    EXPECT_LE(r.frames() - std::min(b.size(), r.frames()), synth::Frames(0.1, sounds::kEffectRate));
    EXPECT_EQ(sounds::RenderFitted(r).size(), r.frames());
    EXPECT_EQ(SoundBank::Get(r.name)->frames(), r.frames()) << "the deferred length is the made length";
  }
}

TEST(SoundBank, TheLoopingEffectsJoinTheirEndsToTheirStarts) {
  for (const char* name : {"Engine", "Nitro"}) {
    SCOPED_TRACE(name);
    ExpectSeamless(*SoundBank::Get(name));
  }
}

// The held nitro: a whoosh that settles into a steady roar, not a one-off
// burst that leaves the rest of the hold silent.
TEST(SoundBank, TheNitroRoarLastsWhileTheButtonIsHeld) {
  const auto& s = SoundBank::Get("Nitro")->samples();
  // Gives the RMS level in dB between two times in seconds, the end excluded. It does not check
  // bounds, so both times must lie within the clip and the second must be the later one.
  const auto rmsAt = [&](double from, double to) {
    const auto a = static_cast<std::size_t>(from * sounds::kEffectRate);
    const auto b = static_cast<std::size_t>(to * sounds::kEffectRate);
    double sq = 0.0;
    for (std::size_t i = a; i < b; ++i) sq += (s[i] / 32767.0) * (s[i] / 32767.0);
    return 10.0 * std::log10(std::max(sq / static_cast<double>(b - a), 1e-20));
  };
  const double whoosh = rmsAt(0.1, 0.4);
  // The windows start at 1.0, 1.5 and so on up to 4.5, so the last ends at 5.0 s, the shortest
  // length the effect table accepts for Nitro. Each half second must stay less than 12 dB below
  // the opening, which a fading tail would not.
  for (double t = 1.0; t < 5.0; t += 0.5) {
    SCOPED_TRACE(t);
    EXPECT_GT(rmsAt(t, t + 0.5), whoosh - 12.0) << "the roar carries on";
    EXPECT_LT(rmsAt(t, t + 0.5), whoosh) << "below the first push";
  }
}

TEST(SoundBank, MusicTracksAreDeferredSeamlessLoopsOfAMinuteOrMore) {
  const auto tracks = SoundBank::MusicTracks();
  ASSERT_GE(tracks.size(), 4u) << "three moods to play, and a last one to spare";
  std::set<std::string> names;
  for (const auto& t : tracks) {
    SCOPED_TRACE(t->name());
    names.insert(t->name());
    // The track list and the lookup by name must hand out the same clip object, not two equal
    // copies.
    EXPECT_EQ(SoundBank::Get(t->name()), t);
    EXPECT_EQ(t->channels(), 1);
    EXPECT_EQ(t->sampleRate(), sounds::kMusicRate);
    // The spare may be shorter than a minute, but the upper limits on length and memory apply to
    // it too.
    if (t != tracks.back()) {
      EXPECT_GE(t->length(), 60.0) << "a track to hear for a few minutes has room to vary";
    }
    EXPECT_LE(t->length(), 100.0);
    EXPECT_LE(t->memoryBytes(), 4608u * 1024u);
  }
  EXPECT_EQ(names.size(), tracks.size());
  for (const auto& r : sounds::MusicRecipes()) {
    SCOPED_TRACE(r.name);
    const synth::Buffer b = r.render();
    EXPECT_EQ(b.size(), r.frames()) << "the deferred length is the rendered length";
    EXPECT_TRUE(Finite(b));
    EXPECT_LE(synth::Peak(b), 1.0f);
  }
  // Samples are read only in this last loop. The first one asked for length and size alone, which
  // a deferred clip has to know before it is rendered.
  for (const auto& t : tracks) {
    SCOPED_TRACE(t->name());
    const Level l = Measure(*t);
    EXPECT_LE(l.peak, 0.9) << "1 dB of headroom";
    EXPECT_GT(l.rmsDb, -20.0);
    EXPECT_LT(l.rmsDb, -12.0);
    EXPECT_LT(std::abs(l.dc), 0.005);
    ExpectSeamless(*t);
  }
}

TEST(SoundBank, WritesEveryClipAsWavWhenAsked) {
  const char* dir = std::getenv("SKYRAMP_SOUND_DUMP_DIR");
  // An unset variable and an empty one both skip the test, so an ordinary run writes no files.
  if (!dir || !*dir) GTEST_SKIP() << "set SKYRAMP_SOUND_DUMP_DIR to write the sounds as WAV files";
  // Missing parent directories are created as well, and a directory that already exists is
  // accepted.
  std::filesystem::create_directories(dir);
  for (const auto& n : SoundBank::EffectNames())
    EXPECT_TRUE(WriteWav((std::filesystem::path(dir) / (n + ".wav")).string(), *SoundBank::Get(n)));
  for (const auto& t : SoundBank::MusicTracks())
    EXPECT_TRUE(WriteWav((std::filesystem::path(dir) / (t->name() + ".wav")).string(), *t));
}
