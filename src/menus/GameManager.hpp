#pragma once
// Broadcasts a game event to every live, active GameController.
#include <string_view>

#include "menus/GameController.hpp"
#include "menus/Singleton.hpp"

namespace skyramp {

class GameManager : public Singleton<GameManager> {
 public:
  void LevelComplete();
  void LevelFailed();
  void LevelPaused();
  void LevelResume();
  void LevelStart();
  void LevelRestart();
  void LevelRevive();
  void TaskCompleted();
  void WatchAdForTime();
  void LoadScene(int /*SceneNo*/) {}

  // Raises a broadcast by its name ("LevelRevive"); false for an unknown name.
  bool Broadcast(std::string_view name);

 protected:
  bool wantsUpdate() const override { return false; }

 private:
  void Each(void (GameController::*handler)());
};

}  // namespace skyramp
