#pragma once
// Whether a local ad network has ads to give (automation: "ads first=never").
#include <optional>
#include <string_view>

namespace skyramp {

enum class AdFill { Ready, Never };

inline std::optional<AdFill> ParseAdFill(std::string_view s) {
  if (s == "ready") return AdFill::Ready;
  if (s == "never") return AdFill::Never;
  return std::nullopt;
}

}  // namespace skyramp
