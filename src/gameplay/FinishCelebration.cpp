/*
 * Starts the finish effect once and animates its paper pieces. FinishCelebration waits for both
 * the car's finish flag and the completed level, while ConfettiBurst computes each piece's place
 * from elapsed time and its index alone, so no per-piece state is stored.
 */
#include "gameplay/FinishCelebration.hpp"

#include <cmath>

#include "gameplay/GameMaster.hpp"
#include "gameplay/playercontroller.hpp"
#include "platform/core/Object.hpp"
#include "platform/core/Time.hpp"

namespace skyramp {

void FinishCelebration::Update() {
  if (started_) return;
  const GameMaster* gm = GameMaster::instance.get();
  if (!playercontroller::isFinish || !gm || !gm->isLevelComplete) return;
  started_ = true;
  if (Object* fx = finishParticals.get())
    if (Object* first = fx->child(0)) first->SetActive(true);
  if (Object* c = controller.get()) c->SetActive(true);
}

void ConfettiBurst::OnEnable() { t_ = 0.0f; }

void ConfettiBurst::Update() {
  t_ += Time::unscaledDeltaTime();
  const auto& pieces = gameObject().children();
  for (std::size_t i = 0; i < pieces.size(); ++i) {
    // Each piece has its own phase and side, spread by its index.
    const float k = static_cast<float>(i);
    // The offset of 0.137 per index staggers the throws: at time 0, piece 2 is already 0.274 of
    // the way through.
    const float phase = std::fmod(t_ / period + k * 0.137f, 1.0f);
    const float side = std::sin(k * 2.399f) * (1.5f + 0.25f * static_cast<float>(i % 5));
    const float ahead = std::cos(k * 2.399f) * 1.2f;
    // A parabola that is 0 at both ends and peaks at phase 0.5, where 4 * 0.5 * 0.5 gives exactly
    // height.
    const float up = height * 4.0f * phase * (1.0f - phase);
    Transform& t = pieces[i]->transform();
    t.localPosition = {side * (0.4f + phase), up, ahead * (0.4f + phase)};
    t.localRotation = glm::angleAxis(t_ * (3.0f + k * 0.3f), glm::normalize(glm::vec3(1.0f, k * 0.1f + 0.2f, 0.5f)));
  }
}

}  // namespace skyramp
