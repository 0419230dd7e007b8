/*
 * Builds the level selection screen as one hidden tree of UI objects with its controller at the
 * root. The controller is made first, because the list, header and back button all either store
 * references in it or bind actions to it. The list adds one button for each level to two panels
 * inside a shared scroll rect, and pairs each button with its lock badge by position in the
 * controller's vectors. A press hands the level index to the controller and then asks for the
 * garage screen through its slot, so the garage may be built later.
 */
#include "content/screens/LevelSelectionScreen.hpp"

#include <string>

#include "content/screens/ScreenLinks.hpp"
#include "content/screens/UiStyle.hpp"
#include "garage/LevelListLayout.hpp"
#include "garage/LevelSelectionController.hpp"
#include "garage/LevelStarsShowing.hpp"
#include "platform/core/Object.hpp"
#include "platform/ui/Button.hpp"
#include "platform/ui/Image.hpp"
#include "platform/ui/RectTransform.hpp"
#include "platform/ui/ScrollRect.hpp"

namespace skyramp {

namespace {

using namespace style;
namespace ll = level_list;

// Layout rects count from the parent's (0, 0) anchor, so a cell is placed relative to its own
// environment panel and not to the scroll content.
Place PlaceOf(const ll::Rect& r) { return At({0.0f, 0.0f}, r.min, r.size); }

struct LevelLook {
  glm::vec4 color;
  float numberSize;
  float starSize;
  bool caption;  // "LEVEL" above the number
};

// One level button: number, stars, lock badge. Pressing it records the level
// and moves on to the garage.
void LevelButton(Object& panel, LevelSelectionController& levels, ScreenLinks& links, int level, const ll::Rect& rect,
                 const LevelLook& look, std::vector<Ref<Button>>& buttons, std::vector<Ref<Object>>& locks) {
  // Levels are numbered from 0 in code and from 1 on screen: index 0 becomes "Level1". Both panels
  // hold a "Level1", so a search by name has to start from the right panel.
  const std::string number = std::to_string(level + 1);
  Button& b = MakeButton(panel, "Level" + number, "", PlaceOf(rect), {look.color});
  Object& face = *b.gameObject().FindChild("Face");
  const float numberY = look.caption ? -rect.size.y * 0.12f : -rect.size.y * 0.14f;
  if (look.caption)
    Label(face, "Caption", "LEVEL", kFontSmall, At({0.5f, 0.0f}, {0.0f, 40.0f}, {rect.size.x - 20.0f, 44.0f}),
          TextAlign::MiddleCenter, kTextDim, true);
  Label(face, "Number", number, look.numberSize, Centre({rect.size.x - 20.0f, look.numberSize * 1.2f}, {0.0f, numberY}),
        TextAlign::MiddleCenter, kText, true);

  auto& stars = b.gameObject().AddComponent<LevelStarsShowing>();
  stars.levelNo = level;
  for (Object* s : MakeStars(face, At({0.5f, 1.0f}, {0.0f, -rect.size.y * 0.1f}, {rect.size.x, look.starSize + 12.0f}),
                             look.starSize))
    stars.ForegroundStars.emplace_back(s);

  // The shade covers the whole button but takes no raycasts, so presses and drags pass through it
  // to what lies beneath.
  Image& lock = Box(b.gameObject(), "Lock", Centre(rect.size), {0.02f, 0.03f, 0.08f, 0.62f}, kRadius);
  lock.raycastTarget = false;
  IconImage(lock.gameObject(), "Icon", UiIcon::Lock, At({1.0f, 0.0f}, {-12.0f, 12.0f}, {52.0f, 52.0f}), kGold);

  // The bound argument is the index from 0, so "Level1" carries 0. Both environments start again
  // at 0, so the index alone does not tell which environment is meant.
  Bind(b, "LoadLevel", std::to_string(level), OnLive(levels, [level](LevelSelectionController& l) { l.LoadLevel(level); }));
  BindSwitchNext(b, levels, links.garage, "VehicalSelectionController");
  // Both vectors grow together, so entry i of each belongs to level i. Skipping one push would
  // shift every later lock against its button.
  buttons.emplace_back(&b);
  locks.emplace_back(&lock.gameObject());
}

// The scroll list: a viewport with one content rect shaped like a cross,
// holding both environments' panels (see LevelListLayout).
Object& BuildList(Object& root, LevelSelectionController& levels, ScreenLinks& links) {
  // 36 units larger than the viewport, which leaves an 18 unit border on each side. The 70 unit
  // offset is repeated for the viewport below, so the two must move together.
  Image& frame = Box(root, "ListFrame", Centre(ll::kViewport + glm::vec2(36.0f), {0.0f, 70.0f}), kCard, kRadius, true);
  frame.raycastTarget = false;
  Object& viewport = Node(root, "LevelList", Centre(ll::kViewport, {0.0f, 70.0f}));
  viewport.AddComponent<Image>().color = glm::vec4(0.0f);  // the area that takes drags
  auto& scroll = viewport.AddComponent<ScrollRect>();

  Object& content = viewport.CreateChild("container1");
  auto& rt = content.AddComponent<RectTransform>();
  // Both anchors sit at one point, so sizeDelta is the full size of the content and does not
  // depend on the viewport.
  rt.anchorMin = rt.anchorMax = {0.5f, 0.5f};
  rt.pivot = ll::ContentPivot();
  rt.sizeDelta = ll::ContentSize();
  rt.anchoredPosition = {ll::kEnv1CrossX, -ll::kVerticalStart};
  scroll.content = &rt;
  levels.container1 = &rt;

  Object& env1 = Node(content, "EnvironmentMode_01", PlaceOf(ll::Env1Panel()));
  for (int i = 0; i < ll::kLevels1; ++i)
    LevelButton(env1, levels, links, i, ll::Env1Cell(i), {kOrange, 64.0f, 34.0f, false}, levels.LevelsMode_01,
                levels.LocksMode_01);
  env1.SetActive(false);
  levels.EnvironmentMode_01 = &env1;

  Object& env2 = Node(content, "EnvironmentMode_02", PlaceOf(ll::Env2Panel()));
  for (int i = 0; i < ll::kLevels2; ++i)
    LevelButton(env2, levels, links, i, ll::Env2Card(i), {{0.16f, 0.62f, 0.50f, 1.0f}, 110.0f, 54.0f, true},
                levels.LevelsMode_02, levels.LocksMode_02);
  env2.SetActive(false);
  levels.EnvironmentMode_02 = &env2;
  return viewport;
}

}  // namespace

LevelSelectionController& BuildLevelSelectionScreen(Object& canvas, ScreenLinks& links) {
  Object& root = FullNode(canvas, "LevelSelection");
  auto& levels = root.AddComponent<LevelSelectionController>();
  // Fills the shared slot. Buttons elsewhere that lead to the levels find nothing to switch to
  // until this has run.
  links.levels.Set(&levels);

  Backdrop(root, "Backdrop", {0.10f, 0.18f, 0.40f, 0.96f}, {0.02f, 0.04f, 0.12f, 0.98f});
  Header header = MakeHeader(root, "SELECT LEVEL");
  levels.TotalCoinsText = header.coins;
  levels.TotalScoreText = header.score;
  levels.TotalStarText = header.stars;

  Button& back = MakeBackButton(root, "backButtonEnabled");
  BindSwitchPrevious(back, levels);
  levels.backButtonEnabled = &back.gameObject();
  levels.backButtonDisbaled = &MakeDisabledBackButton(root, "backButtonDisbaled").gameObject();

  BuildList(root, levels, links);
  Label(root, "DragHint", "Drag the list to see more levels", kFontSmall, At({0.5f, 1.0f}, {0.0f, -40.0f}, {900.0f, 44.0f}),
        TextAlign::MiddleCenter, kTextDim);

  levels.Tutorial_LevelSelection =
      &MakeHint(root, "Tutorial_LevelSelection", "Tap level 1 to start", At({0.5f, 0.5f}, {-560.0f, -330.0f}, {420.0f, 80.0f}));
  levels.Tutorial_LevelSelection->SetActive(false);

  // Hidden last, once everything is in place; the screen stays out of sight until something
  // activates it.
  root.SetActive(false);
  return levels;
}

}  // namespace skyramp
