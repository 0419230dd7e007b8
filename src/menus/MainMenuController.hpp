#pragma once
// The main menu: the player's totals, the game-services sign-in, and the
// buttons into the game (start, garage, the three environments), the free
// coins, settings, leaderboard, achievements, rating, more games and quit.
// The root of the screen chain: it never has a previous screen.
#include <cstddef>
#include <string>

#include "menus/IMenuController.hpp"

namespace skyramp {

class Object;
class Text;

class MainMenuController : public IMenuController {
 public:
  Ref<Text> TotalCashText, TotalScoreText, TotalStarText;
  Ref<Object> ExitPopUp, settingPanel, freeCoinsPanel;

  void StartBtn_Click();
  void Garage_btnClik();
  void Environment01();
  void Environment02();
  void Environment03();
  void Setting_BtnClick();
  void freecoins_BtnClick();
  void ShowLeaderboard();
  void ShowAhievements();
  void RateUs();
  void More();
  void QuitGameButton();
  void YesButton();
  void NoButton();
  void Btn_ClickSound();
  // Cross-promotion: the store page of another game of ours, by its place in
  // the configuration's list. An index outside the list opens nothing.
  void OpenPromotion(std::size_t index);

  // Opens a configured link when it is safe to hand to the desktop's opener.
  static bool OpenLink(const std::string& link);

 protected:
  void OnEnable() override;
  // The back key as on any screen (there is no previous screen, so it does
  // nothing), and the totals kept current while panels pay coins.
  void Update() override;

 private:
  void ShowTotals();
};

}  // namespace skyramp
