/*
 * Settles a finished run as soon as the screen is enabled, then plays the star reveal. OnEnable
 * stops the HUD's counter, turns it into stars, stores the best result, opens the next level and
 * pays the reward. The order matters: the stars must be rated before the reward is computed, and
 * the reward computed before it is paid. The reveal runs as a sequence that raises
 * CurrentStatus_Stars up to coinStars, and OnDisable resets both for the next showing.
 */
#include "gameplay/LevelCompleteController.hpp"

#include <limits>
#include <string>

#include "garage/LevelSelectionController.hpp"
#include "gameplay/GameMaster.hpp"
#include "gameplay/HUDMenuController.hpp"
#include "gameplay/LevelRewards.hpp"
#include "gameplay/LevelScreens.hpp"
#include "menus/AudioManager.hpp"
#include "menus/LoadingScript.hpp"
#include "menus/MenuManager.hpp"
#include "platform/core/Engine.hpp"
#include "platform/core/Log.hpp"
#include "platform/core/Object.hpp"
#include "platform/core/Time.hpp"
#include "platform/device/Device.hpp"
#include "platform/device/GameConfig.hpp"
#include "platform/ui/Text.hpp"
#include "services/GameServicesManager.hpp"
#include "services/Review.hpp"
#include "state/DataCentre.hpp"

namespace skyramp {

using DC = DataCentre;
namespace lr = level_rewards;
namespace ls = level_screens;

namespace {

// Levels whose Next leads back to the level selection (all of them).
constexpr int32_t kNextLimitEnv1 = 110;
constexpr int32_t kNextLimitEnv2 = 50;

// Adds in 64 bits and holds the result within 0 and the int32 maximum: -5 + 3 gives 0, and the
// maximum plus 2 stays at the maximum.
int32_t ClampedSum(int32_t a, int32_t b) {
  const int64_t s = static_cast<int64_t>(a) + b;
  if (s > std::numeric_limits<int32_t>::max()) return std::numeric_limits<int32_t>::max();
  if (s < 0) return 0;
  return static_cast<int32_t>(s);
}

// The star total grows only by how much a level's best improved.
void KeepBest(std::span<int32_t> stars, int32_t level, int32_t runStars) {
  // A stored best of 1 beaten by a run of 3 returns 2, so the total rises by 2. Repeating the same
  // run returns 0, which lets OnEnable rate a level more than once.
  DC::TotalStars = ClampedSum(DC::TotalStars, lr::RecordBestStars(stars, level, runStars));
}

// The 30 levels of environment 2 in its 51-entry star array.
std::span<int32_t> Env2Stars() { return std::span<int32_t>(DC::LevelsStar_02).first(DC::LevelsMode_02.size()); }

}  // namespace

// Sets coinStars, which KeepBest and Coins_Counted use next. Without a HUD the time is 0, which
// rates as 3 stars.
void LevelCompleteController::RateRun() {
  const HUDMenuController* hud = HUDMenuController::instance.get();
  if (!hud) log::Warn("level complete without a HUD: the run is rated as 0 seconds");
  coinStars = lr::RateRun(hud ? hud->timer : 0.0f);
}

// Overwrites coins and score instead of adding to them, so repeated passes do not pile up. Nothing
// is paid here; OnEnable does that once, after the last pass.
void LevelCompleteController::Coins_Counted() {
  const lr::Reward r = lr::RewardFor(coinStars, DC::CurrentLevel);
  coins = r.coins;
  score = r.score;
}

void LevelCompleteController::StarSetter_Envirement01() {
  RateRun();
  KeepBest(DC::LevelsStar_01, DC::CurrentLevel, coinStars);
  Coins_Counted();
  DC::Save();
}

void LevelCompleteController::StarSetter_Envirement02() {
  RateRun();
  KeepBest(Env2Stars(), DC::CurrentLevel, coinStars);
  Coins_Counted();
  DC::Save();
}

void LevelCompleteController::StarSetter() {
  RateRun();
  // Already stored by the environment's own pass, so nothing is added twice.
  if (DC::EnvID == 1) KeepBest(DC::LevelsStar_01, DC::CurrentLevel, coinStars);
  if (DC::EnvID == 2) KeepBest(Env2Stars(), DC::CurrentLevel, coinStars);
  Coins_Counted();
  DC::Save();
}

void LevelCompleteController::SetContainerValue(int32_t C_Level) {
  // An index without a position, such as 0, leaves the stored scroll position as it was; index 15
  // sets -1371.
  if (auto pos = lr::ContainerPositionFor(C_Level)) DC::ContainerPos1 = *pos;
}

// Reports every slot the level has reached, not just the newest: level index 24 sends slots 1, 2
// and 3.
void LevelCompleteController::UnlockAchievements() {
  GameServicesManager* gs = GameServicesManager::Instance();
  if (!gs) return;
  for (int slot : lr::AchievementsFor(DC::CurrentLevel)) gs->UnlockAchievement(slot);
}

void LevelCompleteController::OnEnable() {
  Time::SetTimeScale(1.0f);
  // Stopped before the first rating, so the counter stays at the value the run is rated by.
  if (HUDMenuController* hud = HUDMenuController::instance.get()) hud->isTimerRunning = false;

  const int32_t level = DC::CurrentLevel;
  if (DC::EnvID == 1) {
    StarSetter_Envirement01();
    UnlockAchievements();
    // The last level has no successor: with 110 entries, level index 109 fails this test and
    // nothing is unlocked. The check for a negative level protects the cast to an unsigned index.
    if (level >= 0 && level + 1 < static_cast<int32_t>(DC::LevelsMode_01.size())) {
      DC::LevelsMode_01[static_cast<std::size_t>(level) + 1] = 1;
      SetContainerValue(level + 1);
      DC::Save();
    }
    StarSetter_Envirement01();
  } else if (DC::EnvID == 2) {
    StarSetter_Envirement02();
    if (level >= 0 && level + 1 < static_cast<int32_t>(DC::LevelsMode_02.size())) {
      DC::LevelsMode_02[static_cast<std::size_t>(level) + 1] = 1;
      // Environment 2 reads its scroll position from a table by the index of the finished level,
      // while environment 1 derives it from the unlocked one.
      DC::ContainerPos2 = DC::LevelsContainerPos_02[static_cast<std::size_t>(level)];
      DC::Save();
    }
  }
  if (lr::AsksForReview(level))
    if (Review* review = gameObject().GetComponent<Review>()) review->ShowInAppReview();
  // For an environment other than 1 or 2 this is the only pass that fills coinStars, coins and
  // score, so it has to come before the texts and the payment below.
  StarSetter();

  // The name must match the one cancelled in OnDisable. The delay counts game time, which the time
  // scale set at the top of OnEnable keeps running.
  Invoke("StartCourtine_Now", kRevealStart, [this] { StartCourtine_Now(); });

  if (!gamemaster) gamemaster = Engine::Get().FindObjectOfType<GameMaster>();
  if (GameMaster* gm = gamemaster.get())
    if (Object* controls = gm->CarControlsHUD.get()) controls->SetActive(false);
  // The hint belongs to tutorial state 2; NextButton hides it and moves the state to 3, so later
  // completions skip it.
  if (DC::TutorialState == 2)
    if (Object* hint = Tutorial_LevelComplete.get()) hint->SetActive(true);

  if (Text* t = levelCoinsText.get()) t->text = std::to_string(coins);
  if (Text* t = levelScoretext.get()) t->text = std::to_string(score);
  if (Text* t = LevelTimeText.get())
    if (const HUDMenuController* hud = HUDMenuController::instance.get())
      if (const Text* label = hud->TimeLabel.get()) t->text = label->text;

  // The single place where the reward enters the totals. The score is posted after AddScore so
  // that the posted total includes this run.
  DC::AddCoins(coins);
  DC::AddScore(score);
  if (GameServicesManager* gs = GameServicesManager::Instance()) gs->postScore(DC::Score);
  DC::Save();

  ls::ResultScreenAdsShown();
  Device::SetKeepScreenOn(true);
  // The totals as paid, from the first drawn frame on.
  ls::ShowTotals(TotalCoinsText, TotalScoreText, TotalStarsText);
}

void LevelCompleteController::OnDisable() {
  DC::MUSIC = DC::LevelCompleteMusicValue;
  DC::Save();
  // Back to the first star, because the reveal counts up from CurrentStatus_Stars and would
  // otherwise begin where the last one ended.
  coinStars = 1;
  CurrentStatus_Stars = 1;
  for (const auto& star : starSprites)
    if (Object* s = star.get()) s->SetActive(false);
  // Covers a screen closed within the first 0.2 game seconds, before the reveal has begun.
  CancelInvoke("StartCourtine_Now");
  ls::ResultScreenAdsHidden();
}

void LevelCompleteController::Update() {
  log::Debug("Update ready");
  // Rewritten on each frame, so the labels follow any change of the totals while the screen is
  // open.
  ls::ShowTotals(TotalCoinsText, TotalScoreText, TotalStarsText);
}

void LevelCompleteController::StartCourtine_Now() { Stop_StartCoroutin = StartSequence(StarSprite_Enabler()); }

// Takes a star number from 1, not an index. A number beyond the sprite list shows nothing, but the
// sound still plays.
void LevelCompleteController::ShowStar(int32_t n) {
  if (n >= 1 && static_cast<std::size_t>(n) <= starSprites.size())
    if (Object* s = starSprites[static_cast<std::size_t>(n) - 1].get()) s->SetActive(true);
  AudioManager::Play("Stars");
}

// Shows star 1 after 1.1 real seconds and each further one a frame plus 1.1 seconds later, so
// three stars take a little over 3.3 seconds. The waits use real time and do not depend on the
// time scale.
Sequence LevelCompleteController::StarSprite_Enabler() {
  log::Debug("Sprites= ");
  co_await WaitRealtime{kStarStep};
  while (true) {
    ShowStar(CurrentStatus_Stars);
    // Tested after showing and before counting up, so at least one star appears and the counter
    // ends equal to coinStars.
    if (CurrentStatus_Stars >= coinStars) break;
    ++CurrentStatus_Stars;
    co_await NextFrame{};
    log::Debug("stars.....1***");
    log::Debug("Sprites= ");
    co_await WaitRealtime{kStarStep};
  }
}

void LevelCompleteController::NextButton() {
  LoadingScript::Loading_Index = 0;
  ls::Click();
  // In any other environment Next loads no scene, but the tutorial step and the settings at the
  // end still apply.
  const bool toSelection = (DC::EnvID == 1 && DC::CurrentLevel < kNextLimitEnv1) ||
                           (DC::EnvID == 2 && DC::CurrentLevel < kNextLimitEnv2);
  MenuManager* mm = MenuManager::Instance();
  if (toSelection) {
    if (IMenuController* target = levelSelection.get()) SwitchNextMenu(target);
    // The main-menu scene opens on the level selection.
    LevelSelectionController::OpenOnMenuLoad = true;
    if (mm) mm->LoadScene(std::string("MainMenu"));
  }
  if (DC::TutorialState == 2) {
    if (Object* hint = Tutorial_LevelComplete.get()) hint->SetActive(false);
    DC::TutorialState = 3;
    DC::Save();
  }
  DC::backButtonDisable = true;
  if (mm) mm->SwitchMenuDelay = ls::kMenuSwitchDelay;
}

// The argument is an environment number, which RestartLevel translates into a scene build index.
void LevelCompleteController::LoadGamePlay01() { ls::RestartLevel(1); }
void LevelCompleteController::LoadGamePlay02() { ls::RestartLevel(2); }

void LevelCompleteController::Restart() {
  LoadingScript::Loading_Index = 0;
  ls::Click();
  if (DC::EnvID == 1) LoadGamePlay01();
  if (DC::EnvID == 2) LoadGamePlay02();
}

void LevelCompleteController::Home() {
  LoadingScript::Loading_Index = 0;
  ls::Click();
  Time::SetTimeScale(1.0f);
  if (MenuManager* mm = MenuManager::Instance()) mm->LoadScene(std::string("MainMenu"));
  ls::Click();
  if (MenuManager* mm = MenuManager::Instance()) mm->SwitchMenuDelay = ls::kMenuSwitchDelay;
}

void LevelCompleteController::Rateus_Btn() {
  LoadingScript::Loading_Index = 0;
  ls::Click();
  DC::isRateus = false;
  Device::OpenURL(GameConfig::Active().gamePageLink);
}

}  // namespace skyramp
