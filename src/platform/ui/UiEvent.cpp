/*
 * Keeps callbacks in the order they were added, each with an operation and argument name that
 * serve both lookup and the log message when a callback throws.
 */
#include "platform/ui/UiEvent.hpp"

#include <exception>

#include "platform/core/Log.hpp"

namespace skyramp {

void UiEvent::Add(std::string operation, std::function<void()> fn) {
  bindings_.push_back({std::move(operation), {}, std::move(fn)});
}

void UiEvent::Add(std::string operation, std::string argument, std::function<void()> fn) {
  bindings_.push_back({std::move(operation), std::move(argument), std::move(fn)});
}

void UiEvent::Invoke() const {
  // A copy: a handler may rewire this very event (or destroy its owner).
  const std::vector<UiBinding> calls = bindings_;
  for (const UiBinding& b : calls) {
    // Calling an empty std::function would throw, so a binding that carries only names is skipped
    // without a log entry.
    if (!b.fn) continue;
    try {
      b.fn();
    } catch (const std::exception& e) {
      log::Error("binding {}({}) failed: {}", b.operation, b.argument, e.what());
    } catch (...) {
      log::Error("binding {}({}) failed", b.operation, b.argument);
    }
  }
}

// An empty argument matches bindings with any argument, so it cannot single out those added
// without one.
bool UiEvent::Has(std::string_view operation, std::string_view argument) const {
  for (const UiBinding& b : bindings_)
    if (b.operation == operation && (argument.empty() || b.argument == argument)) return true;
  return false;
}

}  // namespace skyramp
