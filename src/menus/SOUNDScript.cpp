/*
 * Copies the stored effects volume into the AudioSource on its object, if there is one.
 */
#include "menus/SOUNDScript.hpp"

#include "platform/audio/AudioSource.hpp"
#include "platform/core/Object.hpp"
#include "state/DataCentre.hpp"

namespace skyramp {

void SOUNDScript::Start() {
  if (auto* src = gameObject().GetComponent<AudioSource>()) src->SetVolume(DataCentre::SOUND);
}

}  // namespace skyramp
