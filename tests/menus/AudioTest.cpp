/*
 * Checks how the game's sounds and music follow the stored volumes and quality, using a null audio
 * device so that nothing is heard. Two small worlds build the scene: one holds an AudioManager
 * with a given list of sounds, the other a BGMUSICScript with a given list of tracks. Both reset
 * the game state first, so a test sets volumes after building its world. The SOUNDScript test
 * builds its own scene because its volume must be set before the scene starts.
 */
#include <gtest/gtest.h>

#include <set>

#include "menus/AudioManager.hpp"
#include "menus/BGMUSICScript.hpp"
#include "menus/SOUNDScript.hpp"
#include "platform/audio/AudioSource.hpp"
#include "platform/audio/AudioSystem.hpp"
#include "platform/audio/NullAudioDevice.hpp"
#include "platform/core/Random.hpp"
#include "platform/render/QualitySettings.hpp"
#include "state/DataCentre.hpp"
#include "support/TestEngine.hpp"

using namespace skyramp;

namespace {

// A constant signal in one channel at 8000 samples a second, so 0.5 seconds makes 4000 samples.
// Only its name and length matter to the tests.
AudioClipPtr Tone(const std::string& name, float seconds) {
  return AudioClip::FromFloat(name, std::vector<float>(static_cast<std::size_t>(seconds * 8000), 0.1f), 1, 8000);
}

// The audio system is added before the scene, so it is there when the manager wakes. The sounds
// are filled in while the scene is being built, ahead of the first play. The scene owns the
// manager; the pointer is good only as long as the world.
struct AudioWorld {
  test::TestEngine t;
  AudioManager* am = nullptr;
  AudioWorld(std::vector<Sound> sounds) {
    DataCentre::ResetToInitialValues();
    t.engine.AddSystem<AudioSystem>(std::make_unique<NullAudioDevice>());
    t.Scene1([&](Scene& s) {
      am = &s.CreateObject("AudioManager").AddComponent<AudioManager>();
      am->sounds = std::move(sounds);
    });
  }
};

// The volume is read again at each play, so the same source goes from 0 to 0.6. A sound at volume
// 0 still plays.
TEST(AudioManager, EffectsTakeTheSoundVolumeAtEveryPlay) {
  AudioWorld w({{"Click", Tone("click", 0.1f), 1.0f, 1.0f, false, {}}});
  DataCentre::SOUND = 0.0f;
  w.am->play("Click");
  ASSERT_TRUE(w.am->sounds[0].source);
  EXPECT_FLOAT_EQ(w.am->sounds[0].source->volume(), 0.0f);
  EXPECT_TRUE(w.am->sounds[0].source->isPlaying());
  DataCentre::SOUND = 0.6f;
  w.am->play("Click");
  EXPECT_FLOAT_EQ(w.am->sounds[0].source->volume(), 0.6f);
}

// The lookup stops at the first exact match, so "stars" finds nothing and the second "Stars" can't
// be reached by name.
TEST(AudioManager, OnlyTheFirstOfTwoSameNamedSoundsPlaysAndUnknownNamesAreIgnored) {
  AudioWorld w({{"Stars", Tone("a", 0.2f), 1, 1, false, {}}, {"Stars", Tone("b", 0.2f), 1, 1, false, {}}});
  w.am->play("stars");  // names are case-sensitive
  w.am->play("Nope");
  EXPECT_FALSE(w.am->sounds[0].source->isPlaying());
  w.am->play("Stars");
  EXPECT_TRUE(w.am->sounds[0].source->isPlaying());
  EXPECT_FALSE(w.am->sounds[1].source->isPlaying());
}

TEST(AudioManager, ALaterCopyDestroysItself) {
  AudioWorld w({});
  AudioManager* first = w.am;
  w.t.active().CreateObject("Second").AddComponent<AudioManager>();
  // The copy is gone after a frame, and the shared instance is still the first one.
  w.t.Frames(1);
  EXPECT_EQ(AudioManager::instance(), first);
  EXPECT_EQ(w.t.engine.FindObjectsOfType<AudioManager>().size(), 1u);
}

// With n tracks the draw gives 0 to n - 2, so 5 tracks give 0 to 3. A single track gives 0 and an
// empty list gives -1. The sets must be equal, so 400 draws have to hit each allowed index as well
// as avoid the others; the fixed seed keeps the result repeatable.
TEST(BGMUSICScript, DrawNeverPicksTheLastTrack) {
  struct Case {
    std::size_t count;
    std::set<int> allowed;
  };
  const Case cases[] = {{0, {-1}}, {1, {0}}, {2, {0}}, {3, {0, 1}}, {5, {0, 1, 2, 3}}};
  Random::Seed(7);
  for (const auto& c : cases) {
    std::set<int> seen;
    for (int i = 0; i < 400; ++i) seen.insert(BGMUSICScript::DrawTrack(c.count));
    EXPECT_EQ(seen, c.allowed) << c.count << " tracks";
  }
}

// The quality choice is stored before the scene is built because the script applies it when it
// starts. The frame at the end lets that start happen.
struct MusicWorld {
  test::TestEngine t;
  BGMUSICScript* music = nullptr;
  explicit MusicWorld(std::vector<AudioClipPtr> tracks, int quality = 1) {
    DataCentre::ResetToInitialValues();
    DataCentre::Quality_Level = quality;
    t.engine.AddSystem<AudioSystem>(std::make_unique<NullAudioDevice>());
    t.Scene1([&](Scene& s) {
      music = &s.CreateObject("Music").AddComponent<BGMUSICScript>();
      music->MainMenuSound = std::move(tracks);
    });
    t.Frames(1);
  }
  // This world adds no source itself, so the one found here came with the script.
  AudioSource* src() { return music->gameObject().GetComponent<AudioSource>(); }
};

// Level 0 is set before each launch and is none of the expected results, so a match proves the
// script applied it. The unknown choice 7 must leave the 4 as it is.
TEST(BGMUSICScript, AppliesTheStoredQualityAtLaunch) {
  const std::pair<int, int> cases[] = {{0, 1}, {1, 3}, {2, 5}};
  for (auto [choice, level] : cases) {
    QualitySettings::SetQualityLevel(0);
    MusicWorld w({Tone("t", 1.0f)}, choice);
    EXPECT_EQ(QualitySettings::GetQualityLevel(), level) << "choice " << choice;
  }
  QualitySettings::SetQualityLevel(4);
  MusicWorld odd({Tone("t", 1.0f)}, 7);
  EXPECT_EQ(QualitySettings::GetQualityLevel(), 4) << "an unknown choice applies nothing";
}

TEST(BGMUSICScript, FollowsTheMusicVolumeAndRepeatsASingleTrack) {
  MusicWorld w({Tone("only", 0.5f)});
  ASSERT_NE(w.src(), nullptr);
  EXPECT_TRUE(w.src()->isPlaying());
  DataCentre::MUSIC = 0.0f;
  w.t.Frames(1);
  EXPECT_FLOAT_EQ(w.src()->volume(), 0.0f);
  EXPECT_TRUE(w.src()->isPlaying()) << "music keeps playing at volume 0";
  // The track lasts 0.5 seconds, so 1.2 seconds go past its end more than once.
  w.t.RunFor(1.2);
  EXPECT_TRUE(w.src()->isPlaying()) << "the track starts again when it ends";
  EXPECT_EQ(w.src()->clip()->name(), "only");
}

// The request is a flag, so setting it twice before a frame is still one change, and the frame
// clears it. The tracks last 30 seconds, so none can end by itself here. The new one may be the
// same track, so the test looks at the playing time; "c" is last and is not drawn.
TEST(BGMUSICScript, ChangeRequestedTwiceChangesOnce) {
  Random::Seed(1);
  MusicWorld w({Tone("a", 30), Tone("b", 30), Tone("c", 30)});
  w.t.Frames(5);
  const float before = w.src()->time();
  EXPECT_GT(before, 0.0f);
  BGMUSICScript::CanChangeMusic = true;
  BGMUSICScript::CanChangeMusic = true;
  w.t.Frames(1);
  EXPECT_FALSE(BGMUSICScript::CanChangeMusic);
  EXPECT_TRUE(w.src()->isPlaying());
  EXPECT_LT(w.src()->time(), before) << "the new track starts from its beginning";
  EXPECT_NE(w.src()->clip()->name(), "c");
}

// The volume is taken once, so 0.25 remains after the setting moves to 0.6, unlike AudioManager,
// which reads it at each play. SOUND is therefore set before the scene is built.
TEST(SOUNDScript, SetsTheEffectsVolumeOnceAtStart) {
  DataCentre::ResetToInitialValues();
  test::TestEngine t;
  t.engine.AddSystem<AudioSystem>(std::make_unique<NullAudioDevice>());
  AudioSource* src = nullptr;
  DataCentre::SOUND = 0.25f;
  t.Scene1([&](Scene& s) {
    auto& o = s.CreateObject("Horn");
    src = &o.AddComponent<AudioSource>();
    o.AddComponent<SOUNDScript>();
  });
  t.Frames(1);
  EXPECT_FLOAT_EQ(src->volume(), 0.25f);
  DataCentre::SOUND = 0.6f;
  t.Frames(1);
  EXPECT_FLOAT_EQ(src->volume(), 0.25f);
}

}  // namespace
