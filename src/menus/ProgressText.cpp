#include "menus/ProgressText.hpp"

#include <algorithm>
#include <cfenv>
#include <cmath>

namespace skyramp {

std::string PercentageText(float fillAmount) {
  const float f = std::isfinite(fillAmount) ? std::clamp(fillAmount, 0.0f, 1.0f) : 0.0f;
  // rint honours the current rounding mode, which is to-nearest-even by default.
  const double pct = std::rint(static_cast<double>(f) * 100.0);
  return std::to_string(static_cast<int>(pct)) + "%";
}

float AdvanceBar(float fillAmount, float gameDelta) {
  const float f = fillAmount + 0.1f * gameDelta;
  return std::isfinite(f) ? std::clamp(f, 0.0f, 1.0f) : 0.0f;
}

}  // namespace skyramp
