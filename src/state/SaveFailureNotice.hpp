#pragma once
// Tells the player, once per run of failed saves, that progress cannot be
// saved (full storage, a read-only or vanished data folder), and keeps
// trying: while the last save failed it flushes the save store again every
// few seconds of real time, so progress reaches the disk as soon as the disk
// takes it. Progress itself is never lost meanwhile: the store's table holds
// it and every later save writes the whole table.
//
// Lives with the run-long managers (survives scene loads). Only one notice
// listens to the store at a time: the newest one built.
#include <string>

#include "platform/core/Component.hpp"

namespace skyramp {

class Object;
class Text;

class SaveFailureNotice : public Component {
 public:
  static constexpr const char* kMessage =
      "Progress cannot be saved right now. Play on: it is kept and saved as soon as the device allows.";
  static constexpr float kShowSeconds = 6.0f;   // real time on screen
  static constexpr float kRetrySeconds = 5.0f;  // real time between retries

  // Builds the notice on its own canvas under `parent` (hidden until needed)
  // and returns it.
  static SaveFailureNotice& Build(Object& parent);

  bool shown() const;
  int timesShown() const { return timesShown_; }
  int retries() const { return retries_; }
  const std::string& lastReason() const { return lastReason_; }

  Object* panel = nullptr;  // shown and hidden as a whole
  Text* label = nullptr;

 protected:
  void Awake() override;
  void Update() override;
  void OnDestroy() override;

 private:
  void Show();
  void Hide();

  bool pending_ = false;  // a failure was reported; show it next frame
  double hideAt_ = 0.0;
  double nextRetryAt_ = 0.0;
  int timesShown_ = 0;
  int retries_ = 0;
  std::string lastReason_;
  bool listening_ = false;
};

}  // namespace skyramp
