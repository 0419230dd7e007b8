#pragma once
// Base of the drawable widgets (Image, Text): a colour and whether the widget
// catches pointers. A zero-alpha graphic still catches pointers (an invisible
// hit area); set raycastTarget to false to let pointers through.
#include <glm/glm.hpp>

#include "platform/core/Component.hpp"

namespace skyramp {

class Graphic : public Component {
 public:
  glm::vec4 color{1.0f, 1.0f, 1.0f, 1.0f};  // RGBA, 0..1
  bool raycastTarget = true;

  // Multiplied into the colour when drawn; a Button's state colours go here so
  // the widget's own colour stays what game code set.
  glm::vec4 stateTint{1.0f, 1.0f, 1.0f, 1.0f};

  glm::vec4 drawColor() const { return color * stateTint; }

 protected:
  bool wantsUpdate() const override { return false; }
};

}  // namespace skyramp
