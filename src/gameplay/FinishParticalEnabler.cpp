/*
 * Enabling the controller after the finish starts a timed switch-off, and OnDisable then hides the
 * effect, so disabling the object by other means ends the effect too.
 */
#include "gameplay/FinishParticalEnabler.hpp"

#include "gameplay/playercontroller.hpp"
#include "platform/core/Engine.hpp"
#include "platform/core/Object.hpp"

namespace skyramp {

void FinishParticalEnabler::OnEnable() {
  if (!finishParticals) finishParticals = Engine::Get().FindWithTag("FinishParticals");
  // The finish flag must be set before this object is enabled; it is not checked again until the
  // next enabling.
  if (playercontroller::isFinish) StartSequence(SwitchOffLater());
}

void FinishParticalEnabler::OnDisable() {
  if (Object* fx = finishParticals.get())
    if (Object* first = fx->child(0)) first->SetActive(false);
}

Sequence FinishParticalEnabler::SwitchOffLater() {
  co_await WaitRealtime{kShowSeconds};
  gameObject().SetActive(false);
}

}  // namespace skyramp
