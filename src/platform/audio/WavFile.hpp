#pragma once
// Writes a clip as a 16-bit PCM WAV file (for listening to our synthesised
// sounds outside the game and checking them with audio tools).
#include <string>

#include "platform/audio/AudioClip.hpp"

namespace skyramp {

// False, with a warning, when the file cannot be written.
bool WriteWav(const std::string& path, const AudioClip& clip);

}  // namespace skyramp
