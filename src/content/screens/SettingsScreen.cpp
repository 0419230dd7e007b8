/*
 * Builds the settings pop-up as four rows of choices and a close button, with its controller on
 * the pop-up's outer object. The buttons of a row lie on the same spot, and the controller
 * receives a reference to each so that it can show the one that fits the current setting. A choice
 * press plays a click, changes the setting and refreshes the panel, in that order. Closing only
 * hides the panel, so the same objects serve the next time it opens.
 */
#include "content/screens/SettingsScreen.hpp"

#include <string>

#include "content/screens/ScreenLinks.hpp"
#include "content/screens/UiStyle.hpp"
#include "menus/AudioManager.hpp"
#include "menus/MainMenuController.hpp"
#include "menus/SettingsMenuController.hpp"
#include "platform/core/Object.hpp"
#include "platform/ui/Button.hpp"

namespace skyramp {

namespace {

using namespace style;

constexpr glm::vec2 kSettingsCardSize{1040.0f, 800.0f};
constexpr glm::vec2 kChoice{340.0f, 96.0f};

// Top edge of a row: 146, 264, 382 and 500 for rows 0 to 3. Rows are 96 high, so the last ends at
// 596, above the close button that starts at 660. A fifth row would reach 714 and run into it.
float SettingsRowY(int row) { return 146.0f + static_cast<float>(row) * 118.0f; }

void RowCaption(Object& card, int row, const std::string& caption, UiIcon icon) {
  // The 18 units centre the 60 unit icon in the 96 unit row.
  IconImage(card, caption + "Icon", icon, At({0.0f, 0.0f}, {90.0f, SettingsRowY(row) + 18.0f}, {60.0f, 60.0f}), kTextDim);
  Label(card, caption + "Caption", caption, 44.0f, At({0.0f, 0.0f}, {180.0f, SettingsRowY(row)}, {420.0f, 96.0f}),
        TextAlign::MiddleLeft, kText, true);
}

// One of the buttons that share a row; the panel shows the one that names
// the current choice, and pressing it moves to the next choice.
Button& Choice(Object& card, int row, const std::string& name, const std::string& label, glm::vec4 color) {
  return MakeButton(card, name, label, At({1.0f, 0.0f}, {-90.0f, SettingsRowY(row)}, kChoice), {color, 40.0f});
}

}  // namespace

Object& BuildSettingsScreen(Object& parent, MainMenuController& menu) {
  Object& card = MakePopup(parent, "SettingsPanel", "SETTINGS", kSettingsCardSize);
  // The controller goes on the outer object, which is also the one shown, hidden and returned, and
  // not on the card inside it.
  Object& panel = *card.parent();
  auto& settings = panel.AddComponent<SettingsMenuController>();
  // Every press refreshes the panel so the row shows the new choice at once.
  auto press = [&settings](auto method) {
    // The reference to settings is used only while binding; OnLive keeps a checked reference for
    // the press itself. Refresh has to come after the method, or the row would still show the old
    // choice.
    return OnLive(settings, [method](SettingsMenuController& s) {
      AudioManager::Play("Click");
      method(s);
      s.Refresh();
    });
  };

  RowCaption(card, 0, "MUSIC", UiIcon::Sound);
  // The label tells the current state and the object name tells what a press does: "MusicOFF"
  // reads ON and calls MusicOFF_Method. The sound row follows the same pattern.
  Button& musicOff = Choice(card, 0, "MusicOFF", "ON", kGreen);
  Bind(musicOff, "MusicOFF_Method", press([](SettingsMenuController& s) { s.MusicOFF_Method(); }));
  Button& musicOn = Choice(card, 0, "MusicON", "OFF", kGrey);
  Bind(musicOn, "MusicON_Method", press([](SettingsMenuController& s) { s.MusicON_Method(); }));

  RowCaption(card, 1, "SOUND", UiIcon::Sound);
  Button& soundOff = Choice(card, 1, "SoundOFF", "ON", kGreen);
  Bind(soundOff, "SoundOOF_Method", press([](SettingsMenuController& s) { s.SoundOOF_Method(); }));
  Button& soundOn = Choice(card, 1, "SoundON", "OFF", kGrey);
  Bind(soundOn, "SoundON_Method", press([](SettingsMenuController& s) { s.SoundON_Method(); }));

  RowCaption(card, 2, "CONTROLS", UiIcon::ArrowRight);
  Button& arrows = Choice(card, 2, "Steering", "ARROWS", kBlue);
  Bind(arrows, "Steering_Method", press([](SettingsMenuController& s) { s.Steering_Method(); }));
  Button& wheel = Choice(card, 2, "ArrowButtons", "WHEEL", kBlue);
  Bind(wheel, "ControllButton_Method", press([](SettingsMenuController& s) { s.ControllButton_Method(); }));

  // Quality: the button shown names the current level; it moves on to the next.
  RowCaption(card, 3, "GRAPHICS", UiIcon::Gear);
  struct Q {
    const char* name;
    const char* label;
    int next;
    Ref<Object>* field;
  };
  // Each entry holds the level a press moves to, not the one it shows. From LOW a press sets 1,
  // from MEDIUM 2 and from HIGH 0, so three presses come back to the start.
  const Q qualities[] = {{"QBormal", "LOW", 1, &settings.QBormal},
                         {"Qhigh", "MEDIUM", 2, &settings.Qhigh},
                         {"QLow", "HIGH", 0, &settings.QLow}};
  for (const Q& q : qualities) {
    Button& b = Choice(card, 3, q.name, q.label, kOrange);
    // Copied so that the action does not depend on the local table, which is gone by the time of a
    // press.
    const int next = q.next;
    Bind(b, "QualitySetter_Method", std::to_string(next),
         press([next](SettingsMenuController& s) { s.QualitySetter_Method(next); }));
    *q.field = &b.gameObject();
  }

  settings.MusicOFF = &musicOff.gameObject();
  settings.MusicON = &musicOn.gameObject();
  settings.SoundOFF = &soundOff.gameObject();
  settings.SoundON = &soundOn.gameObject();
  settings.Steering = &arrows.gameObject();
  settings.ArrowButtons = &wheel.gameObject();

  Button& close = MakeButton(card, "Close", "DONE", At({0.5f, 1.0f}, {0.0f, -40.0f}, {360.0f, 100.0f}), {kBlue});
  // Closing goes through a checked reference, so a press does nothing if the panel no longer
  // exists.
  Ref<Object> panelRef = &panel;
  Bind(close, "Btn_ClickSound", OnLive(menu, [](MainMenuController& m) { m.Btn_ClickSound(); }));
  Bind(close, "CloseSettings", [panelRef] {
    if (Object* p = panelRef.get()) p->SetActive(false);
  });

  panel.SetActive(false);
  return panel;
}

}  // namespace skyramp
