#pragma once
// Background music: a random track of the list (never its last one), one
// after another, following the music volume every frame. Lives for the whole
// run; the splash scene, loaded once, holds the only one.
#include <vector>

#include "platform/audio/AudioClip.hpp"
#include "platform/core/Component.hpp"

namespace skyramp {

class AudioSource;

class BGMUSICScript : public Component {
 public:
  std::vector<AudioClipPtr> MainMenuSound;
  static inline bool CanChangeMusic = false;

  // A position in 0..count-2 (a list of one always gives 0); -1 for an empty list.
  static int DrawTrack(std::size_t count);

 protected:
  void Start() override;
  void Update() override;

 private:
  void GiveRandomTrack();
  AudioSource* player();
};

// The platform quality levels 1, 3 and 5 for the settings' choices 0, 1 and 2;
// -1 for any other choice (nothing is applied).
int PlatformQualityFor(int qualityChoice);
// Applies a choice through QualitySettings; returns false for an unknown choice.
bool ApplyQualityChoice(int qualityChoice);

}  // namespace skyramp
