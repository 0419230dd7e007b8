#pragma once
// Receiver of the nine game events; base of every screen.
#include "platform/core/Component.hpp"

namespace skyramp {

class GameController : public Component {
 public:
  virtual void OnLevelStart() {}
  virtual void OnLevelFailed() {}
  virtual void OnLevelRestart() {}
  virtual void OnLevelRevive() {}
  virtual void OnLevelPaused() {}
  virtual void OnLevelResume() {}
  virtual void OnLevelComplete() {}
  virtual void OnTaskComplete() {}
  virtual void OnFreeTimeWatchVideo() {}

 protected:
  bool wantsUpdate() const override { return false; }
};

}  // namespace skyramp
