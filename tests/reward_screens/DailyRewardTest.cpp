// The daily reward: the stored claim moment, the countdown's display and
// availability with a clock the test sets, the claim and its popup.
#include <gtest/gtest.h>

#include <stdlib.h>
#include <time.h>

#include "garage/MenuSceneFixture.hpp"
#include "rewards/DailyRewardClock.hpp"
#include "rewards/DailyRewardController.hpp"

namespace skyramp::test {
namespace {

using DC = DataCentre;

// Local time is UTC in these tests, so every date has exactly one moment.
class UtcZone {
 public:
  // The old TZ value is copied into a string before setenv, because the pointer getenv returns may
  // stop being valid once the variable changes. tzset makes the C library read the new zone.
  UtcZone() {
    if (const char* tz = ::getenv("TZ")) old_ = tz, had_ = true;
    ::setenv("TZ", "UTC", 1);
    ::tzset();
  }
  // A TZ that was unset is removed again rather than set to empty text, since the two can mean
  // different zones; had_ tells them apart.
  ~UtcZone() {
    if (had_)
      ::setenv("TZ", old_.c_str(), 1);
    else
      ::unsetenv("TZ");
    ::tzset();
  }

 private:
  std::string old_;
  bool had_ = false;
};

LocalDateTime At(int y, int mo, int d, int h, int mi, int s) { return {y, mo, d, h, mi, s}; }

TEST(DailyRewardClock, TheStoredMomentIsNegativeAndReadsBack) {
  UtcZone utc;
  const LocalDateTime when = At(2024, 5, 1, 10, 30, 15);
  const std::string text = daily::ToStoredText(when);
  ASSERT_FALSE(text.empty());
  // The text is the signed decimal form of a 64-bit value, so a set top bit shows up as a leading
  // minus.
  EXPECT_EQ(text.front(), '-') << "bit 63 marks a local time";
  // 2024-05-01 10:30:15 UTC in ticks since 0001-01-01, with the marker bit.
  EXPECT_EQ(static_cast<uint64_t>(*daily::ToBinary(when)) & ~(uint64_t{1} << 63), 638501562150000000ull);
  EXPECT_EQ(daily::FromStoredText(text), when);
}

// The whole text has to be one whole number that fits in 64 bits: empty text, trailing letters, a
// lone sign, a leading space, an overflow and a fraction each give no value.
TEST(DailyRewardClock, TextThatIsNotANumberIsRefused) {
  for (const char* bad : {"", "abc", "12x", "-", " 123", "99999999999999999999999", "1.5"})
    EXPECT_FALSE(daily::FromStoredText(bad).has_value()) << "'" << bad << "'";
}

TEST(DailyRewardClock, TheCountdownShowsHoursMinutesAndSeconds) {
  struct Case {
    float remaining;
    int h, m, s;
    bool available;
  };
  // Whole days are dropped from the display: 90061 is 86400 + 3661, so it shows 1:1:1 just as 3661
  // does. Availability goes by the seconds left, not by the digits shown: 86400 and 0.7 both show
  // zeros, yet only the second can be claimed.
  const Case cases[] = {
      {86400.0f, 0, 0, 0, false},  // a whole day shows its hours modulo 24
      {86370.0f, 23, 59, 30, false},
      {3661.0f, 1, 1, 1, false},
      {90061.0f, 1, 1, 1, false},
      {30.0f, 0, 0, 30, false},
      {1.0f, 0, 0, 1, false},
      {0.7f, 0, 0, 0, true},  // under a second counts as zero
      {0.0f, 0, 0, 0, true},
  };
  for (const Case& c : cases) {
    const daily::Countdown got = daily::Split(c.remaining);
    EXPECT_EQ(got.hours, c.h) << c.remaining;
    EXPECT_EQ(got.minutes, c.m) << c.remaining;
    EXPECT_EQ(got.seconds, c.s) << c.remaining;
    EXPECT_EQ(got.available, c.available) << c.remaining;
  }
  EXPECT_EQ(daily::Step(1.5f, 0.8f), 0.0f) << "0.7 s left is no time left";
  EXPECT_FLOAT_EQ(daily::Step(100.0f, 0.5f), 99.5f);
}

// Tests set the stored values and the clock first and call Open() afterwards, because the
// countdown is worked out from both when the screen opens.
class DailyReward : public MenuScene {
 protected:
  void SetUp() override {
    now = At(2024, 5, 1, 12, 0, 0);
    // The source reads the member at each call, so a test moves the clock by assigning to now,
    // without installing a new source.
    LocalClock::SetSourceForTests([this] { return now; });
    DC::DailyRewardArray.fill(1200);  // every draw gives the same amount
  }
  // Opens the menu scene afresh and the daily reward over the main menu.
  DailyRewardController* Open() {
    // Saved first, so that a load done by the menu reads back the values the test has just set.
    DC::Save();
    if (!loaded_) {
      LoadMenu();
      loaded_ = true;
    } else {
      ReloadMenu();
    }
    // A null result means one of the two screens did not appear; callers assert on it before using
    // the pointer.
    if (!WaitScreen<MainMenuController>()) return nullptr;
    Click("Btn_ClickSound");  // the daily reward button
    return WaitScreen<DailyRewardController>();
  }
  // Joins the labels as they stand, with no padding added, so "00:00:00" and "0:0:29" are
  // different results.
  std::string Shown3(DailyRewardController& d) {
    return d.RewardHoursText->text + ":" + d.RewardMintsText->text + ":" + d.RewardSecondText->text;
  }
  bool AvailableLook(DailyRewardController& d) {
    return d.RewardEnabled->activeSelf() && d.EnabledGetReward->activeSelf() && !d.DisabledGetReward->activeSelf();
  }

  UtcZone utc;
  LocalDateTime now;
  bool loaded_ = false;
};

// FirstTimeReward is left at its default here; tests that start from an earlier claim have to set
// it to false first.
TEST_F(DailyReward, AFreshInstallOffersTheRewardAtOnce) {
  DailyRewardController* d = Open();
  ASSERT_NE(d, nullptr);
  t.Frames(1);
  EXPECT_EQ(Shown3(*d), "00:00:00");
  EXPECT_TRUE(AvailableLook(*d));
  EXPECT_TRUE(Shown("MenuCanvas/MainMenu")) << "an overlay: the main menu stays behind it";
}

TEST_F(DailyReward, AClaimPaysShowsThePopupAndStartsADayLongCountdown) {
  DC::Coins = 300;
  DailyRewardController* d = Open();
  ASSERT_NE(d, nullptr);
  ASSERT_TRUE(Click("GetDailyReward"));
  EXPECT_EQ(DC::Coins, 1500);
  EXPECT_FALSE(DC::FirstTimeReward);
  EXPECT_TRUE(d->RewardPopup->activeSelf());
  EXPECT_EQ(d->RewardText->text, "$1200");
  // A full 86400 s would show as zeros, but the time that has passed since the claim brings it
  // just under a day, which shows as 23:59:59.
  EXPECT_EQ(Shown3(*d), "23:59:59");
  EXPECT_FALSE(AvailableLook(*d));
  EXPECT_FALSE(CanClick("GetDailyReward"));
  ASSERT_TRUE(Click("RewardPopUpClose"));

  // Copied before the restart, so the value read back afterwards is compared with the text from
  // before it.
  const std::string stored = DC::LastDateAd1;
  EXPECT_EQ(stored, daily::ToStoredText(now));
  Restart();
  EXPECT_EQ(DC::LastDateAd1, stored) << "the claim moment survives a restart unchanged";
  EXPECT_EQ(DC::Coins, 1500);
}

// 86370 s have passed since the claim, so 86400 - 86370 = 30 s are left. A frame later that is 29
// and a fraction, shown as 29.
TEST_F(DailyReward, TheCountdownRunsFromTheStoredClaim) {
  DC::FirstTimeReward = false;
  DC::LastDateAd1 = daily::ToStoredText(now);
  now = At(2024, 5, 2, 11, 59, 30);  // 23 h 59 min 30 s later
  DailyRewardController* d = Open();
  ASSERT_NE(d, nullptr);
  t.Frames(1);
  EXPECT_EQ(Shown3(*d), "0:0:29") << "30 s left when the screen opened, less the frames since";
  EXPECT_FALSE(AvailableLook(*d));
  t.RunFor(30.0);
  EXPECT_TRUE(AvailableLook(*d));
  ASSERT_TRUE(Click("GetDailyReward"));
  EXPECT_EQ(DC::Coins, 1200);
}

// The elapsed time is -7200 s, so 86400 + 7200 = 93600 s remain, which is 26 hours. The frames
// already run take it to 25 h 59 min and some seconds, and 25 modulo 24 is the 1 expected below.
TEST_F(DailyReward, AClockSetBackMakesTheWaitLonger) {
  DC::FirstTimeReward = false;
  DC::LastDateAd1 = daily::ToStoredText(now);
  now = At(2024, 5, 1, 10, 0, 0);  // two hours before the claim
  DailyRewardController* d = Open();
  ASSERT_NE(d, nullptr);
  t.Frames(1);
  EXPECT_GT(d->daySeconds1, 86400.0f + 7000.0f);
  EXPECT_EQ(d->hours, 1) << "26 hours show as 1 (hours modulo 24)";
  EXPECT_FALSE(AvailableLook(*d));
}

TEST_F(DailyReward, AnUnreadableClaimMomentCountsAFullDay) {
  DC::FirstTimeReward = false;
  DC::LastDateAd1 = "not a date";
  DailyRewardController* d = Open();
  ASSERT_NE(d, nullptr);
  // The bound leaves ten seconds for the frames that run while the screen opens.
  EXPECT_GT(d->daySeconds1, 86390.0f);
  EXPECT_FALSE(AvailableLook(*d));
}

TEST_F(DailyReward, TheKeyboardClaimIsADeveloperAid) {
  DC::FirstTimeReward = false;
  DC::LastDateAd1 = daily::ToStoredText(now);  // just claimed: not available
  DailyRewardController* d = Open();
  ASSERT_NE(d, nullptr);
  // The frame between press and release lets the screen see the key down; the release makes the
  // next call a new press.
  auto pressL = [&] {
    t.engine.input().OnKey(Key::L, true);
    t.Frames(1);
    t.engine.input().OnKey(Key::L, false);
    t.Frames(1);
  };
  pressL();
  EXPECT_EQ(DC::Coins, 0) << "off by default";

  GameConfig dev;
  dev.developerKeys = true;
  // The configuration is switched while the screen is already open, so the key setting must be
  // looked up when L is pressed, not once at opening.
  GameConfig::SetActive(dev);
  pressL();
  EXPECT_EQ(DC::Coins, 1200) << "with developer keys, L claims whatever the countdown says";
  EXPECT_EQ(d->RewardText->text, "$1200");
}

}  // namespace
}  // namespace skyramp::test
