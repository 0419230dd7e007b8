/*
 * Tints touched "gameover" objects blue, for solid contacts and triggers alike, through the
 * TintObject helper it shares with playercontroller; a "gamecomplete" trigger is merely logged.
 */
#include "gameplay/Trigger_Script.hpp"

#include "gameplay/playercontroller.hpp"
#include "platform/core/Log.hpp"

namespace skyramp {

namespace {
constexpr glm::vec4 kMarkBlue{0.0f, 0.0f, 1.0f, 1.0f};
}

void Trigger_Script::OnCollisionEnter(const Contact& contact) {
  if (contact.tag != "gameover") return;
  // TintObject accepts a null object, so no check is needed here.
  TintObject(contact.other, kMarkBlue);
  log::Debug("Trigger....");
}

void Trigger_Script::OnTriggerEnter(const Contact& contact) {
  if (contact.tag == "gameover") {
    TintObject(contact.other, kMarkBlue);
    log::Debug("trigger");
  } else if (contact.tag == "gamecomplete") {
    log::Debug("complete");
  }
}

}  // namespace skyramp
