/*
 * Turns a failed flush of the save store into a message on screen and repeats the flush until one
 * works. Build makes the canvas, panel and text, and Awake registers a listener with the store.
 * That listener only sets `pending_`; the next Update shows the panel, hides it when its time is
 * up and runs the retries. g_listening records which notice owns the store's single listener slot.
 */
#include "state/SaveFailureNotice.hpp"

#include "platform/core/Log.hpp"
#include "platform/core/Object.hpp"
#include "platform/core/Time.hpp"
#include "platform/ui/Canvas.hpp"
#include "platform/ui/Image.hpp"
#include "platform/ui/RectTransform.hpp"
#include "platform/ui/Text.hpp"
#include "state/PreferenceStore.hpp"

namespace skyramp {

namespace {

// Above the advertisement and dialog panels of the local kits: the player
// must see it whatever is on screen.
constexpr int kNoticeOrder = 31000;

// The notice registered with the store; cleared when it goes.
SaveFailureNotice* g_listening = nullptr;

}  // namespace

SaveFailureNotice& SaveFailureNotice::Build(Object& parent) {
  Object& root = parent.CreateChild("SaveFailureNotice");
  root.AddComponent<Canvas>().sortOrder = kNoticeOrder;
  root.AddComponent<RectTransform>().Stretch();
  auto& notice = root.AddComponent<SaveFailureNotice>();

  Object& panel = root.CreateChild("Panel");
  panel.AddComponent<RectTransform>().SetAnchoredRect({0.5f, 0.0f}, {0, 40}, {1500, 150});
  auto& back = panel.AddComponent<Image>();
  back.color = {0.45f, 0.06f, 0.06f, 0.94f};
  back.cornerRadius = 28.0f;
  back.raycastTarget = false;  // never covers the buttons under it

  Object& textObj = panel.CreateChild("Message");
  textObj.AddComponent<RectTransform>().Stretch(24.0f);
  auto& text = textObj.AddComponent<Text>(kMessage, 44.0f);
  text.wrap = true;
  text.bestFit = true;
  text.color = {1.0f, 0.96f, 0.92f, 1.0f};
  text.shadow = true;

  // Only the panel is switched off; the root that carries the notice stays active.
  panel.SetActive(false);
  notice.panel = &panel;
  notice.label = &text;
  return notice;
}

bool SaveFailureNotice::shown() const { return panel != nullptr && panel->activeSelf(); }

void SaveFailureNotice::Awake() {
  // Registering replaces the listener of an earlier notice, so g_listening has to change along
  // with it.
  g_listening = this;
  listening_ = true;
  PreferenceStore::SetFlushFailureListener([this](const std::string& reason) {
    // Called from inside a save, maybe mid-way through another component's
    // frame: only note it here.
    pending_ = true;
    lastReason_ = reason;
  });
}

void SaveFailureNotice::OnDestroy() {
  // An older notice must not remove the listener of a newer one. The owner must clear it, because
  // the callback holds a pointer to this object.
  if (listening_ && g_listening == this) {
    PreferenceStore::SetFlushFailureListener(nullptr);
    g_listening = nullptr;
  }
  listening_ = false;
}

void SaveFailureNotice::Show() {
  ++timesShown_;
  hideAt_ = Time::realtimeSinceStartup() + kShowSeconds;
  // Puts the first retry a full interval after the message. Shown at 100 s, the panel hides at 106
  // s and the first retry is due at 105 s.
  nextRetryAt_ = Time::realtimeSinceStartup() + kRetrySeconds;
  if (panel) panel->SetActive(true);
  log::Warn("Told the player that progress cannot be saved");
}

void SaveFailureNotice::Hide() {
  if (panel) panel->SetActive(false);
}

void SaveFailureNotice::Update() {
  const double now = Time::realtimeSinceStartup();
  if (pending_) {
    pending_ = false;
    Show();
  }
  if (shown() && now >= hideAt_) Hide();

  // A save made elsewhere that works also ends the retries; the panel then stays until its time
  // runs out.
  if (PreferenceStore::LastFlushOk() || now < nextRetryAt_) return;
  nextRetryAt_ = now + kRetrySeconds;
  ++retries_;
  // The store holds no flush back while the last one failed, so this one writes at once and the
  // check below sees its own result.
  PreferenceStore::Flush();
  if (PreferenceStore::LastFlushOk()) {
    log::Info("Progress saved again after {} retries", retries_);
    Hide();
  }
}

}  // namespace skyramp
