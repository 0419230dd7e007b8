#include "services/MarketingIconScript.hpp"

#include "platform/core/Object.hpp"
#include "rewards/AdManager.hpp"

namespace skyramp {

void MarketingIconScript::Start() {
  for (auto& icon : marketingICONS)
    if (Object* o = icon.get()) o->SetActive(false);
  // Without an ad facade there is no release date to pass: the icons stay hidden.
  AdManager* ads = AdManager::Instance();
  if (!ads || !ads->ShowAdsForTimeCheck()) return;
  for (auto& icon : marketingICONS)
    if (Object* o = icon.get()) o->SetActive(true);
}

}  // namespace skyramp
