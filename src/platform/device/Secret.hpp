#pragma once
// A value that must never reach a log line or a file we write: formatting it
// prints "***". Read the value itself only where it is handed to a service.
#include <string>
#include <string_view>

#include <fmt/format.h>

namespace skyramp {

class Secret {
 public:
  Secret() = default;
  explicit Secret(std::string value) : value_(std::move(value)) {}

  // For the one call that hands the key to its service, nowhere else.
  const std::string& reveal() const { return value_; }
  bool empty() const { return value_.empty(); }

  bool operator==(const Secret&) const = default;

 private:
  std::string value_;
};

}  // namespace skyramp

template <>
struct fmt::formatter<skyramp::Secret> : fmt::formatter<std::string_view> {
  template <typename Ctx>
  auto format(const skyramp::Secret&, Ctx& ctx) const {
    return fmt::formatter<std::string_view>::format("***", ctx);
  }
};
