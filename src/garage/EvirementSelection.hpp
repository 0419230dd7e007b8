#pragma once
// The environment screen: environment 1 and 2 (series of levels) and free
// roam. Unlocks environment 2 once the player holds 50 stars.
#include "menus/IMenuController.hpp"

namespace skyramp {

class Object;
class Text;

class EvirementSelection : public IMenuController {
 public:
  static constexpr int32_t kStarsForEnvironment2 = 50;

  Ref<Object> Env01, Env01Lock, Env02, Env02Lock;
  Ref<Text> GetStar_Env01, GetStar_for_Env02;
  Ref<Object> BackButtonEnabled, BackButtonDisabled;
  Ref<Object> Tutorial_ModeSelection;
  Ref<Text> TotalCoinsText, TotalScoreText, TotalStarText;

  void Environment01();
  void Environment02();
  // Free roam: loads "FreeRoam" at once, without the menu manager.
  void Environment03();

 protected:
  void OnEnable() override;
  // Own per-frame work: the back key does nothing here.
  void Update() override;

 private:
  void LayOutLocks();
};

}  // namespace skyramp
