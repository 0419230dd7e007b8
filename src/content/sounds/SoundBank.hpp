#pragma once
// The game's sounds, all synthesised by our own code. Every clip is deferred:
// listing the bank costs nothing, and the samples are made on the audio
// worker thread when a player with a real output first needs them (the sound
// manager and the music player ask for theirs at start), or at once by a
// direct samples() call or PrepareAll. Headless runs never make them.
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
  // Synthesises every clip now, on this thread.
  static void PrepareAll();
  // Queues every clip for the worker thread: effects first, then music.
  static void PrepareAllInBackground();
};

}  // namespace skyramp
