/*
 * Feeds script lines one at a time through the parser and the command table and writes each answer
 * as it comes. Execute records a failure and the end of the run in two flags that are never
 * cleared, so they describe the driver's whole life; Run reads them to decide when to stop and
 * what status to return.
 */
#include "app/AutomationDriver.hpp"

#include <istream>
#include <ostream>

#include "app/AutomationHost.hpp"
#include "app/AutomationParser.hpp"
#include "platform/core/Log.hpp"

namespace skyramp {

AutomationDriver::AutomationDriver(AutomationHost& host, CommandTable table) : host_(host), table_(std::move(table)) {}

std::optional<CommandOutcome> AutomationDriver::Execute(std::string_view line) {
  ParsedLine parsed = ParseCommandLine(line);
  if (parsed.empty()) return std::nullopt;
  CommandOutcome out;
  if (!parsed.ok()) {
    out.ok = false;
    out.answer = Json::object();
    out.answer["ok"] = false;
    out.answer["error"] = "malformed line: " + parsed.error;
  } else {
    out = table_.Run(host_, parsed.tokens);
  }
  if (!out.ok) failed_ = true;
  if (out.endRun) ended_ = true;
  return out;
}

int AutomationDriver::Run(std::istream& in, std::ostream& out, bool keepGoing) {
  std::string line;
  // ended_ is tested first, so no further line is taken from the input once the run is over.
  while (!ended_ && std::getline(in, line)) {
    auto outcome = Execute(line);
    if (!outcome) continue;
    // Flushed at once, so a program that waits for this answer before sending its next line does
    // not hang.
    out << Dump(outcome->answer) << '\n' << std::flush;
    if (!outcome->ok) {
      log::Debug("automation: '{}' failed", line);
      if (!keepGoing) return 1;
    }
  }
  return failed_ ? 1 : 0;
}

std::string AutomationDriver::Dump(const Json& answer) {
  return answer.dump(-1, ' ', false, nlohmann::detail::error_handler_t::replace);
}

}  // namespace skyramp
