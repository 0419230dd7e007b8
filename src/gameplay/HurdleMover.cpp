/*
 * Adds a fixed local y rotation on every Update, unscaled by frame time.
 */
#include "gameplay/HurdleMover.hpp"

#include "platform/core/Transform.hpp"

namespace skyramp {

void HurdleMover::Update() { transform().RotateLocal({0.0f, speed, 0.0f}); }

}  // namespace skyramp
