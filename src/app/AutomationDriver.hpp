#pragma once
// Runs automation scripts against a running game, one command per line, and
// answers each with one JSON line (see docs/automation.md).
//
// The first failing command ends the run with status 1 unless keepGoing;
// with keepGoing the run goes on and still ends with 1. End of input, `quit`,
// or the game asking to quit end it with 0 when nothing failed.
#include <iosfwd>
#include <optional>
#include <string>
#include <string_view>

#include "app/CommandTable.hpp"

namespace skyramp {

class AutomationHost;

class AutomationDriver {
 public:
  explicit AutomationDriver(AutomationHost& host, CommandTable table = StandardCommands());

  // One script line; nullopt for a blank or comment line. Never throws.
  std::optional<CommandOutcome> Execute(std::string_view line);

  // Reads lines until the input ends or the run is over; returns the exit status.
  int Run(std::istream& in, std::ostream& out, bool keepGoing);

  bool runEnded() const { return ended_; }
  bool anyFailed() const { return failed_; }
  const CommandTable& table() const { return table_; }

  // One answer as a line of JSON; text that is not valid UTF-8 is replaced
  // rather than refused.
  static std::string Dump(const Json& answer);

 private:
  AutomationHost& host_;
  CommandTable table_;
  bool ended_ = false;
  bool failed_ = false;
};

}  // namespace skyramp
