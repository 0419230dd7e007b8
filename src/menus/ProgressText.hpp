#pragma once
// The loading bars' percentage label: fill × 100 rounded to nearest, halves to
// even, then "%". The fill is held within 0..1.
#include <string>

namespace skyramp {

std::string PercentageText(float fillAmount);
// fill + 0.1 × game-time step, held within 0..1 (the cosmetic bar speed).
float AdvanceBar(float fillAmount, float gameDelta);

}  // namespace skyramp
