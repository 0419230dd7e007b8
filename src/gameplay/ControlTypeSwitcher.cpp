/*
 * Re-reads the control type on enabling and every frame, so a change made elsewhere shows by the
 * next update.
 */
#include "gameplay/ControlTypeSwitcher.hpp"

#include "gameplay/HUDMenuController.hpp"
#include "platform/core/Object.hpp"
#include "platform/vehicle/OnScreenControls.hpp"

namespace skyramp {

void ControlTypeSwitcher::Apply() {
  const bool useArrows = OnScreenControls::controlType() == ControlType::Arrows;
  // SetActive is called only when the state differs, as this runs every frame.
  if (Object* a = arrows.get(); a && a->activeSelf() != useArrows) a->SetActive(useArrows);
  if (Object* w = wheel.get(); w && w->activeSelf() == useArrows) w->SetActive(!useArrows);
  if (HUDMenuController* h = hud.get()) h->ApplySteeringButtons();
}

}  // namespace skyramp
