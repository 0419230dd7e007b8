/*
 * Decides how a run ends and can undo a crash. Contacts are told apart by tag: "Finish" completes
 * the level, "gameover" fails it, "Gift" pays coins after a delay and "checkpoint" objects vanish.
 * The results live as flags on the GameMaster, and the first one set blocks later ones. Meanwhile
 * Update keeps a short history of upright poses on the ground, which ReturnToTrack uses to put a
 * crashed car back some way before the crash.
 */
#include "gameplay/playercontroller.hpp"

#include <cmath>

#include "gameplay/CoinPopup.hpp"
#include "gameplay/GameMaster.hpp"
#include "gameplay/HUDMenuController.hpp"
#include "menus/AudioManager.hpp"
#include "platform/core/Engine.hpp"
#include "platform/core/Log.hpp"
#include "platform/core/Object.hpp"
#include "platform/core/Time.hpp"
#include "platform/physics/Rigidbody.hpp"
#include "platform/render/MeshRenderer.hpp"
#include "platform/vehicle/ChaseCamera.hpp"
#include "platform/vehicle/VehicleController.hpp"
#include "state/DataCentre.hpp"

namespace skyramp {

namespace {

constexpr glm::vec4 kCrashRed{1.0f, 0.0f, 0.0f, 1.0f};
// Put back this high above the remembered place, so the wheels settle onto the road.
constexpr float kReviveLift = 0.5f;

// Keeps the heading and drops pitch and roll: a car facing +x gets a yaw of 90 degrees however far
// it leans.
glm::quat Upright(const glm::quat& r) {
  const glm::vec3 f = r * glm::vec3(0.0f, 0.0f, 1.0f);
  const float yaw = std::atan2(f.x, f.z);
  return glm::angleAxis(yaw, glm::vec3(0.0f, 1.0f, 0.0f));
}

}  // namespace

// Objects that are null or have no MeshRenderer are left alone, so callers can pass a contact's
// object straight in.
void TintObject(Object* o, const glm::vec4& color) {
  if (!o) return;
  if (auto* mr = o->GetComponent<MeshRenderer>()) mr->material.color = color;
}

void playercontroller::Start() {
  instance = this;
  if (const Scene* s = Engine::Get().scenes().GetActiveScene()) activeScene = s->name();
  if (auto* vc = gameObject().GetComponent<VehicleController>()) vc->SetEnabled(true);
  // Not looked up in "FreeRoam"; while gameMaster is empty, finishing and crashing set no result.
  if (activeScene != "FreeRoam" && !gameMaster) gameMaster = Engine::Get().FindObjectOfType<GameMaster>();
  if (!hudmenuController) hudmenuController = Engine::Get().FindObjectOfType<HUDMenuController>(/*includeInactive=*/true);
  isFinish = false;
}

void playercontroller::Update() {
  if (!hudmenuController) {
    hudmenuController = Engine::Get().FindObjectOfType<HUDMenuController>(/*includeInactive=*/true);
    log::Debug("Finding HUD Controller");
  }
  SampleSafePose();
}

bool playercontroller::LevelHasResult() const {
  const GameMaster* gm = gameMaster.get();
  return gm && (gm->isLevelComplete || gm->isFail);
}

void playercontroller::OnTriggerEnter(const Contact& contact) {
  if (contact.tag != "Finish") return;
  GameMaster* gm = gameMaster.get();
  // A car that has already crashed cannot still win by rolling over the line, nor finish twice.
  if (!gm || LevelHasResult()) return;
  if (auto* vc = gameObject().GetComponent<VehicleController>()) vc->StopEngine();
  isFinish = true;
  gm->isLevelComplete = true;
  // The registered HUD instance comes first; the one found by lookup is the fallback.
  HUDMenuController* hud = HUDMenuController::instance ? HUDMenuController::instance.get() : hudmenuController.get();
  if (hud) hud->OnLevelComplete();
  Time::SetTimeScale(kFinishTimeScale);
}

void playercontroller::OnCollisionEnter(const Contact& contact) {
  if (contact.tag == "Gift") {
    Ref<Object> gift = contact.other;
    // Once only: the gift stops being a gift while its reward is on the way.
    if (contact.other) contact.other->SetTag("Untagged");
    // This time scale lasts until FreeModeReward sets it back to 1.
    Time::SetTimeScale(kGiftTimeScale);
    Ref<playercontroller> self = this;
    Invoke("FreeModeReward", kGiftRewardDelay, [self, gift] {
      if (playercontroller* p = self.get()) p->FreeModeReward(gift);
    });
  }
  if (contact.tag == "checkpoint") {
    if (contact.other) contact.other->SetActive(false);
  }
  if (contact.tag == "gameover") {
    // Comes before the result check, so obstacles hit after the level is decided still turn red.
    TintObject(contact.other, kCrashRed);
    GameMaster* gm = gameMaster.get();
    if (!gm || LevelHasResult()) return;
    // Set before the HUD is told, and it makes further hits from the same crash return early
    // above.
    gm->isFail = true;
    // ReturnToTrack measures its distances from this point.
    crash_ = transform().position();
    AudioManager::Play("Crash");
    HUDMenuController* hud = HUDMenuController::instance ? HUDMenuController::instance.get() : hudmenuController.get();
    if (hud) hud->OnLevelFailed();
    if (auto* vc = gameObject().GetComponent<VehicleController>()) vc->StopEngine();
  }
}

void playercontroller::FreeModeReward(Ref<Object> gift) {
  DataCentre::AddCoins(kGiftCoins);
  DataCentre::Save();
  AudioManager::Play("Gift");
  if (CoinPopup* popup = CoinPopup::Find()) popup->Show(kGiftCoins);
  if (Object* g = gift.get()) g->SetActive(false);
  Time::SetTimeScale(1.0f);
}

void playercontroller::Revive() {
  if (auto* rb = gameObject().GetComponent<Rigidbody>()) {
    rb->SetKinematic(true);
    rb->SetKinematic(false);
  }
}

void playercontroller::SampleSafePose() {
  // Counts game time, so nothing is sampled while the game is frozen.
  sinceSample_ += Time::deltaTime();
  if (sinceSample_ < kPoseInterval) return;
  sinceSample_ = 0.0f;
  if (LevelHasResult()) return;
  const auto* vc = gameObject().GetComponent<VehicleController>();
  // Needs three wheels down and a lean of less than about 32 degrees (the cosine of which is
  // 0.85), so jumps and rollovers are not remembered.
  if (!vc || vc->wheelsOnGround() < 3 || transform().up().y < 0.85f) return;
  RememberPose({transform().position(), Upright(transform().rotation())});
}

void playercontroller::RememberPose(const Pose& p) {
  // A vector with room for the whole history: a steady frame allocates nothing
  // (a deque takes a new block every few seconds of driving).
  if (safePoses_.capacity() < kPoseHistory + 1) safePoses_.reserve(kPoseHistory + 1);
  // Newest at the back. The push comes before the trimming, hence the one extra place reserved.
  safePoses_.push_back(p);
  while (safePoses_.size() > kPoseHistory) safePoses_.erase(safePoses_.begin());
}

// Searches from the newest pose back and takes the first one far enough from the crash. If
// kReviveBackoff were 10 and the poses lay 4, 8 and 12 away, the third would be chosen.
playercontroller::Pose playercontroller::RevivePose(const glm::vec3& crash) const {
  for (auto it = safePoses_.rbegin(); it != safePoses_.rend(); ++it)
    if (glm::distance(it->position, crash) >= kReviveBackoff) return *it;
  // All poses are too near the crash, so the oldest has to do.
  if (!safePoses_.empty()) return safePoses_.front();
  // Never stood safely: back to the start.
  if (const GameMaster* gm = gameMaster.get())
    if (const Object* spawn = gm->SpawnPoint.get())
      return {spawn->transform().position(), Upright(spawn->transform().rotation())};
  return {transform().position(), Upright(transform().rotation())};
}

void playercontroller::ReturnToTrack() {
  // With the flag cleared, pose sampling resumes and a new crash counts again.
  if (GameMaster* gm = gameMaster.get()) gm->isFail = false;
  // Chosen before the history is trimmed below, while the fallback to the oldest pose still has
  // something to find.
  const Pose pose = RevivePose(crash_);
  if (auto* rb = gameObject().GetComponent<Rigidbody>()) {
    rb->SetKinematic(false);
    rb->Teleport(pose.position + glm::vec3(0.0f, kReviveLift, 0.0f), pose.rotation);
    // Both velocities are zeroed so the car does not carry the motion of the crash to its new
    // place.
    rb->SetVelocity(glm::vec3(0.0f));
    rb->SetAngularVelocity(glm::vec3(0.0f));
  } else {
    transform().SetPositionAndRotation(pose.position, pose.rotation);
  }
  // Undoes the StopEngine of the crash.
  if (auto* vc = gameObject().GetComponent<VehicleController>()) vc->StartEngine();
  // The poses at and after the crash are of no use any more.
  while (!safePoses_.empty() && glm::distance(safePoses_.back().position, crash_) < kReviveBackoff)
    safePoses_.pop_back();
  // Done last, when the car already stands in its new place, so the camera jumps there with it.
  if (auto* cam = Engine::Get().FindObjectOfType<ChaseCamera>()) cam->Snap();
}

}  // namespace skyramp
