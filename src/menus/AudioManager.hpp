#pragma once
// The one sound-effect player: a table of named sounds, each with its own
// audio player made at start; screens ask for a sound by name.
#include <string>
#include <vector>

#include "platform/audio/AudioClip.hpp"
#include "platform/core/Component.hpp"
#include "platform/core/Ref.hpp"

namespace skyramp {

class AudioSource;

struct Sound {
  std::string name;
  AudioClipPtr clip;
  float volume = 1.0f;
  float pitch = 1.0f;
  bool loop = false;
  Ref<AudioSource> source;  // made at start
};

class AudioManager : public Component {
 public:
  std::vector<Sound> sounds;

  static AudioManager* instance() { return instance_.get(); }
  // Plays the first sound of that exact name at the effects volume; unknown names do nothing.
  void play(const std::string& name);
  // The same through the live manager, when there is one.
  static void Play(const std::string& name);

 protected:
  void Awake() override;
  bool wantsUpdate() const override { return false; }

 private:
  static inline Ref<AudioManager> instance_;
};

}  // namespace skyramp
