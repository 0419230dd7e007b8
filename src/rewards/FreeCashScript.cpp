/*
 * Copies the coin, score and star totals from DataCentre into the panel's labels on every update,
 * so a change needs no notification; a label that is not set is skipped.
 */
#include "rewards/FreeCashScript.hpp"

#include <string>

#include "garage/SceneRefs.hpp"
#include "platform/ui/Text.hpp"
#include "state/DataCentre.hpp"

namespace skyramp {

namespace {
void SetNumber(const Ref<Text>& label, int32_t v) {
  if (Text* t = label.get()) t->text = std::to_string(v);
}
}  // namespace

void FreeCashScript::Update() {
  SetNumber(TotalCoinsText, DataCentre::Coins);
  SetNumber(TotalScoreText, DataCentre::Score);
  SetNumber(TotalStarText, DataCentre::TotalStars);
}

void FreeCashScript::CloseFreeCashPopup() { refs::Show(FreeCashPopup, false); }

}  // namespace skyramp
