/*
 * Keeps the commands in a vector searched by name and runs one split line against it. Run checks
 * the name and the argument count before it builds a context, so a handler is entered only with a
 * count its spec allows. Whatever the handler returns or throws then becomes a CommandOutcome.
 */
#include "app/CommandTable.hpp"

#include <exception>

#include "app/AutomationHost.hpp"

namespace skyramp {

namespace {

CommandOutcome Failure(std::string message) {
  CommandOutcome out;
  out.ok = false;
  out.answer = Json::object();
  out.answer["ok"] = false;
  out.answer["error"] = std::move(message);
  return out;
}

std::string Plural(std::size_t n, std::string_view word) {
  return std::to_string(n) + " " + std::string(word) + (n == 1 ? "" : "s");
}

}  // namespace

void CommandTable::Add(CommandSpec spec) {
  for (auto& c : commands_)
    if (c.name == spec.name) {
      // Replaced in place, so the command keeps its position in the list and in the
      // unknown-command message.
      c = std::move(spec);
      return;
    }
  commands_.push_back(std::move(spec));
}

// The pointer leads into the vector, so it must not be kept across a later Add, which can move the
// elements.
const CommandSpec* CommandTable::Find(std::string_view name) const {
  for (const auto& c : commands_)
    if (c.name == name) return &c;
  return nullptr;
}

CommandOutcome CommandTable::Run(AutomationHost& host, std::span<const std::string> tokens) const {
  if (tokens.empty()) return Failure("empty command");
  const std::string& name = tokens.front();
  const CommandSpec* spec = Find(name);
  if (!spec) {
    std::string known;
    for (const auto& c : commands_) known += (known.empty() ? "" : ", ") + c.name;
    return Failure("unknown command '" + name + "' (commands: " + known + ")");
  }
  // The name is not an argument: "frames 60" gives n = 1.
  const std::size_t n = tokens.size() - 1;
  if (n < spec->minArgs)
    return Failure(name + ": missing argument (expected at least " + Plural(spec->minArgs, "argument") +
                   "; usage: " + spec->usage + ")");
  if (n > spec->maxArgs)
    return Failure(name + ": too many arguments (expected at most " + Plural(spec->maxArgs, "argument") +
                   "; usage: " + spec->usage + ")");

  // The context only views name and tokens, so the tokens must stay alive until the handler has
  // returned.
  CommandContext ctx(host, name, tokens.subspan(1));
  CommandOutcome out;
  try {
    // A spec without a handler succeeds and answers with no extra fields.
    Json fields = spec->run ? spec->run(ctx) : Json::object();
    out.answer = Json::object();
    // Written before the handler's fields because the ordered object keeps insertion order. A
    // result that is not an object adds nothing.
    out.answer["ok"] = true;
    if (fields.is_object()) {
      for (auto& [k, v] : fields.items()) out.answer[k] = std::move(v);
    }
  } catch (const CommandError& e) {
    // A message made by ctx.Fail already begins with the command name; the two branches below put
    // it there themselves.
    out = Failure(e.what());
  } catch (const std::exception& e) {
    out = Failure(name + ": " + e.what());
  } catch (...) {
    out = Failure(name + ": failed with an unknown exception");
  }
  // Read after the catch blocks, so a command that failed can still end the run.
  out.endRun = ctx.stopped();
  return out;
}

CommandTable StandardCommands() {
  CommandTable t;
  AddFlowCommands(t);
  AddInputCommands(t);
  AddUiCommands(t);
  AddCarCommands(t);
  AddStateCommands(t);
  AddAdCommands(t);
  return t;
}

}  // namespace skyramp
