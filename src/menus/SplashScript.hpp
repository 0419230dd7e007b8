#pragma once
// The first scene: loads the game state, asks for the first banners, keeps the
// display awake and, one second of real time later, loads the main menu.
#include "platform/core/Component.hpp"
#include "platform/core/Ref.hpp"

namespace skyramp {

class Image;
class Text;

class SplashScript : public Component {
 public:
  Ref<Image> slider;
  Ref<Text> ProgressText;

 protected:
  void Start() override;
  void Update() override;

 private:
  Sequence LoadMenuAfterASecond();
};

}  // namespace skyramp
