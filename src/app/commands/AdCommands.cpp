// The local ad stand-in's controls. The ad system is not part of the game
// yet, so these answer that they are not available.
#include "app/CommandTable.hpp"

namespace skyramp {

namespace {

Json NotYet(CommandContext& ctx) { ctx.Fail("not available yet (the game has no ad system yet)"); }

}  // namespace

void AddAdCommands(CommandTable& t) {
  t.Add({"ad", "ad finish [N] | ad skip",
         "Finishes (watches to the end) or skips the advertisement on screen.", 1, 2, NotYet});
  t.Add({"ads", "ads first=ready|never second=ready|never",
         "Makes each local ad network always have an ad ready, or never.", 1, 2, NotYet});
}

}  // namespace skyramp
