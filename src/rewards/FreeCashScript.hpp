#pragma once
// The free-coin panel's header and its popup's close button.
#include "platform/core/Component.hpp"
#include "platform/core/Ref.hpp"

namespace skyramp {

class Object;
class Text;

class FreeCashScript : public Component {
 public:
  Ref<Text> TotalCoinsText, TotalScoreText, TotalStarText;
  Ref<Object> FreeCashPopup;

  void CloseFreeCashPopup();

 protected:
  void Update() override;
};

}  // namespace skyramp
