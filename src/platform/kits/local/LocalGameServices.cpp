/*
 * Plays sign-in, scores and achievements against a local profile and builds two panels to show
 * them. Authenticate comes first: until its delayed answer has arrived, reports are answered with
 * false and the panels do not open. A report is checked against the configured ids, stored in the
 * profile at once and answered through the scheduler. Callbacks that use this object also carry a
 * weak copy of alive_, which expires with it.
 */
#include "platform/kits/local/LocalGameServices.hpp"

#include <algorithm>

#include "platform/core/Log.hpp"
#include "platform/core/Object.hpp"
#include "platform/kits/local/KitScheduler.hpp"
#include "platform/kits/local/KitUi.hpp"
#include "platform/ui/Text.hpp"

namespace skyramp {

namespace {

// Answers a kit call on a later frame, as the platform would.
void Answer(const GameServicesKit::Done& done, bool ok) {
  // The answer is settled now and only its delivery waits. A caller that passes no callback costs
  // no timer.
  if (done) KitScheduler::After(0.0f, [done, ok] { done(ok); });
}

// Builds the part both screens share and returns the canvas, or null when none can be made.
// Callers find the box again by its name "Panel", so that name must change in both places
// together.
Object* PanelFrame(const std::string& name, const std::string& title, glm::vec2 size, const std::string& closeOp,
                   std::function<void()> onClose) {
  Object* canvas = kitui::MakeCanvas(name, kitui::kServicesOrder);
  if (!canvas) return nullptr;
  kitui::Box(*canvas, "Shade", kitui::Place{}, {0.0f, 0.0f, 0.0f, 0.6f});
  Object& box = kitui::Box(*canvas, "Panel", kitui::Centered(size), {0.12f, 0.16f, 0.22f, 1.0f}, 24.0f);
  kitui::Label(box, "Title", title, 64.0f, {{0.0f, 0.0f}, {1.0f, 0.0f}, {-80.0f, 100.0f}, {0.0f, 70.0f}});
  kitui::MakeButton(box, "Close", "Close", closeOp, std::move(onClose),
                    {{0.5f, 1.0f}, {0.5f, 1.0f}, {320.0f, 100.0f}, {0.0f, -80.0f}});
  return canvas;
}

}  // namespace

LocalGameServices::LocalGameServices(const GameConfig& config)
    : leaderboardId_(config.leaderboardId),
      achievements_(config.achievements),
      profile_(std::make_shared<LocalServicesProfile>()),
      alive_(std::make_shared<bool>(true)) {}

// The panels are separate scene objects, so they have to be destroyed explicitly or they would
// stay on screen.
LocalGameServices::~LocalGameServices() {
  CloseLeaderboard();
  CloseAchievements();
}

void LocalGameServices::Authenticate(Done done) {
  std::weak_ptr<bool> alive = alive_;
  KitScheduler::After(0.0f, [this, alive, done] {
    // The scheduled call may outlive this object; in that case no member is touched and done is
    // not called.
    if (alive.expired()) return;
    // Set here rather than in the call itself, so a report made straight after Authenticate in the
    // same frame still fails. Report from done instead.
    authenticated_ = true;
    if (done) done(true);
  });
}

bool LocalGameServices::KnownAchievement(const std::string& id) const {
  return std::any_of(achievements_.begin(), achievements_.end(), [&](const AchievementConfig& a) { return a.id == id; });
}

void LocalGameServices::ReportScore(int64_t score, const std::string& leaderboardId, Done done) {
  if (!authenticated_) return Answer(done, false);
  // Only the one configured leaderboard takes scores; any other id is logged and never reaches the
  // profile.
  if (leaderboardId != leaderboardId_) {
    log::Warn("game services: no leaderboard '{}'", leaderboardId);
    return Answer(done, false);
  }
  Answer(done, profile_->ReportScore(leaderboardId, score));
}

void LocalGameServices::ReportProgress(const std::string& achievementId, double progress, Done done) {
  if (!authenticated_) return Answer(done, false);
  if (!KnownAchievement(achievementId)) {
    log::Warn("game services: no achievement '{}'", achievementId);
    return Answer(done, false);
  }
  Answer(done, profile_->ReportProgress(achievementId, progress));
}

void LocalGameServices::ShowLeaderboardUI(const std::string& leaderboardId) {
  if (!authenticated_) return;
  // Closes an open panel first, so at most one exists and the score is read afresh. The text is
  // not updated while the panel stays open.
  CloseLeaderboard();
  Object* canvas = PanelFrame("Leaderboard", "Leaderboard", {1100.0f, 700.0f}, "CloseLeaderboard",
                              [this, alive = std::weak_ptr<bool>(alive_)] {
                                if (!alive.expired()) CloseLeaderboard();
                              });
  if (!canvas) return;
  Object& box = *canvas->FindChild("Panel");
  kitui::Label(box, "Board", "Best total score", 44.0f, {{0.0f, 0.0f}, {1.0f, 0.0f}, {-80.0f, 70.0f}, {0.0f, 200.0f}},
               {0.8f, 0.85f, 0.9f, 1.0f});
  kitui::Label(box, "Row", "1.  You    " + std::to_string(profile_->BestScore(leaderboardId)), 56.0f,
               {{0.0f, 0.0f}, {1.0f, 0.0f}, {-80.0f, 90.0f}, {0.0f, 310.0f}});
  leaderboardPanel_ = canvas;
}

void LocalGameServices::ShowAchievementsUI() {
  if (!authenticated_) return;
  CloseAchievements();
  Object* canvas = PanelFrame("Achievements", "Achievements", {1700.0f, 1000.0f}, "CloseAchievements",
                              [this, alive = std::weak_ptr<bool>(alive_)] {
                                if (!alive.expired()) CloseAchievements();
                              });
  if (!canvas) return;
  Object& box = *canvas->FindChild("Panel");
  constexpr int kPerColumn = 12;
  // Fills the first column downwards, then the second. Slot index 13 gives column 1 and row 1:
  // horizontal anchors 0.5 to 1.0 and an offset of 170 + 62 = 232. Half-width columns of twelve
  // hold 24 slots, so more would need a new layout.
  for (int i = 0; i < kAchievementSlots; ++i) {
    const auto& a = achievements_[static_cast<std::size_t>(i)];
    const bool done = profile_->Unlocked(a.id);
    const float col = static_cast<float>(i / kPerColumn), row = static_cast<float>(i % kPerColumn);
    Text& t = kitui::Label(box, "Achievement" + std::to_string(i + 1), std::string(done ? "\u2713 " : "\u2022 ") + a.name,
                           34.0f, {{col * 0.5f, 0.0f}, {col * 0.5f + 0.5f, 0.0f}, {-60.0f, 60.0f}, {0.0f, 170.0f + row * 62.0f}},
                           done ? glm::vec4{0.5f, 1.0f, 0.5f, 1.0f} : glm::vec4{0.7f, 0.7f, 0.7f, 1.0f});
    // Left alignment keeps the marks in a straight line whatever the length of the names.
    t.alignment = TextAlign::MiddleLeft;
  }
  achievementsPanel_ = canvas;
}

// Does nothing when no panel is open, so the button, the destructor and a new Show can all call
// it. Clearing the reference makes leaderboardShown() false at once.
void LocalGameServices::CloseLeaderboard() {
  if (Object* o = leaderboardPanel_.get()) Object::Destroy(o);
  leaderboardPanel_.reset();
}

void LocalGameServices::CloseAchievements() {
  if (Object* o = achievementsPanel_.get()) Object::Destroy(o);
  achievementsPanel_.reset();
}

}  // namespace skyramp
