#pragma once
// The listener's global pause: every source holds its position (isPlaying()
// stays true) and resumes where it was. The state belongs to the running
// engine's AudioSystem, so each run starts unpaused.
namespace skyramp {

class AudioListener {
 public:
  static void SetPause(bool paused);
  static bool IsPaused();
};

}  // namespace skyramp
