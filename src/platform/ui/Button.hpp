#pragma once
// A pressable widget. Its state colours tint its target Image (normal,
// highlighted while hovered, pressed while held over it, disabled when not
// interactable); a click (press and release over it) runs onClick's bindings
// in order. Drags are left to its ancestors, so lists of buttons still scroll.
#include <vector>

#include <glm/glm.hpp>

#include "platform/core/Component.hpp"
#include "platform/core/Ref.hpp"
#include "platform/ui/IPointerHandler.hpp"
#include "platform/ui/Image.hpp"
#include "platform/ui/UiEvent.hpp"

namespace skyramp {

class Button : public Component, public IPointerHandler {
 public:
  enum class State { Normal, Highlighted, Pressed, Disabled };

  bool interactable = true;
  Ref<Image> targetGraphic;  // the Image on the same object when left empty
  glm::vec4 normalColor{1.0f, 1.0f, 1.0f, 1.0f};
  glm::vec4 highlightedColor{0.93f, 0.93f, 0.93f, 1.0f};
  glm::vec4 pressedColor{0.76f, 0.76f, 0.76f, 1.0f};
  glm::vec4 disabledColor{0.7f, 0.7f, 0.7f, 0.5f};
  float fadeDuration = 0.08f;  // real seconds
  UiEvent onClick;

  // Interactable, enabled, active and not locked by a CanvasGroup above it.
  bool IsInteractable() const;
  State state() const;
  bool isPressed() const { return !pressedBy_.empty(); }
  bool isHovered() const { return !hoveredBy_.empty(); }

  void OnPointerDown(const PointerEventData& e) override;
  void OnPointerUp(const PointerEventData& e) override;
  void OnPointerEnter(const PointerEventData& e) override;
  void OnPointerExit(const PointerEventData& e) override;
  void OnPointerClick(const PointerEventData& e) override;
  std::uint32_t handledPointerEvents() const override;

 protected:
  void Awake() override;
  void OnEnable() override;
  void OnDisable() override;
  void Update() override;

 private:
  glm::vec4 StateColor() const;
  Image* Target();

  std::vector<int> pressedBy_;
  std::vector<int> hoveredBy_;
  glm::vec4 tint_{1.0f};
};

}  // namespace skyramp
