/*
 * Show writes the amount and starts a real-time count in shownFor_, and Update hides the panel
 * once showSeconds have passed; a negative count means hidden.
 */
#include "gameplay/CoinPopup.hpp"

#include <string>

#include "platform/core/Engine.hpp"
#include "platform/core/Object.hpp"
#include "platform/core/Time.hpp"
#include "platform/ui/Text.hpp"

namespace skyramp {

CoinPopup* CoinPopup::Find() { return Engine::Get().FindObjectOfType<CoinPopup>(/*includeInactive=*/true); }

void CoinPopup::Show(int32_t coins) {
  if (Text* t = label.get()) t->text = "+" + std::to_string(coins);
  if (Object* p = panel.get()) p->SetActive(true);
  // Calling Show again while the popup is up restarts the full display time.
  shownFor_ = 0.0f;
}

void CoinPopup::Update() {
  if (shownFor_ < 0.0f) return;
  shownFor_ += Time::unscaledDeltaTime();
  if (shownFor_ < showSeconds) return;
  shownFor_ = -1.0f;
  if (Object* p = panel.get()) p->SetActive(false);
}

}  // namespace skyramp
