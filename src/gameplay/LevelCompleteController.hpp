#pragma once
// The level-complete screen: rates the run by the HUD's counter, keeps the
// level's best stars, unlocks the next level and scrolls the level list to
// it, pays the run's coins and score, posts the score, unlocks the level
// achievements, sometimes asks for a review, and reveals the stars one by one.
#include <cstdint>
#include <vector>

#include "menus/IMenuController.hpp"

namespace skyramp {

class GameMaster;
class Image;
class Text;

class LevelCompleteController : public IMenuController {
 public:
  Ref<Text> levelCoinsText, levelScoretext, LevelTimeText;
  std::vector<Ref<Object>> starSprites;  // three, revealed in order
  int32_t coins = 0;
  int32_t score = 0;
  int32_t coinStars = 1;
  int32_t CurrentStatus_Stars = 1;
  Ref<Text> TotalCoinsText, TotalScoreText, TotalStarsText;
  Ref<IMenuController> levelSelection;
  Ref<Object> Tutorial_LevelComplete;
  Ref<GameMaster> gamemaster;
  SequenceHandle Stop_StartCoroutin;

  static constexpr float kRevealStart = 0.2f;  // game seconds
  static constexpr float kStarStep = 1.1f;     // real seconds

  void NextButton();
  void Restart();
  void Home();
  void Rateus_Btn();

  void StarSetter_Envirement01();
  void StarSetter_Envirement02();
  void StarSetter();
  void Coins_Counted();
  void SetContainerValue(int32_t C_Level);
  void StartCourtine_Now();
  Sequence StarSprite_Enabler();
  void LoadGamePlay01();
  void LoadGamePlay02();

 protected:
  void OnEnable() override;
  void OnDisable() override;
  // Own per-frame work: the back key does nothing here.
  void Update() override;

 private:
  void RateRun();
  void UnlockAchievements();
  void ShowStar(int32_t n);
};

}  // namespace skyramp
