/*
 * Builds a panel of four video offers, where each tile carries its own offer component that
 * supplies the numbers shown and handles the watch button. FreeCashScript on the panel takes the
 * totals and closes the payout popup, which the four offers share. The tiles come first, then the
 * popup, and last a loop that hands each offer the popup and its amount label. The panel is
 * returned hidden, and closing it only hides it again.
 */
#include "content/screens/FreeCoinsScreen.hpp"

#include <string>

#include "content/screens/ScreenLinks.hpp"
#include "content/screens/UiStyle.hpp"
#include "menus/AudioManager.hpp"
#include "platform/core/Object.hpp"
#include "platform/ui/Button.hpp"
#include "platform/ui/Image.hpp"
#include "rewards/FreeCashOffer.hpp"
#include "rewards/FreeCashScript.hpp"

namespace skyramp {

namespace {

using namespace style;

constexpr glm::vec2 kFreeCoinsCardSize{1600.0f, 800.0f};
constexpr glm::vec2 kOffer{340.0f, 470.0f};

template <typename Offer, typename Watch>
Offer& OfferTile(Object& card, int index, const char* watchOp, Watch watch) {
  // Tiles are 340 wide with 33 between them: indexes 0 to 3 give x 60, 433, 806 and 1179, and the
  // last ends at 1519, inside the 1600 card.
  const float x = 60.0f + static_cast<float>(index) * (kOffer.x + 33.0f);
  Image& tile = Box(card, "Offer" + std::to_string(index + 1), At({0.0f, 0.0f}, {x, 170.0f}, kOffer), kCardLight,
                    kRadius, true);
  Object& t = tile.gameObject();
  // Added before the labels because they are printed from its terms. Offer must derive from
  // FreeCashOffer, since the finished tiles are gathered as pointers to that type.
  auto& offer = t.AddComponent<Offer>();
  const FreeCashTerms& terms = offer.terms();

  IconImage(t, "Coin", UiIcon::Coin, At({0.5f, 0.0f}, {0.0f, 30.0f}, {110.0f, 110.0f}), kGold);
  Label(t, "Payout", std::to_string(terms.payout), 64.0f, At({0.5f, 0.0f}, {0.0f, 150.0f}, {300.0f, 80.0f}),
        TextAlign::MiddleCenter, kGold, true);
  Label(t, "Terms", "for " + std::to_string(terms.target) + " videos", kFontSmall,
        At({0.5f, 0.0f}, {0.0f, 232.0f}, {300.0f, 44.0f}), TextAlign::MiddleCenter, kTextDim);

  // The count has a label of its own so that it can change while the target stays. Right alignment
  // keeps it against the slash as it gains digits.
  Object& progress = Node(t, "Progress", At({0.5f, 0.0f}, {0.0f, 285.0f}, {300.0f, 56.0f}));
  offer.AdsText = &Label(progress, "AdsText", "0", 44.0f, At({0.5f, 0.5f}, {-72.0f, 0.0f}, {120.0f, 56.0f}),
                         TextAlign::MiddleRight, kText, true);
  Label(progress, "Target", "/ " + std::to_string(terms.target), 44.0f, At({0.5f, 0.5f}, {56.0f, 0.0f}, {120.0f, 56.0f}),
        TextAlign::MiddleLeft, kTextDim, true);

  Button& b = MakeButton(t, "Watch", "WATCH", At({0.5f, 1.0f}, {0.0f, -30.0f}, {280.0f, 96.0f}),
                         {kPurple, 40.0f, UiIcon::Play});
  Bind(b, watchOp, OnLive(offer, watch));
  return offer;
}

}  // namespace

Object& BuildFreeCoinsScreen(Object& canvas) {
  Object& card = MakePopup(canvas, "FreeCoinsPanel", "FREE COINS", kFreeCoinsCardSize);
  Object& panel = *card.parent();
  auto& script = panel.AddComponent<FreeCashScript>();

  // Totals in the title band.
  const struct {
    const char* name;
    UiIcon icon;
    float x;
    Ref<Text> FreeCashScript::*field;
  } totals[] = {{"Coins", UiIcon::Coin, 40.0f, &FreeCashScript::TotalCoinsText},
                {"Score", UiIcon::Count, 276.0f, &FreeCashScript::TotalScoreText},
                {"Stars", UiIcon::Star, kFreeCoinsCardSize.x - 260.0f, &FreeCashScript::TotalStarText}};
  for (const auto& tot : totals) script.*tot.field = &MakeBandTotal(card, tot.name, tot.icon, tot.x);
  Label(card, "Explain", "Watch videos for an offer; it pays once you reach its count.", kFontSmall,
        At({0.5f, 0.0f}, {0.0f, 120.0f}, {1400.0f, 40.0f}), TextAlign::MiddleCenter, kTextDim);

  FreeCashOffer* offers[] = {
      &OfferTile<FreeCash1>(card, 0, "WatchAdFor2000", [](FreeCash1& o) { o.WatchAdFor2000(); }),
      &OfferTile<FreeCash2>(card, 1, "WatchAdFor5000", [](FreeCash2& o) { o.WatchAdFor5000(); }),
      &OfferTile<FreeCash3>(card, 2, "WatchAdFor15000", [](FreeCash3& o) { o.WatchAdFor15000(); }),
      &OfferTile<FreeCash4>(card, 3, "WatchAdFor50000", [](FreeCash4& o) { o.WatchAdFor50000(); }),
  };

  // The close handler keeps a Ref rather than a plain pointer and checks it on each press, so a
  // press after the panel is gone plays the click and does nothing more.
  Ref<Object> panelRef = &panel;
  Button& close = MakeButton(card, "Close", "CLOSE", At({0.5f, 1.0f}, {0.0f, -36.0f}, {340.0f, 100.0f}), {kBlue});
  Bind(close, "CloseFreeCoins", [panelRef] {
    AudioManager::Play("Click");
    if (Object* p = panelRef.get()) p->SetActive(false);
  });

  // One popup announces every offer's payout.
  Object& popCard = MakePopup(panel, "FreeCashPopup", "COINS!", {820.0f, 460.0f});
  Object& popup = *popCard.parent();
  Object& amount = Node(popCard, "Amount", At({0.5f, 0.0f}, {0.0f, 150.0f}, {600.0f, 110.0f}));
  IconImage(amount, "Coin", UiIcon::Coin, At({0.5f, 0.5f}, {-170.0f, 0.0f}, {96.0f, 96.0f}), kGold);
  Text& amountText = Label(amount, "FreeCashText", "0", 90.0f, At({0.5f, 0.5f}, {60.0f, 0.0f}, {340.0f, 110.0f}),
                           TextAlign::MiddleLeft, kGold, true);
  Button& ok = MakeButton(popCard, "Collect", "COLLECT", At({0.5f, 1.0f}, {0.0f, -44.0f}, {340.0f, 104.0f}), {kGreen});
  Bind(ok, "CloseFreeCashPopup", OnLive(script, [](FreeCashScript& s) { s.CloseFreeCashPopup(); }));
  script.FreeCashPopup = &popup;
  // The four offers get the same two objects, so there is a single amount label and only one
  // payout can be shown at a time.
  for (FreeCashOffer* o : offers) {
    o->FreeCashPopup = &popup;
    o->FreeCashText = &amountText;
  }
  // Hidden separately from the panel, so opening the panel doesn't bring the popup up with it.
  popup.SetActive(false);

  panel.SetActive(false);
  return panel;
}

}  // namespace skyramp
