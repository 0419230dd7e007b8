/*
 * Turns each game event into a call of the matching handler on all controllers found at that
 * moment. Events can be raised by method or by name, and both ways end in Each, which runs the
 * handlers one after another before it returns.
 */
#include "menus/GameManager.hpp"

#include <array>
#include <exception>
#include <utility>
#include <vector>

#include "platform/core/Engine.hpp"
#include "platform/core/Log.hpp"

namespace skyramp {

void GameManager::Each(void (GameController::*handler)()) {
  // Collect first: a handler may switch screens, which activates others.
  std::vector<Ref<GameController>> receivers;
  // The list is fixed here: a screen activated by a handler misses this event, while one
  // deactivated by a handler still receives it.
  for (GameController* g : Engine::Get().FindObjectsOfType<GameController>()) receivers.emplace_back(g);
  for (auto& r : receivers) {
    GameController* g = r.get();
    // An earlier handler may have destroyed this receiver.
    if (!g) continue;
    // The try sits inside the loop so that one failing handler does not keep the event from the
    // rest. Only exceptions derived from std::exception are held; others leave the loop.
    try {
      (g->*handler)();
    } catch (const std::exception& e) {
      log::Error("game event handler failed: {}", e.what());
    }
  }
}

void GameManager::LevelComplete() { Each(&GameController::OnLevelComplete); }
void GameManager::LevelFailed() { Each(&GameController::OnLevelFailed); }
void GameManager::LevelPaused() { Each(&GameController::OnLevelPaused); }
void GameManager::LevelResume() { Each(&GameController::OnLevelResume); }
void GameManager::LevelStart() { Each(&GameController::OnLevelStart); }
void GameManager::LevelRestart() { Each(&GameController::OnLevelRestart); }
void GameManager::LevelRevive() { Each(&GameController::OnLevelRevive); }
void GameManager::TaskCompleted() { Each(&GameController::OnTaskComplete); }
void GameManager::WatchAdForTime() { Each(&GameController::OnFreeTimeWatchVideo); }

bool GameManager::Broadcast(std::string_view name) {
  using Fn = void (GameManager::*)();
  // The keys are this class's method names, not the handler names: "TaskCompleted" ends in
  // OnTaskComplete.
  static constexpr std::array<std::pair<std::string_view, Fn>, 9> kEvents{{
      {"LevelComplete", &GameManager::LevelComplete},
      {"LevelFailed", &GameManager::LevelFailed},
      {"LevelPaused", &GameManager::LevelPaused},
      {"LevelResume", &GameManager::LevelResume},
      {"LevelStart", &GameManager::LevelStart},
      {"LevelRestart", &GameManager::LevelRestart},
      {"LevelRevive", &GameManager::LevelRevive},
      {"TaskCompleted", &GameManager::TaskCompleted},
      {"WatchAdForTime", &GameManager::WatchAdForTime},
  }};
  for (const auto& [n, fn] : kEvents)
    if (n == name) {
      (this->*fn)();
      // True means the name was known, even if no controller listened or a handler failed.
      return true;
    }
  return false;
}

}  // namespace skyramp
