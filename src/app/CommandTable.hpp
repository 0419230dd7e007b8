#pragma once
// The automation commands by name. Running a line here checks the argument
// count against the command's spec, calls its handler and turns whatever
// happens into one answer: {"ok":true,...} or {"ok":false,"error":"..."}.
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "app/AutomationCommand.hpp"

namespace skyramp {

class AutomationHost;

struct CommandOutcome {
  Json answer;
  bool ok = true;
  bool endRun = false;  // quit, or the game or window ended the run
};

class CommandTable {
 public:
  // A second command of the same name replaces the first (tests use this
  // to put a fake in place of a real handler).
  void Add(CommandSpec spec);
  const CommandSpec* Find(std::string_view name) const;
  const std::vector<CommandSpec>& commands() const { return commands_; }

  // tokens[0] is the command, the rest its arguments; never throws.
  CommandOutcome Run(AutomationHost& host, std::span<const std::string> tokens) const;

 private:
  std::vector<CommandSpec> commands_;
};

// Every command of the game's automation protocol.
CommandTable StandardCommands();

// The command groups (one file each under app/commands).
void AddFlowCommands(CommandTable& table);
void AddInputCommands(CommandTable& table);
void AddUiCommands(CommandTable& table);
void AddStateCommands(CommandTable& table);
void AddCarCommands(CommandTable& table);
void AddAdCommands(CommandTable& table);

}  // namespace skyramp
