/*
 * Shows one loading panel and advances its bar by frame time, with no link to real loading
 * progress. Loading_Index is static and picks the panel on enabling, so it must be set before the
 * screen is activated. The smaller components run a single bar, tie an object to the main-menu
 * scene and keep an object across loads.
 */
#include "menus/LoadingScript.hpp"

#include "menus/ProgressText.hpp"
#include "platform/core/Engine.hpp"
#include "platform/ui/Image.hpp"
#include "platform/ui/Text.hpp"
#include "rewards/AdManager.hpp"

namespace skyramp {

void LoadingScript::OnEnable() {
  for (auto& p : LoadingPanels)
    if (Object* o = p.get()) o->SetActive(false);
  if (Object* shown = At(LoadingPanels, Loading_Index)) shown->SetActive(true);
  if (auto* ads = AdManager::Instance()) {
    ads->ShowRectangleBanner();
    ads->HideBanner02();
    if (ads->ShowAdsForTimeCheck()) ads->ShowBanner();
  }
}

void LoadingScript::OnDisable() {
  // The three lists may differ in length; At yields null past the end of the shorter ones.
  // Emptying every bar makes the next opening start from zero.
  for (int i = 0; i < static_cast<int>(LoadingPanels.size()); ++i) {
    if (Object* o = At(LoadingPanels, i)) o->SetActive(false);
    if (Text* t = At(ProgressText, i)) t->text.clear();
    if (Image* b = At(slider, i)) b->fillAmount = 0.0f;
  }
  // Uses the index as it stands on closing: banners stay up after panels 1 to 3.
  if (Loading_Index == 0) {
    if (auto* ads = AdManager::Instance()) {
      (void)ads->ShowAdsForTimeCheck();
      ads->HideBanner();
      ads->HideRectangleBanner();
    }
  }
}

void LoadingScript::Update() {
  if (Image* bar = At(slider, Loading_Index)) {
    bar->fillAmount = AdvanceBar(bar->fillAmount, Time::deltaTime());
    if (Text* t = At(ProgressText, Loading_Index)) t->text = PercentageText(bar->fillAmount);
  }
}

void Loading_Garage::OnEnable() {
  if (Image* b = slider.get()) b->fillAmount = 0.22f;
}

void Loading_Garage::OnDisable() {
  if (Text* t = ProgressText.get()) t->text.clear();
  if (Image* b = slider.get()) b->fillAmount = 0.22f;
}

void Loading_Garage::Update() {
  if (Image* b = slider.get()) {
    b->fillAmount = AdvanceBar(b->fillAmount, Time::deltaTime());
    if (Text* t = ProgressText.get()) t->text = PercentageText(b->fillAmount);
  }
}

void LoadingDisabler::Update() {
  Scene* active = Engine::Get().activeScene();
  // With no active scene the object is hidden too.
  if (Object* o = Loading.get()) o->SetActive(active && active->name() == "MainMenu");
}

void DontDestroy::Start() { Engine::Get().DontDestroyOnLoad(gameObject()); }

}  // namespace skyramp
