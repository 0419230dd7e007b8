#pragma once
// Pumps SDL's events into the engine's Input at the start of each frame:
// keyboard, mouse, touches, the gamepad, window resizes and the quit request.
#include <cstdint>
#include <memory>
#include <vector>

#include "platform/core/Engine.hpp"

union SDL_Event;
struct _SDL_GameController;

namespace skyramp {

class SdlWindow;

class SdlInputSystem : public EngineSystem {
 public:
  explicit SdlInputSystem(std::shared_ptr<SdlWindow> window);
  ~SdlInputSystem() override;

  void OnInput(Engine& engine) override;
  // One event; OnInput calls this for each pending event (tests call it too).
  void Handle(Engine& engine, const SDL_Event& e);

  // The window was closed or SDL_QUIT arrived; the runner ends the loop.
  bool quitRequested() const { return quitRequested_; }
  void ClearQuitRequest() { quitRequested_ = false; }

 private:
  void HandleWindowEvent(Engine& engine, const SDL_Event& e);
  void HandleFinger(Engine& engine, const SDL_Event& e);
  void OpenPad(Engine& engine, int deviceIndex);
  void ClosePad(Engine& engine, std::int32_t instanceId);
  int FingerSlot(std::int64_t sdlFinger, bool create);
  void ReleaseHeldKeys(Engine& engine);

  std::shared_ptr<SdlWindow> window_;
  _SDL_GameController* pad_ = nullptr;
  std::int32_t padInstance_ = -1;
  // SDL finger ids are large and arbitrary; the game sees small stable ones.
  std::vector<std::int64_t> fingers_;
  bool quitRequested_ = false;
};

}  // namespace skyramp
