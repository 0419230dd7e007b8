#pragma once
// A short "+250" over the HUD when a gift pays out. Shows its own object for
// a moment of real time (the game may be in slow motion), then hides it.
#include <cstdint>

#include "platform/core/Component.hpp"
#include "platform/core/Ref.hpp"

namespace skyramp {

class Text;

class CoinPopup : public Component {
 public:
  Ref<Text> label;
  Ref<Object> panel;  // shown while the popup is up
  float showSeconds = 2.0f;

  void Show(int32_t coins);
  bool showing() const { return shownFor_ >= 0.0f; }

  // The scene's popup, shown or not; nullptr when there is none.
  static CoinPopup* Find();

 protected:
  void Update() override;

 private:
  float shownFor_ = -1.0f;
};

}  // namespace skyramp
