#pragma once
// Small builders for the local stand-ins' panels: a canvas of its own on top
// of the game, boxes, labels and buttons with named bindings (so automation
// can press them by operation, like any game button).
#include <functional>
#include <string>

#include <glm/glm.hpp>

namespace skyramp {

class Object;
class Button;
class Image;
class Text;

namespace kitui {

// Draw order of the stand-ins' canvases, all above the game's screens.
inline constexpr int kBannerOrder = 29000;
inline constexpr int kServicesOrder = 29500;
inline constexpr int kAdOrder = 30000;
inline constexpr int kDialogOrder = 30500;
inline constexpr int kReviewOrder = 30600;

// A full-screen canvas object under the stand-ins' host; nullptr without an engine.
Object* MakeCanvas(const std::string& name, int sortOrder);

// Rect by anchors (0..1 of the parent), less a margin in canvas units.
struct Place {
  glm::vec2 anchorMin{0.0f, 0.0f};
  glm::vec2 anchorMax{1.0f, 1.0f};
  glm::vec2 size{0.0f, 0.0f};      // added to the anchored region
  glm::vec2 offset{0.0f, 0.0f};
};
// A centred box of a fixed size.
Place Centered(glm::vec2 size, glm::vec2 offset = {0.0f, 0.0f});

// Returns the box's object (it carries an Image).
Object& Box(Object& parent, const std::string& name, const Place& place, glm::vec4 color, float cornerRadius = 0.0f);
Text& Label(Object& parent, const std::string& name, const std::string& text, float fontSize, const Place& place,
            glm::vec4 color = {1.0f, 1.0f, 1.0f, 1.0f});
Button& MakeButton(Object& parent, const std::string& name, const std::string& caption, const std::string& operation,
                   std::function<void()> onClick, const Place& place, glm::vec4 color = {0.2f, 0.45f, 0.85f, 1.0f});

}  // namespace kitui
}  // namespace skyramp
