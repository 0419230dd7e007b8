// The player's car: on-screen controls, the autopilot and the car's state.
#include <string>

#include "app/AutomationArgs.hpp"
#include "app/CommandTable.hpp"
#include "platform/core/Engine.hpp"
#include "platform/core/Object.hpp"
#include "platform/vehicle/Autopilot.hpp"
#include "platform/vehicle/OnScreenControls.hpp"
#include "platform/vehicle/VehicleController.hpp"
#include "platform/vehicle/VehicleStatus.hpp"

namespace skyramp {

namespace {

// Same order as the word list in Control, which uses the position from ArgChoice as the index
// here: "left" is position 2 and gives OnScreenControl::Left. Changing one list without the other
// would work the wrong control.
constexpr OnScreenControl kControls[] = {OnScreenControl::Gas, OnScreenControl::Brake, OnScreenControl::Left,
                                         OnScreenControl::Right, OnScreenControl::Nitro};

Json Control(CommandContext& ctx) {
  const std::size_t which = ArgChoice(ctx, 0, "the control", {"gas", "brake", "left", "right", "nitro"});
  const bool down = ArgChoice(ctx, 1, "the state", {"down", "up"}) == 0;
  const OnScreenControl c = kControls[which];
  if (down) {
    OnScreenControls::Press(c);
  } else {
    OnScreenControls::Release(c);
  }
  // One frame runs so that the game has had a turn with the new control state before the next
  // command.
  ctx.Frame();
  return Json{{"control", ctx.arg(0)}, {"down", down}};
}

// Prefers the autopilot on the active car's own object. When there is no such car, or it carries
// none, the engine is searched with inactive ones included; null means that search found nothing
// either.
Autopilot* FindAutopilot(const Engine& engine) {
  if (VehicleController* car = FindActiveVehicle(engine))
    if (Autopilot* a = car->gameObject().GetComponent<Autopilot>()) return a;
  return engine.FindObjectOfType<Autopilot>(/*includeInactive=*/true);
}

Json AutopilotCommand(CommandContext& ctx) {
  const bool on = ArgChoice(ctx, 0, "the state", {"on", "off"}) == 0;
  // Checked first, because FindAutopilot can return a pilot even when no car is driving.
  if (!FindActiveVehicle(ctx.engine())) ctx.Fail("no car is driving");
  Autopilot* pilot = FindAutopilot(ctx.engine());
  if (!pilot) ctx.Fail("this scene has no autopilot for the car");
  // A route needs two points to have a stretch to drive along. Turning the pilot off is accepted
  // with any route.
  if (on && pilot->route.size() < 2) ctx.Fail("the autopilot has no route here");
  pilot->SetEnabled(on);
  return Json{{"autopilot", on}, {"path", pilot->gameObject().path()}};
}

Json Car(CommandContext& ctx) {
  // Holds nothing when no car is driving, and the lines below dereference it, so they depend on
  // Fail not returning.
  auto s = ActiveVehicleStatus(ctx.engine());
  if (!s) ctx.Fail("no car is driving");
  return Json{{"position", Json::array({JsonFloat(s->position.x), JsonFloat(s->position.y), JsonFloat(s->position.z)})},
              {"speed", JsonFloat(s->speedKmh)},
              {"forwardSpeed", JsonFloat(s->forwardSpeedKmh)},
              {"topSpeed", JsonFloat(s->maxSpeed)},
              {"torque", JsonFloat(s->engineTorque)},
              {"engineRunning", s->engineRunning},
              {"wheelsOnGround", s->wheelsOnGround},
              {"enabled", s->enabled}};
}

}  // namespace

void AddCarCommands(CommandTable& t) {
  t.Add({"control", "control gas|brake|left|right|nitro down|up",
         "Holds or releases an on-screen driving control (runs one frame).", 2, 2, Control});
  t.Add({"autopilot", "autopilot on|off", "Lets the level bot drive the car, or stops it.", 1, 1, AutopilotCommand});
  t.Add({"car", "car", "Position, speed, top speed, engine torque, engine running, wheels on the ground.", 0, 0, Car});
}

}  // namespace skyramp
