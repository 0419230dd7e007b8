/*
 * Keeps a list of open dialogs, each with an id, a link and a panel, and takes answers from the
 * panel's buttons or from Answer(). Both routes end in AnswerDialog, which removes the dialog, may
 * open its link and raises the completion event.
 */
#include "platform/kits/local/LocalNativeDialog.hpp"

#include <algorithm>

#include "platform/core/Log.hpp"
#include "platform/core/Object.hpp"
#include "platform/device/Device.hpp"
#include "platform/device/GameConfig.hpp"
#include "platform/kits/local/KitUi.hpp"
#include "platform/ui/Text.hpp"

namespace skyramp {

// Removes panels still open without raising onComplete for them.
LocalNativeDialog::~LocalNativeDialog() {
  for (auto& d : open_)
    if (Object* o = d.panel.get()) Object::Destroy(o);
}

void LocalNativeDialog::Show(const std::string& title, const std::string& message, const std::string& link) {
  const std::uint64_t id = nextId_++;
  ++shown_;
  lastTitle_ = title;
  Open dialog{id, link, nullptr};
  // The second dialog gets kDialogOrder + 1, which puts it above the first. If no canvas can be
  // made, the dialog is still listed below without a panel, and Answer() can complete it.
  if (Object* canvas = kitui::MakeCanvas("NativeDialog", kitui::kDialogOrder + static_cast<int>(open_.size()))) {
    kitui::Box(*canvas, "Shade", kitui::Place{}, {0.0f, 0.0f, 0.0f, 0.55f});
    Object& box = kitui::Box(*canvas, "Dialog", kitui::Centered({1100.0f, 560.0f}), {0.95f, 0.95f, 0.97f, 1.0f}, 20.0f);
    kitui::Label(box, "Title", title, 56.0f, {{0.0f, 0.0f}, {1.0f, 0.0f}, {-80.0f, 90.0f}, {0.0f, 80.0f}},
                 {0.1f, 0.1f, 0.12f, 1.0f});
    Text& body = kitui::Label(box, "Message", message, 38.0f, {{0.0f, 0.0f}, {1.0f, 1.0f}, {-100.0f, -300.0f}, {0.0f, -10.0f}},
                              {0.2f, 0.2f, 0.25f, 1.0f});
    body.wrap = true;
    // The button carries the id, not a position, because positions in open_ shift when another
    // dialog is erased.
    kitui::MakeButton(box, "No", "No", "DialogNo", [this, id, alive = std::weak_ptr<bool>(alive_)] {
                        if (!alive.expired()) AnswerDialog(id, DialogResult::No);
                      },
                      {{0.5f, 1.0f}, {0.5f, 1.0f}, {300.0f, 100.0f}, {-200.0f, -80.0f}}, {0.55f, 0.55f, 0.6f, 1.0f});
    kitui::MakeButton(box, "Yes", "Yes", "DialogYes", [this, id, alive = std::weak_ptr<bool>(alive_)] {
                        if (!alive.expired()) AnswerDialog(id, DialogResult::Yes);
                      },
                      {{0.5f, 1.0f}, {0.5f, 1.0f}, {300.0f, 100.0f}, {200.0f, -80.0f}});
    dialog.panel = canvas;
  }
  open_.push_back(std::move(dialog));
}

bool LocalNativeDialog::Answer(DialogResult result) {
  if (open_.empty()) return false;
  AnswerDialog(open_.back().id, result);
  return true;
}

void LocalNativeDialog::AnswerDialog(std::uint64_t id, DialogResult result) {
  auto it = std::find_if(open_.begin(), open_.end(), [id](const Open& d) { return d.id == id; });
  // An id already answered is ignored, so a second press cannot raise the event twice.
  if (it == open_.end()) return;
  // Copied because erasing the entry destroys the original.
  const std::string link = it->link;
  if (Object* o = it->panel.get()) Object::Destroy(o);
  open_.erase(it);
  if (result == DialogResult::Yes && !link.empty()) {
    if (IsSafeLink(link))
      Device::OpenURL(link);
    else
      log::Warn("the dialog's link is not an https link and is not opened");
  }
  // Raised last, with the dialog already gone, so a handler can call Show or Answer again without
  // meeting it. A refused link still reports Yes.
  onComplete.Raise(result);
}

}  // namespace skyramp
