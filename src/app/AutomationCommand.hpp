#pragma once
// One automation command: its name, usage, argument count and handler.
//
// A handler returns the fields of its answer (merged into {"ok":true,...})
// or throws CommandError with the reason; any other exception is reported
// the same way, so nothing escapes a command.
#include <cstddef>
#include <functional>
#include <span>
#include <stdexcept>
#include <string>
#include <string_view>

#include <nlohmann/json.hpp>

namespace skyramp {

class AutomationHost;
class Engine;

// Answers keep their fields in the order written, "ok" first.
using Json = nlohmann::ordered_json;

class CommandError : public std::runtime_error {
 public:
  using std::runtime_error::runtime_error;
};

// What a handler works with.
class CommandContext {
 public:
  CommandContext(AutomationHost& host, std::string_view command, std::span<const std::string> args)
      : host_(host), command_(command), args_(args) {}

  AutomationHost& host() const { return host_; }
  Engine& engine() const;
  std::string_view command() const { return command_; }
  std::span<const std::string> args() const { return args_; }
  std::size_t argCount() const { return args_.size(); }
  bool has(std::size_t i) const { return i < args_.size(); }
  const std::string& arg(std::size_t i) const;

  // Runs one frame. Throws CommandError when the frame threw; returns false
  // when the run must end (then the command should answer at once).
  bool Frame();
  bool stopped() const { return stopped_; }
  // Ends the run after this command's answer (`quit`).
  void EndRun() { stopped_ = true; }

  // Throws CommandError("<command>: <message>").
  [[noreturn]] void Fail(const std::string& message) const;

 private:
  AutomationHost& host_;
  std::string_view command_;
  std::span<const std::string> args_;
  bool stopped_ = false;
};

using CommandHandler = std::function<Json(CommandContext&)>;

struct CommandSpec {
  std::string name;
  std::string usage;    // "wait-scene NAME [TIMEOUT]"
  std::string summary;  // one sentence on what it does and answers
  std::size_t minArgs = 0;
  std::size_t maxArgs = 0;
  CommandHandler run;
};

}  // namespace skyramp
