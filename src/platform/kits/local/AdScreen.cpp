/*
 * Runs one full-screen ad at a time from a single static state. Begin stores the ad and its
 * callback and builds the panel, and Tick counts the time down. Finish, Skip and a countdown that
 * has run out all pass through End, which clears the state and then calls back.
 */
#include "platform/kits/local/AdScreen.hpp"

#include <cmath>
#include <optional>

#include "platform/core/Log.hpp"
#include "platform/core/Object.hpp"
#include "platform/kits/local/KitUi.hpp"
#include "platform/ui/Text.hpp"

namespace skyramp {

namespace {

// showing decides whether an ad is on; the other fields count only while it is set. panel and
// countdown stay empty when no canvas could be made, and the ad then runs its time without a
// picture.
struct AdScreenState {
  std::optional<AdShowing> showing;
  AdScreen::OnEnd onEnd;
  float remaining = 0.0f;
  Ref<Object> panel;
  Ref<Text> countdown;
};

AdScreenState& AdState() {
  static AdScreenState s;
  return s;
}

// Rounds up, so 2.1 seconds left reads 3, and 0 appears only when the time is used up.
std::string CountdownText(float remaining) {
  return std::to_string(static_cast<int>(std::ceil(std::max(remaining, 0.0f))));
}

// Needs s.showing and s.remaining to be set already, as both go into the labels.
void BuildPanel(AdScreenState& s) {
  Object* canvas = kitui::MakeCanvas("AdScreen", kitui::kAdOrder);
  if (!canvas) return;
  const AdShowing& ad = *s.showing;
  kitui::Box(*canvas, "Backdrop", kitui::Place{}, {0.05f, 0.05f, 0.08f, 0.97f});
  kitui::Label(*canvas, "Title", ad.testAd ? "TEST ADVERTISEMENT" : "ADVERTISEMENT", 150.0f,
               kitui::Centered({1600.0f, 200.0f}, {0.0f, -180.0f}), {1.0f, 0.85f, 0.2f, 1.0f});
  kitui::Label(*canvas, "Placement",
               ad.placement + " (" + ad.network + ")" + (ad.rewarded ? " - watch to the end for the reward" : ""),
               48.0f, kitui::Centered({1600.0f, 80.0f}, {0.0f, 0.0f}));
  s.countdown = &kitui::Label(*canvas, "Countdown", CountdownText(s.remaining), 120.0f,
                              kitui::Centered({400.0f, 160.0f}, {0.0f, 180.0f}));
  // "Close" in words: the packed glyph set has no multiplication cross.
  kitui::MakeButton(*canvas, "Close", "Close", "CloseAd", [] { AdScreen::Skip(); },
                    kitui::Place{{1.0f, 0.0f}, {1.0f, 0.0f}, {260.0f, 110.0f}, {-170.0f, 95.0f}},
                    {0.3f, 0.3f, 0.35f, 1.0f});
  s.panel = canvas;
}

// Empties the state before calling onEnd, so the callback finds the screen free and may begin
// another ad at once. Clearing afterwards would wipe out that new ad. The copy of the ad is kept
// for the log line.
void End(AdEnd end, int reports) {
  AdScreenState& s = AdState();
  if (!s.showing) return;
  const AdShowing ad = *s.showing;
  AdScreen::OnEnd onEnd = std::move(s.onEnd);
  s.showing.reset();
  s.onEnd = nullptr;
  if (Object* p = s.panel.get()) Object::Destroy(p);
  s.panel.reset();
  s.countdown.reset();
  log::Debug("local ad {} ({}) {}", ad.placement, ad.network, end == AdEnd::Completed ? "watched" : "closed early");
  if (onEnd) onEnd(end, reports);
}

}  // namespace

bool AdScreen::Busy() { return AdState().showing.has_value(); }

bool AdScreen::Begin(const AdShowing& what, OnEnd onEnd) {
  AdScreenState& s = AdState();
  if (s.showing) return false;
  s.showing = what;
  s.onEnd = std::move(onEnd);
  // A length that is zero, negative or not finite becomes 3 seconds, for a rewarded ad too.
  s.remaining = std::isfinite(what.seconds) && what.seconds > 0.0f ? what.seconds : kInterstitialSeconds;
  BuildPanel(s);
  return true;
}

bool AdScreen::Finish(int reports) {
  if (!Busy()) return false;
  End(AdEnd::Completed, std::max(reports, 1));
  return true;
}

bool AdScreen::Skip() {
  if (!Busy()) return false;
  End(AdEnd::Skipped, 0);
  return true;
}

void AdScreen::Tick(float realDelta) {
  AdScreenState& s = AdState();
  if (!s.showing) return;
  // A delta that is not finite is ignored: a NaN would stay in remaining, the test against zero
  // would never hold again, and the ad would not end by itself.
  if (std::isfinite(realDelta) && realDelta > 0.0f) s.remaining -= realDelta;
  if (s.remaining <= 0.0f) {
    End(AdEnd::Completed, 1);
    return;
  }
  if (Text* t = s.countdown.get()) t->text = CountdownText(s.remaining);
}

const AdShowing* AdScreen::Current() { return AdState().showing ? &*AdState().showing : nullptr; }
float AdScreen::Remaining() { return AdState().showing ? std::max(AdState().remaining, 0.0f) : 0.0f; }

void AdScreen::Reset() {
  AdScreenState& s = AdState();
  s.showing.reset();
  s.onEnd = nullptr;
  if (Object* p = s.panel.get()) Object::Destroy(p);
  s.panel.reset();
  s.countdown.reset();
}

}  // namespace skyramp
