#pragma once
// The look of the menu screens: one palette, DejaVu Sans throughout, one
// rounded button with a soft drop shadow, and a header bar with the coin,
// score and star totals. Every screen builder draws with these, so the
// screens read as one game. Sizes are canvas units of the 1920×1080
// reference (at 1280×720 one unit is two thirds of a pixel, so the smallest
// text, 28 units, is still 19 pixels high).
#include <functional>
#include <string>
#include <vector>

#include <glm/glm.hpp>

#include "platform/ui/Text.hpp"
#include "platform/ui/UiShapes.hpp"

namespace skyramp {

class Button;
class Image;
class Object;

namespace style {

// ---- palette ----
inline constexpr glm::vec4 kSkyTop{0.09f, 0.20f, 0.42f, 1.0f};
inline constexpr glm::vec4 kSkyBottom{0.03f, 0.06f, 0.15f, 1.0f};
inline constexpr glm::vec4 kHeader{0.03f, 0.05f, 0.12f, 0.88f};
inline constexpr glm::vec4 kCard{0.08f, 0.12f, 0.24f, 0.94f};
inline constexpr glm::vec4 kCardLight{0.14f, 0.20f, 0.36f, 0.96f};
inline constexpr glm::vec4 kChip{0.0f, 0.0f, 0.0f, 0.35f};
inline constexpr glm::vec4 kDim{0.0f, 0.02f, 0.06f, 0.72f};
inline constexpr glm::vec4 kShadow{0.0f, 0.0f, 0.0f, 0.35f};

inline constexpr glm::vec4 kOrange{1.00f, 0.56f, 0.12f, 1.0f};   // primary actions
inline constexpr glm::vec4 kBlue{0.16f, 0.52f, 0.95f, 1.0f};     // navigation
inline constexpr glm::vec4 kGreen{0.18f, 0.70f, 0.34f, 1.0f};    // buy, claim, on
inline constexpr glm::vec4 kPurple{0.55f, 0.33f, 0.90f, 1.0f};   // rewarded videos
inline constexpr glm::vec4 kRed{0.86f, 0.24f, 0.22f, 1.0f};      // quit, close
inline constexpr glm::vec4 kGrey{0.36f, 0.40f, 0.50f, 1.0f};     // off, locked, disabled look
inline constexpr glm::vec4 kGold{1.00f, 0.80f, 0.20f, 1.0f};
inline constexpr glm::vec4 kText{1.0f, 1.0f, 1.0f, 1.0f};
inline constexpr glm::vec4 kTextDim{0.70f, 0.76f, 0.88f, 1.0f};
inline constexpr glm::vec4 kStarOff{1.0f, 1.0f, 1.0f, 0.22f};

// ---- sizes ----
inline constexpr float kHeaderHeight = 112.0f;
inline constexpr float kMargin = 40.0f;
inline constexpr float kGap = 24.0f;
inline constexpr float kRadius = 26.0f;
inline constexpr float kRadiusSmall = 14.0f;
inline constexpr float kShadowDrop = 8.0f;

inline constexpr float kFontSmall = 28.0f;
inline constexpr float kFontBody = 36.0f;
inline constexpr float kFontButton = 44.0f;
inline constexpr float kFontHeading = 56.0f;
inline constexpr float kFontTitle = 84.0f;

// Where a widget goes: a point of its parent (0..1 each way, (0,0) the
// top-left), the offset from there to the same point of the widget, and its
// size. Stretch fills the parent less `inset`.
struct Place {
  glm::vec2 anchor{0.5f, 0.5f};
  glm::vec2 position{0.0f};
  glm::vec2 size{100.0f, 100.0f};
};
Place At(glm::vec2 anchor, glm::vec2 position, glm::vec2 size);
Place Centre(glm::vec2 size, glm::vec2 offset = {0.0f, 0.0f});

// ---- building blocks ----

// A plain object with a rect.
Object& Node(Object& parent, const std::string& name, const Place& place);
Object& FullNode(Object& parent, const std::string& name, float inset = 0.0f);

// A rounded rectangle; `shadow` adds the drop shadow under it, as a sibling
// drawn first ("<name>Shadow"): to show and hide a shadowed box, put it in a
// node of its own and toggle that.
Image& Box(Object& parent, const std::string& name, const Place& place, glm::vec4 color, float radius = kRadius,
           bool shadow = false);
// A full-screen vertical gradient.
Image& Backdrop(Object& parent, const std::string& name, glm::vec4 top = kSkyTop, glm::vec4 bottom = kSkyBottom);
// A full-screen dim layer that also keeps pointers off the screen below.
Image& Dim(Object& parent);

Text& Label(Object& parent, const std::string& name, const std::string& text, float size, const Place& place,
            TextAlign align = TextAlign::MiddleCenter, glm::vec4 color = kText, bool bold = false);
Image& IconImage(Object& parent, const std::string& name, UiIcon icon, const Place& place, glm::vec4 color = kText);

// The one button: a rounded face with a drop shadow and a bold label
// ("Label" child). The face is the button's hit area and state-tinted image.
struct ButtonLook {
  glm::vec4 color = kOrange;
  float fontSize = kFontButton;
  UiIcon icon = UiIcon::Count;  // Count: no icon
};
Button& MakeButton(Object& parent, const std::string& name, const std::string& label, const Place& place,
                   const ButtonLook& look = {});
// A button that only looks like one: the disabled stand-in of a button the
// screen hides (greyed, not interactable).
Button& MakeDisabledButton(Object& parent, const std::string& name, const std::string& label, const Place& place,
                           const ButtonLook& look = {});
// The label of a button made by MakeButton.
Text* ButtonLabel(Button& b);

// Binds an operation (and its argument) to a button, playing it through `fn`.
void Bind(Button& b, const std::string& operation, std::function<void()> fn);
void Bind(Button& b, const std::string& operation, const std::string& argument, std::function<void()> fn);

// ---- composite pieces ----

struct Header {
  Text* title = nullptr;
  Text* coins = nullptr;
  Text* score = nullptr;
  Text* stars = nullptr;
};
// The bar across the top: the screen's title on the left (after a back
// button's room when `roomForBack`), the totals on the right.
Header MakeHeader(Object& screen, const std::string& title, bool roomForBack = true);

// The back button of a header, and its disabled look-alike.
Button& MakeBackButton(Object& screen, const std::string& name = "Back");
Button& MakeDisabledBackButton(Object& screen, const std::string& name = "BackDisabled");

// A centred card on a dim layer, with a title; returns the card.
Object& MakePopup(Object& parent, const std::string& name, const std::string& title, glm::vec2 size);

// A hint bubble with an arrow tip below it (or to its right), not in the way
// of pointers.
Object& MakeHint(Object& parent, const std::string& name, const std::string& text, const Place& place,
                 bool tipRight = false);

// Three star images side by side inside `parent`, dim outlines under the
// earned ones; returns the three earned-star objects, left to right.
std::vector<Object*> MakeStars(Object& parent, const Place& place, float starSize);

// A balance chip in a popup's title band at x from its left edge: the icon
// (or "PTS" for UiIcon::Count) and the value label it returns.
Text& MakeBandTotal(Object& card, const std::string& name, UiIcon icon, float x);

}  // namespace style
}  // namespace skyramp
