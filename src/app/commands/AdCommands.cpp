// The local ad stand-in's controls: finish or skip the advertisement on
// screen, and make each network always (or never) have one ready.
#include <string>

#include "app/AutomationArgs.hpp"
#include "app/CommandTable.hpp"
#include "platform/kits/local/LocalAds.hpp"

namespace skyramp {

namespace {

Json Ad(CommandContext& ctx) {
  const bool finish = ArgChoice(ctx, 0, "the action", {"finish", "skip"}) == 0;
  if (!finish && ctx.has(1)) ctx.Fail("skip takes no count");
  // Read before Finish or Skip, so the answer describes the ad that was up and not whatever is
  // left afterwards.
  const std::string shown = LocalAds::Describe();
  std::string error;
  if (finish) {
    // Without N the finish is reported once; "ad finish 3" asks for three reports.
    const int reports = ctx.has(1) ? static_cast<int>(ArgWhole(ctx, 1, "the number of reports", 1, 100)) : 1;
    if (!LocalAds::Finish(reports, &error)) ctx.Fail(error);
  } else if (!LocalAds::Skip(&error)) {
    ctx.Fail(error);
  }
  // One frame, so the game has seen the result by the next command.
  ctx.Frame();
  return Json{{"ad", finish ? "finish" : "skip"}, {"shown", shown}};
}

// Works in two passes: the words are checked and collected in answer first, and the networks are
// set after that, so a typo in the second word leaves the first network unchanged.
Json Ads(CommandContext& ctx) {
  Json answer = Json::object();
  for (std::size_t i = 0; i < ctx.argCount(); ++i) {
    const std::string& word = ctx.arg(i);
    const auto eq = word.find('=');
    // With no '=' in the word, eq is npos and substr gives the whole word, so the npos test has to
    // come before eq + 1 is used. For "first=never" the key is "first" and the fill text "never".
    const std::string key = word.substr(0, eq);
    if (eq == std::string::npos || (key != "first" && key != "second"))
      ctx.Fail("bad setting '" + word + "' (write first=ready|never or second=ready|never)");
    const auto fill = ParseAdFill(std::string_view(word).substr(eq + 1));
    if (!fill) ctx.Fail("bad fill in '" + word + "' (ready or never)");
    if (answer.contains(key)) ctx.Fail("'" + key + "' is given twice");
    answer[key] = word.substr(eq + 1);
  }
  std::string error;
  for (const auto& [key, value] : answer.items()) {
    const auto network = key == "first" ? LocalAds::Network::First : LocalAds::Network::Second;
    // The fill can be dereferenced unchecked because the same text already parsed in the loop
    // above.
    if (!LocalAds::SetFill(network, *ParseAdFill(value.get<std::string>()), &error)) ctx.Fail(error);
  }
  return answer;
}

}  // namespace

void AddAdCommands(CommandTable& t) {
  t.Add({"ad", "ad finish [N] | ad skip",
         "Finishes (watches to the end, reporting it N times) or skips the advertisement on screen.", 1, 2, Ad});
  t.Add({"ads", "ads first=ready|never second=ready|never",
         "Makes each local ad network always have an ad ready, or never.", 1, 2, Ads});
}

}  // namespace skyramp
