/*
 * Scales the turn by frame time, so its rate ignores frame rate.
 */
#include "garage/CameraMove.hpp"

#include "platform/core/Time.hpp"
#include "platform/core/Transform.hpp"

namespace skyramp {

void CameraMove::Update() { transform().RotateLocal(direction * (Speed * Time::deltaTime())); }

}  // namespace skyramp
