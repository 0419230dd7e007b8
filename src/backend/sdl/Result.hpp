#pragma once
// A value or the reason there is none. Backend set-up returns these instead of
// throwing, so the app can print the message and suggest the headless mode.
#include <optional>
#include <string>
#include <utility>

namespace skyramp::sdl {

template <typename T>
class Result {
 public:
  static Result Ok(T value) {
    Result r;
    r.value_.emplace(std::move(value));
    return r;
  }
  static Result Fail(std::string message) {
    Result r;
    r.error_ = std::move(message);
    return r;
  }

  bool ok() const { return value_.has_value(); }
  explicit operator bool() const { return ok(); }
  // Only meaningful when ok().
  T& value() { return *value_; }
  T take() { return std::move(*value_); }
  const std::string& error() const { return error_; }

 private:
  Result() = default;
  std::optional<T> value_;
  std::string error_;
};

}  // namespace skyramp::sdl
