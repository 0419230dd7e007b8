#pragma once
// The level screen: the levels of the chosen environment, locked or open,
// with their stars, the list scrolled to the stored position; records the
// level chosen.
#include <cstddef>
#include <cstdint>
#include <vector>

#include "menus/IMenuController.hpp"

namespace skyramp {

class Button;
class Object;
class RectTransform;
class Text;

class LevelSelectionController : public IMenuController {
 public:
  Ref<Object> EnvironmentMode_01, EnvironmentMode_02;
  std::vector<Ref<Button>> LevelsMode_01, LevelsMode_02;  // one per level, in level order
  std::vector<Ref<Object>> LocksMode_01, LocksMode_02;
  Ref<RectTransform> container1;  // the scroll content, placed for either environment
  Ref<Object> backButtonEnabled, backButtonDisbaled;
  Ref<Object> Tutorial_LevelSelection;
  Ref<Text> TotalCoinsText, TotalScoreText, TotalStarText;

  // Set by the level-complete screen's Next: the main-menu scene then opens
  // on this screen instead of the main menu (cleared when it does).
  static inline bool OpenOnMenuLoad = false;

  void LoadLevel(int levelNumber);

 protected:
  void OnEnable() override;
  void OnDisable() override;
  // Own per-frame work: the back key does nothing here.
  void Update() override;

 private:
  void PlaceList(float horizontal, float vertical, bool vertically);
};

// Lock badge i shown and button i disabled exactly when progress[i] is not 1.
void LayOutLevelLocks(const int32_t* progress, std::size_t count, const std::vector<Ref<Button>>& buttons,
                      const std::vector<Ref<Object>>& locks);

}  // namespace skyramp
