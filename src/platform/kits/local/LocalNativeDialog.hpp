#pragma once
// The native yes/no dialog, as an in-game modal panel. Yes opens the link
// with the desktop's opener (https links only), then both answers raise the
// completion event. Dialogs stack; Answer() answers the top one.
#include <memory>
#include <string>
#include <vector>

#include "platform/core/Ref.hpp"
#include "platform/kits/NativeDialogKit.hpp"

namespace skyramp {

class Object;

class LocalNativeDialog : public NativeDialogKit {
 public:
  ~LocalNativeDialog() override;

  void Show(const std::string& title, const std::string& message, const std::string& link) override;

  // Answers the dialog on top; false when none is open.
  bool Answer(DialogResult result);
  std::size_t openCount() const { return open_.size(); }
  int shownCount() const { return shown_; }
  const std::string& lastTitle() const { return lastTitle_; }

 private:
  struct Open {
    std::uint64_t id;
    std::string link;
    Ref<Object> panel;
  };
  void AnswerDialog(std::uint64_t id, DialogResult result);

  std::vector<Open> open_;
  std::shared_ptr<bool> alive_ = std::make_shared<bool>(true);
  std::uint64_t nextId_ = 1;
  int shown_ = 0;
  std::string lastTitle_;
};

}  // namespace skyramp
