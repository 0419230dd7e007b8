#pragma once
// The playback clock of a voice that no sound card times: its position moves
// by real time times pitch while it plays. Used by the silent device and for
// voices a real device has no channel for, so game logic sees a clip end on
// time either way.
#include <cmath>

#include "platform/audio/AudioDevice.hpp"

namespace skyramp {

struct VoiceClock {
  double position = 0.0;  // seconds
  double length = 0.0;
  VoiceParams params;

  bool running(bool listenerPaused) const {
    return !params.paused && (!listenerPaused || params.ignoreListenerPause);
  }

  // Moves the clock; false once a non-looping clip has played to its end.
  bool Advance(double seconds, bool listenerPaused) {
    if (!running(listenerPaused) || !(seconds > 0.0)) return true;
    position += seconds * static_cast<double>(params.pitch);
    // A hair of tolerance so 60 frames of 1/60 s end a 1 s clip.
    if (position < length - 1e-9) return true;
    if (!params.loop || !(length > 0.0)) return false;
    position = std::fmod(position, length);
    return true;
  }
};

}  // namespace skyramp
