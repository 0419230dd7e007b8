/*
 * Gives a touched "gameover" object a copy of the warning material and vibrates the device, which
 * happens even when there is no material or renderer to change.
 */
#include "gameplay/Player_1.hpp"

#include "platform/core/Log.hpp"
#include "platform/core/Object.hpp"
#include "platform/device/Device.hpp"
#include "platform/render/MeshRenderer.hpp"

namespace skyramp {

void Player_1::Hand() { Device::Vibrate(); }

void Player_1::OnTriggerEnter(const Contact& contact) {
  if (contact.tag != "gameover" || !contact.other) return;
  if (new_mat)
    if (auto* mr = contact.other->GetComponent<MeshRenderer>()) mr->material = *new_mat;
  Device::Vibrate();
  log::Debug("newmaterial..");
}

}  // namespace skyramp
