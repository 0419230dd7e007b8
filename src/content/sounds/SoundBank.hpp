#pragma once
// The game's sounds, all synthesised by our own code. Effects are made the
// first time the bank is used (a few milliseconds); music tracks are deferred
// clips whose samples are made when a track first plays (or by PrepareAll).
//
// Effect names: "Click", "Click2", "Stars", "LevelComplete1", "LevelComplete2",
// "Nitro", "Engine" (a seamless loop), "Crash", "Gift". Music tracks are also
// found by name.
#include <string>
#include <string_view>
#include <vector>

#include "platform/audio/AudioClip.hpp"

namespace skyramp {

class SoundBank {
 public:
  // The clip with that name; nullptr and a warning for an unknown name.
  static AudioClipPtr Get(std::string_view name);
  // Menu theme, driving groove, calm track, and last a track the game can
  // spare (its music player never draws the last track of its list).
  static std::vector<AudioClipPtr> MusicTracks();
  static std::vector<std::string> EffectNames();
  // Synthesises every deferred clip now (a loading screen can call it).
  static void PrepareAll();
};

}  // namespace skyramp
