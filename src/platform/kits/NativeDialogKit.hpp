#pragma once
// A native yes/no dialog with a link: yes opens the link (the kit does it),
// then the completion event reports the answer.
#include <string>

#include "platform/kits/KitEvent.hpp"

namespace skyramp {

enum class DialogResult { Yes, No };

class NativeDialogKit {
 public:
  virtual ~NativeDialogKit() = default;
  virtual void Show(const std::string& title, const std::string& message, const std::string& link) = 0;

  KitEvent<DialogResult> onComplete;
};

}  // namespace skyramp
