// The game's own music list in the music player: level starts draw every
// track but the last (the spare), the player follows the music volume every
// frame.
#include <gtest/gtest.h>

#include <map>

#include "content/sounds/SoundBank.hpp"
#include "menus/BGMUSICScript.hpp"
#include "platform/audio/AudioSource.hpp"
#include "platform/audio/AudioSystem.hpp"
#include "platform/audio/NullAudioDevice.hpp"
#include "platform/core/Random.hpp"
#include "state/DataCentre.hpp"
#include "support/TestEngine.hpp"

using namespace skyramp;

// One music object is run through 120 simulated level starts on an AudioSystem with a null device.
// Each pass raises CanChangeMusic, sets DataCentre::MUSIC and advances a single frame, so the new
// draw and the new volume must both take effect within that frame. The data centre and the random
// seed are set before anything is created, so the tally does not depend on what ran earlier.
TEST(GameMusic, LevelStartsDrawEveryTrackButTheSpareAndTheMusicVolumeHoldsEveryFrame) {
  DataCentre::ResetToInitialValues();
  Random::Seed(11);
  const auto tracks = SoundBank::MusicTracks();
  ASSERT_GE(tracks.size(), 4u) << "three tracks to hear, and the spare at the end";
  test::TestEngine t;
  t.engine.AddSystem<AudioSystem>(std::make_unique<NullAudioDevice>());
  BGMUSICScript* music = nullptr;
  t.Scene1([&](Scene& s) {
    music = &s.CreateObject("BGMusic").AddComponent<BGMUSICScript>();
    music->MainMenuSound = tracks;
  });
  t.Frames(1);
  AudioSource* src = music->gameObject().GetComponent<AudioSource>();
  ASSERT_NE(src, nullptr);

  std::map<std::string, int> played;
  // Zero is among the volumes, so a muted source must still count as playing and keep its clip.
  const float volumes[] = {0.6f, 0.0f, 0.6f, 0.25f};
  for (int level = 0; level < 120; ++level) {
    BGMUSICScript::CanChangeMusic = true;  // what a level start does
    DataCentre::MUSIC = volumes[level % 4];
    t.Frames(1);
    ASSERT_TRUE(src->isPlaying());
    ASSERT_NE(src->clip(), nullptr);
    EXPECT_FLOAT_EQ(src->volume(), DataCentre::MUSIC) << "the volume is set on the frame it changes";
    ++played[src->clip()->name()];
  }
  EXPECT_EQ(played.count(tracks.back()->name()), 0u) << "the last track is never drawn";
  // With 4 tracks the bound is 120 / 4 / 2 = 15, while three drawn tracks would average 40 plays
  // each.
  for (std::size_t i = 0; i + 1 < tracks.size(); ++i)
    EXPECT_GT(played[tracks[i]->name()], 120 / static_cast<int>(tracks.size()) / 2) << tracks[i]->name();
}
