// Keyboard keys and the pointer, fed into the engine's input as a backend
// would. Each runs one frame so the game has seen it by the next command.
#include "app/AutomationArgs.hpp"
#include "app/AutomationHost.hpp"
#include "app/CommandTable.hpp"
#include "platform/core/Engine.hpp"
#include "platform/input/Input.hpp"

namespace skyramp {

namespace {

// The reference canvas the pointer's coordinates are given in.
constexpr double kCanvasWidth = 1920.0;
constexpr double kCanvasHeight = 1080.0;

// Key::Unknown is refused as well as an unmatched name, so the handlers send a real key. The
// dereference at the end depends on Fail not returning.
Key ArgKey(const CommandContext& ctx) {
  const std::string& name = ctx.arg(0);
  auto k = KeyFromName(name);
  if (!k || *k == Key::Unknown) ctx.Fail("unknown key '" + name + "' (for example Escape, Space, Left, L, F1, 0)");
  return *k;
}

// The name comes from KeyName and not from the typed argument, so the answer shows the key that
// was resolved.
Json KeyAnswer(Key k, CommandContext& ctx, int frames) {
  return Json{{"key", std::string(KeyName(k))}, {"frames", frames}, {"frame", ctx.engine().time().frame}};
}

Json KeyPress(CommandContext& ctx) {
  const Key k = ArgKey(ctx);
  Input& in = ctx.engine().input();
  // Press and release need a frame between them; sent together, the game would have no frame in
  // which the key is down.
  in.OnKey(k, true);
  int frames = 0;
  if (ctx.Frame()) ++frames;
  in.OnKey(k, false);
  // The release is sent even if the run stopped during the first frame; just the second frame is
  // left out. The count is normally 2 and lower when the run ends early.
  if (!ctx.stopped() && ctx.Frame()) ++frames;
  return KeyAnswer(k, ctx, frames);
}

Json KeyDown(CommandContext& ctx) {
  const Key k = ArgKey(ctx);
  // Nothing here lets go of the key, so it stays down over later commands until a key-up for it.
  ctx.engine().input().OnKey(k, true);
  ctx.Frame();
  return KeyAnswer(k, ctx, 1);
}

Json KeyUp(CommandContext& ctx) {
  const Key k = ArgKey(ctx);
  ctx.engine().input().OnKey(k, false);
  ctx.Frame();
  return KeyAnswer(k, ctx, 1);
}

Json Pointer(CommandContext& ctx) {
  const std::size_t action = ArgChoice(ctx, 0, "the action", {"down", "move", "up"});
  const double x = ArgDecimal(ctx, 1, "X", 0.0, kCanvasWidth);
  const double y = ArgDecimal(ctx, 2, "Y", 0.0, kCanvasHeight);
  // The input takes window coordinates, so the host converts the canvas point first; the answer
  // gives both for comparison.
  const glm::vec2 window = ctx.host().CanvasToWindow({static_cast<float>(x), static_cast<float>(y)});
  Input& in = ctx.engine().input();
  // The move goes first so that a press or release happens at the new point and not at the
  // previous one. "move" is action 1 and sends no button change.
  in.OnMouseMove(window);
  if (action == 0) in.OnMouseButton(0, true);
  if (action == 2) in.OnMouseButton(0, false);
  ctx.Frame();
  return Json{{"pointer", ctx.arg(0)}, {"x", x}, {"y", y}, {"windowX", JsonFloat(window.x)},
              {"windowY", JsonFloat(window.y)}};
}

}  // namespace

void AddInputCommands(CommandTable& t) {
  t.Add({"key", "key NAME", "Presses a key for one frame, then releases it (two frames).", 1, 1, KeyPress});
  t.Add({"key-down", "key-down NAME", "Holds a key down (runs one frame).", 1, 1, KeyDown});
  t.Add({"key-up", "key-up NAME", "Releases a key (runs one frame).", 1, 1, KeyUp});
  t.Add({"pointer", "pointer down|move|up X Y",
         "Moves the pointer to (X, Y) in reference-canvas pixels (1920x1080) and presses or releases it (runs one "
         "frame).",
         3, 3, Pointer});
}

}  // namespace skyramp
