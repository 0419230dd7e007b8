/*
 * Loads the saved state first, then starts the timed move to the main menu and sets up the
 * banners. The progress bar runs separately in Update and does not measure the load.
 */
#include "menus/SplashScript.hpp"

#include "menus/ProgressText.hpp"
#include "platform/core/Engine.hpp"
#include "platform/device/Device.hpp"
#include "platform/ui/Image.hpp"
#include "platform/ui/Text.hpp"
#include "rewards/AdManager.hpp"
#include "state/DataCentre.hpp"

namespace skyramp {

void SplashScript::Start() {
  DataCentre::Load();
  StartSequence(LoadMenuAfterASecond());
  if (auto* ads = AdManager::Instance()) {
    ads->ShowRectangleBanner();
    ads->HideBanner02();
    if (ads->ShowAdsForTimeCheck()) ads->ShowBanner();
  }
  Device::SetKeepScreenOn(true);
}

Sequence SplashScript::LoadMenuAfterASecond() {
  co_await WaitRealtime{1.0f};
  Engine::Get().scenes().LoadSceneAsync("MainMenu");
}

void SplashScript::Update() {
  if (Image* bar = slider.get()) {
    // At 0.1 per second a bar starting empty reads about 10% when the one-second wait ends.
    bar->fillAmount = AdvanceBar(bar->fillAmount, Time::deltaTime());
    if (Text* label = ProgressText.get()) label->text = PercentageText(bar->fillAmount);
  }
}

}  // namespace skyramp
