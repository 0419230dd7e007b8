/*
 * Builds the mode choice: three cards side by side, each in its own slot. In the first two slots a
 * working card and a greyed one lie in the same place, and EvirementSelection holds both so that
 * it can show the one that applies, while an EnvironmentLocking on the slot takes the prompt,
 * badge and note. Pressing a working card calls the controller, and the first two are also bound
 * to the level screen. The tree is returned hidden.
 */
#include "content/screens/EnvironmentScreen.hpp"

#include "content/screens/ScreenLinks.hpp"
#include "content/screens/UiStyle.hpp"
#include "garage/EnvironmentLocking.hpp"
#include "garage/EvirementSelection.hpp"
#include "platform/core/Object.hpp"
#include "platform/ui/Button.hpp"
#include "platform/ui/Image.hpp"

namespace skyramp {

namespace {

using namespace style;

constexpr glm::vec2 kModeCard{540.0f, 640.0f};

// Shared by a mode's working and locked cards so that their titles match; the locked one ignores
// the subtitle and colours.
struct CardLook {
  const char* name;
  const char* title;
  const char* subtitle;
  glm::vec4 top, bottom;
};

// A mode card: the working button with its art and texts.
Button& ModeButton(Object& slot, const std::string& name, const CardLook& look) {
  Button& b = MakeButton(slot, name, "", Centre(kModeCard), {look.top});
  // The art and texts go on the child that MakeButton names Face. The result is dereferenced
  // directly, so that name has to stay.
  Object& face = *b.gameObject().FindChild("Face");
  Backdrop(face, "Art", look.top, look.bottom).cornerRadius = kRadius;
  Label(face, "Title", look.title, 60.0f, At({0.5f, 0.0f}, {0.0f, 60.0f}, {480.0f, 84.0f}), TextAlign::MiddleCenter,
        kText, true);
  Label(face, "Subtitle", look.subtitle, kFontBody, At({0.5f, 0.0f}, {0.0f, 150.0f}, {480.0f, 56.0f}),
        TextAlign::MiddleCenter, kTextDim);
  IconImage(face, "Badge", UiIcon::Play, Centre({150.0f, 150.0f}, {0.0f, 40.0f}), {1, 1, 1, 0.92f});
  return b;
}

// The locked look of a mode card: greyed, with a lock, not pressable. The
// object returned holds the card and its shadow, so hiding it hides both.
Object& LockedCard(Object& slot, const std::string& name, const CardLook& look) {
  Object& root = Node(slot, name, Centre(kModeCard));
  Image& box = Box(root, "Card", Centre(kModeCard), {0.16f, 0.19f, 0.27f, 0.97f}, kRadius, true);
  Object& o = box.gameObject();
  Label(o, "Title", look.title, 60.0f, At({0.5f, 0.0f}, {0.0f, 60.0f}, {480.0f, 84.0f}), TextAlign::MiddleCenter,
        kTextDim, true);
  IconImage(o, "LockIcon", UiIcon::Lock, Centre({150.0f, 150.0f}, {0.0f, -10.0f}), kTextDim);
  return root;
}

// The play prompt, lock badge and information label of EnvironmentLocking.
void AddLocking(Object& slot, int buttonId, const char* info) {
  // buttonId counts from 0: Env01 passes 0 and Env02 passes 1. The prompt and the note share the
  // strip along the slot's bottom edge, so they are alternatives and would overlap if shown
  // together.
  auto& locking = slot.AddComponent<EnvironmentLocking>();
  locking.buttonID = buttonId;
  Text& tap = Label(slot, "TaptoPlay", "TAP TO PLAY", 38.0f, At({0.5f, 1.0f}, {0.0f, -40.0f}, {420.0f, 56.0f}),
                    TextAlign::MiddleCenter, kGold, true);
  Image& badge = IconImage(slot, "Locked", UiIcon::Lock, At({1.0f, 0.0f}, {-24.0f, 24.0f}, {64.0f, 64.0f}), kGold);
  Text& infoText = Label(slot, "Info", info, kFontSmall, At({0.5f, 1.0f}, {0.0f, -44.0f}, {460.0f, 48.0f}),
                         TextAlign::MiddleCenter, kText);
  locking.TaptoPlay = &tap.gameObject();
  locking.Locked = &badge.gameObject();
  locking.Info = &infoText.gameObject();
}

}  // namespace

EvirementSelection& BuildEnvironmentScreen(Object& canvas, ScreenLinks& links) {
  Object& root = FullNode(canvas, "EnvironmentSelection");
  auto& env = root.AddComponent<EvirementSelection>();
  links.environment.Set(&env);

  Backdrop(root, "Backdrop", {0.08f, 0.22f, 0.46f, 0.95f}, {0.02f, 0.04f, 0.12f, 0.98f});
  Header header = MakeHeader(root, "SELECT MODE");
  env.TotalCoinsText = header.coins;
  env.TotalScoreText = header.score;
  env.TotalStarText = header.stars;

  Button& back = MakeBackButton(root, "BackButtonEnabled");
  BindSwitchPrevious(back, env);
  env.BackButtonEnabled = &back.gameObject();
  // Both back buttons are built up front and stored, so the controller can swap them without
  // creating anything.
  env.BackButtonDisabled = &MakeDisabledBackButton(root, "BackButtonDisabled").gameObject();

  const CardLook looks[] = {
      {"Env01", "SKY RAMPS", "110 stunt levels", {0.96f, 0.56f, 0.16f, 1}, {0.68f, 0.20f, 0.10f, 1}},
      {"Env02", "CANYON", "30 stunt levels", {0.22f, 0.72f, 0.56f, 1}, {0.06f, 0.33f, 0.34f, 1}},
      {"Env03", "FREE ROAM", "no track, no timer", {0.36f, 0.52f, 0.96f, 1}, {0.14f, 0.18f, 0.54f, 1}},
  };
  // Cards 540 wide at a spacing of 600 leave gaps of 60 and span x -870 to 870.
  const float xs[] = {-600.0f, 0.0f, 600.0f};
  Object* slots[3];
  for (int i = 0; i < 3; ++i) slots[i] = &Node(root, std::string(looks[i].name) + "Slot", Centre(kModeCard, {xs[i], 50.0f}));

  Button& env1 = ModeButton(*slots[0], "Env01", looks[0]);
  Bind(env1, "Environment01", OnLive(env, [](EvirementSelection& e) { e.Environment01(); }));
  // This button carries two bindings: one tells the controller which mode was picked, the other
  // leads on to the level screen. Env03 gets only the first kind.
  BindSwitchNext(env1, env, links.levels, "LevelSelectionController");
  env.Env01 = &env1.gameObject();
  env.Env01Lock = &LockedCard(*slots[0], "Env01Lock", looks[0]);
  AddLocking(*slots[0], 0, "");

  Button& env2 = ModeButton(*slots[1], "Env02", looks[1]);
  Bind(env2, "Environment02", OnLive(env, [](EvirementSelection& e) { e.Environment02(); }));
  BindSwitchNext(env2, env, links.levels, "LevelSelectionController");
  env.Env02 = &env2.gameObject();
  // Kept as a reference because the star labels below are its children, so they show only along
  // with the locked card.
  Object& lock2 = LockedCard(*slots[1], "Env02Lock", looks[1]);
  env.Env02Lock = &lock2;
  env.GetStar_Env01 = &Label(lock2, "GetStar_Env01", "Achieved stars = 0", kFontBody,
                             At({0.5f, 1.0f}, {0.0f, -180.0f}, {480.0f, 56.0f}), TextAlign::MiddleCenter, kText, true);
  Object& need = Node(lock2, "Needed", At({0.5f, 1.0f}, {0.0f, -110.0f}, {480.0f, 60.0f}));
  IconImage(need, "Star", UiIcon::Star, At({0.5f, 0.5f}, {-150.0f, 0.0f}, {50.0f, 50.0f}), kGold);
  // Right-aligned against the left-aligned target, so that 7 and 43 both end beside the slash.
  env.GetStar_for_Env02 = &Label(need, "GetStar_for_Env02", "0", 44.0f, At({0.5f, 0.5f}, {-40.0f, 0.0f}, {130.0f, 60.0f}),
                                 TextAlign::MiddleRight, kGold, true);
  // The 50 is written out here and again in the note below; both must match the count that really
  // unlocks the mode.
  Label(need, "Target", "/ 50", 44.0f, At({0.5f, 0.5f}, {80.0f, 0.0f}, {130.0f, 60.0f}), TextAlign::MiddleLeft, kText,
        true);
  AddLocking(*slots[1], 1, "Unlocks at 50 stars");

  Button& env3 = ModeButton(*slots[2], "Env03", looks[2]);
  Bind(env3, "Environment03", OnLive(env, [](EvirementSelection& e) { e.Environment03(); }));
  // Added straight to the slot, with no EnvironmentLocking and no locked card: nothing built here
  // can lock this mode, so its prompt is a plain label.
  Label(*slots[2], "TaptoPlay", "TAP TO DRIVE", 38.0f, At({0.5f, 1.0f}, {0.0f, -40.0f}, {420.0f, 56.0f}),
        TextAlign::MiddleCenter, kGold, true);

  env.Tutorial_ModeSelection =
      &MakeHint(root, "Tutorial_ModeSelection", "Start here: pick a mode", At({0.5f, 0.5f}, {-600.0f, -360.0f}, {480.0f, 90.0f}));
  env.Tutorial_ModeSelection->SetActive(false);

  root.SetActive(false);
  return env;
}

}  // namespace skyramp
