/*
 * Runs the main menu: on opening it loads the saved state, clears the banners and shows the
 * totals, and its buttons record choices in DataCentre for later screens to read. The handlers
 * shown here do not switch screens themselves; they set state, toggle panels or call a service.
 * Links from the configuration all pass through OpenLink, which checks them first.
 */
#include "menus/MainMenuController.hpp"

#include <string>

#include "menus/AudioManager.hpp"
#include "garage/SceneRefs.hpp"
#include "platform/core/Log.hpp"
#include "platform/core/Object.hpp"
#include "platform/core/Time.hpp"
#include "platform/device/Device.hpp"
#include "platform/device/GameConfig.hpp"
#include "platform/ui/Text.hpp"
#include "rewards/AdManager.hpp"
#include "services/GameServicesManager.hpp"
#include "state/DataCentre.hpp"

namespace skyramp {

namespace {

using DC = DataCentre;

void Click() { AudioManager::Play("Click"); }

using refs::SetText;
using refs::Show;

void ChooseEnvironment(int env, bool withAd) {
  Click();
  DC::EnvID = env;
  DC::backButtonDisable = false;
  // The ad manager is looked up only when an ad is wanted, so the third environment never asks for
  // one.
  if (AdManager* ads = withAd ? AdManager::Instance() : nullptr) ads->ShowSequence(0);
}

}  // namespace

void MainMenuController::OnEnable() {
  if (GameServicesManager* gs = GameServicesManager::Instance()) gs->ServicesSignIn();
  // The time scale is global, so a slowed or stopped value set earlier would otherwise carry over
  // into the menu.
  Time::SetTimeScale(1.0f);
  // Loading comes before ShowTotals so that the first totals shown are the stored ones.
  DC::Load();
  ShowTotals();
  previousMenu.reset();
  if (AdManager* ads = AdManager::Instance()) {
    ads->HideBanner();
    ads->HideBanner02();
    ads->HideRectangleBanner();
  }
  Device::SetKeepScreenOn(true);
}

void MainMenuController::Update() {
  // Keeps the back key working; an override without this call would drop it.
  IMenuController::Update();
  // Rewritten every frame, so coins gained while the menu is open appear without any notification.
  ShowTotals();
}

void MainMenuController::ShowTotals() {
  SetText(TotalCashText, std::to_string(DC::Coins));
  SetText(TotalScoreText, std::to_string(DC::Score));
  SetText(TotalStarText, std::to_string(DC::TotalStars));
}

void MainMenuController::StartBtn_Click() {
  // Environment 1 is the default until an environment button replaces it. Both this and the
  // cleared garage flag are set before Save, so the save sees them.
  DC::EnvID = 1;
  Click();
  DC::garage_btn = false;
  DC::Save();
}

void MainMenuController::Garage_btnClik() {
  // Marks the garage visit as browsing only, which hides Play there; StartBtn_Click clears the
  // mark again.
  DC::garage_btn = true;
  Click();
}

void MainMenuController::Environment01() { ChooseEnvironment(1, true); }
void MainMenuController::Environment02() { ChooseEnvironment(2, true); }
void MainMenuController::Environment03() { ChooseEnvironment(3, false); }

void MainMenuController::Setting_BtnClick() {
  Show(settingPanel, true);
  Click();
}

void MainMenuController::freecoins_BtnClick() {
  Show(freeCoinsPanel, true);
  Click();
}

void MainMenuController::ShowLeaderboard() {
  Click();
  if (GameServicesManager* gs = GameServicesManager::Instance()) gs->ShowLeaderboard();
}

void MainMenuController::ShowAhievements() {
  Click();
  if (GameServicesManager* gs = GameServicesManager::Instance()) gs->ShowAchievement();
}

void MainMenuController::RateUs() { Click(); }

// A refused link is logged without its text and gives false; otherwise the result is the device's
// own.
bool MainMenuController::OpenLink(const std::string& link) {
  if (!IsSafeLink(link)) {
    log::Warn("main menu: not opening the configured link (not a plain https link)");
    return false;
  }
  return Device::OpenURL(link);
}

void MainMenuController::More() {
  Click();
  OpenLink(GameConfig::Active().developerPageLink);
}

void MainMenuController::OpenPromotion(std::size_t index) {
  Click();
  const auto& links = GameConfig::Active().promotionLinks;
  // A button whose index has no configured link only makes the click sound.
  if (index < links.size()) OpenLink(links[index]);
}

// Only opens the question; YesButton does the quitting and NoButton closes the popup.
void MainMenuController::QuitGameButton() {
  Click();
  Show(ExitPopUp, true);
}

void MainMenuController::YesButton() {
  Click();
  Device::Quit();
}

void MainMenuController::NoButton() {
  Click();
  Show(ExitPopUp, false);
}

void MainMenuController::Btn_ClickSound() { Click(); }

}  // namespace skyramp
