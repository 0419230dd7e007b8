/*
 * Checks coroutine sequences, named delayed calls and the global time scale against simulated
 * time. World builds a one-object scene whose Host component starts the sequences and owns the
 * delayed calls; RunFor and Frames then move the clock. Most expectations turn on the difference
 * between real time, which runs on while the scale is 0, and game time, which is multiplied by the
 * scale. The last tests cover which scales are accepted and how many fixed ticks a frame may
 * deliver.
 */
#include <gtest/gtest.h>

#include "platform/core/Engine.hpp"
#include "support/TestEngine.hpp"

using namespace skyramp;

namespace {

// A bare component to start sequences and delayed calls on, with no update of its own.
class Host : public Component {
 protected:
  bool wantsUpdate() const override { return false; }
};

struct World {
  test::TestEngine t;
  Host* host = nullptr;
  Object* obj = nullptr;
  World() {
    t.Scene1([&](Scene& s) {
      obj = &s.CreateObject("Host");
      host = &obj->AddComponent<Host>();
    });
  }
};

// The coroutine frame keeps done as a reference, so the caller's bool must still exist whenever
// the sequence is resumed.
Sequence WaitThenMark(bool real, float seconds, bool& done) {
  if (real) {
    co_await WaitRealtime{seconds};
  } else {
    co_await WaitSeconds{seconds};
  }
  done = true;
}

TEST(Sequences, RealTimeWaitFinishesWhileTimeIsFrozenButGameTimeWaitDoesNot) {
  World w;
  Time::SetTimeScale(0.0f);
  bool real = false, game = false;
  w.host->StartSequence(WaitThenMark(true, 1.0f, real));
  w.host->StartSequence(WaitThenMark(false, 1.0f, game));
  // This stretch adds 1.1 s of real time but 0 s of game time, so only the real-time wait passes
  // its 1.0 s. The second stretch, at scale 1, gives the other wait its full second.
  w.t.RunFor(1.1);
  EXPECT_TRUE(real);
  EXPECT_FALSE(game);
  Time::SetTimeScale(1.0f);
  w.t.RunFor(1.1);
  EXPECT_TRUE(game);
}

TEST(Sequences, GameTimeWaitFollowsTheTimeScale) {
  World w;
  Time::SetTimeScale(0.2f);
  bool done = false;
  w.host->StartSequence(WaitThenMark(false, 0.36f, done));
  // 1.7 s at scale 0.2 is 0.34 s of game time, just short of 0.36. Another 0.2 s brings it to
  // 0.38.
  w.t.RunFor(1.7);
  EXPECT_FALSE(done) << "0.36 s of game time at 0.2 takes 1.8 s of real time";
  w.t.RunFor(0.2);
  EXPECT_TRUE(done);
}

TEST(Sequences, RunSynchronouslyToTheirFirstWait) {
  World w;
  int steps = 0;
  // The captures live in the lambda object and not in the coroutine frame, so the lambda is kept
  // in a named local that outlasts the sequence's last step.
  auto seq = [&]() -> Sequence {
    ++steps;
    co_await NextFrame{};
    ++steps;
  };
  w.host->StartSequence(seq());
  EXPECT_EQ(steps, 1);
  w.t.Frames(1);
  EXPECT_EQ(steps, 2);
}

TEST(Sequences, DeactivatingTheObjectStopsThem) {
  World w;
  bool done = false;
  w.host->StartSequence(WaitThenMark(true, 0.5f, done));
  w.obj->SetActive(false);
  // Switching the object on again must not revive the sequence, which is already gone from the
  // live count.
  w.obj->SetActive(true);
  w.t.RunFor(1.0);
  EXPECT_FALSE(done);
  EXPECT_EQ(w.t.engine.sequences().liveCount(), 0u);
}

TEST(Sequences, AnInactiveObjectCannotStartOne) {
  World w;
  bool done = false;
  w.obj->SetActive(false);
  auto h = w.host->StartSequence(WaitThenMark(true, 0.1f, done));
  EXPECT_FALSE(h.running());
}

TEST(Sequences, NestedSequenceRunsToItsEndInsideTheParent) {
  World w;
  std::vector<int> order;
  auto child = [&]() -> Sequence {
    order.push_back(2);
    co_await WaitRealtime{0.2f};
    order.push_back(3);
  };
  auto parent = [&]() -> Sequence {
    order.push_back(1);
    // The parent stays suspended through the child's 0.2 s wait, so 4 can only follow 3.
    co_await child();
    order.push_back(4);
  };
  w.host->StartSequence(parent());
  EXPECT_EQ(order, (std::vector<int>{1, 2}));
  w.t.RunFor(0.5);
  EXPECT_EQ(order, (std::vector<int>{1, 2, 3, 4}));
}

TEST(Sequences, ASequenceCanStopItselfThroughItsHandle) {
  World w;
  SequenceHandle handle;
  int passes = 0;
  auto seq = [&]() -> Sequence {
    for (;;) {
      ++passes;
      co_await NextFrame{};
      if (passes == 3) w.host->StopSequence(handle);
    }
  };
  // The first pass runs inside StartSequence, before handle is assigned. That works because handle
  // is captured by reference and first read in the third frame: frames one and two raise passes to
  // 2 and 3, frame three stops the sequence, loops once more to 4 and suspends for good.
  handle = w.host->StartSequence(seq());
  w.t.Frames(10);
  EXPECT_EQ(passes, 4) << "a stopped sequence runs on to its next wait, then never again";
  EXPECT_FALSE(handle.running());
}

TEST(Sequences, ConditionWaitResumesWhenTrue) {
  World w;
  bool flag = false, done = false;
  auto seq = [&]() -> Sequence {
    // The predicate reads flag by reference, so the change made by the test below is seen on the
    // next frame.
    WaitUntil raised{[&] { return flag; }};
    co_await raised;
    done = true;
  };
  w.host->StartSequence(seq());
  w.t.Frames(5);
  EXPECT_FALSE(done);
  flag = true;
  w.t.Frames(1);
  EXPECT_TRUE(done);
}

TEST(DelayedCalls, ScaledDelayedCallWaitsForGameTime) {
  World w;
  Time::SetTimeScale(0.0f);
  int calls = 0;
  // The name is the key that IsInvoking and CancelInvoke look the call up by.
  w.host->Invoke("Reset", 1.0f, [&] { ++calls; });
  EXPECT_TRUE(w.host->IsInvoking("Reset"));
  w.t.RunFor(2.0);
  EXPECT_EQ(calls, 0) << "a scaled delayed call must not run while time is frozen";
  Time::SetTimeScale(1.0f);
  w.t.RunFor(1.05);
  EXPECT_EQ(calls, 1);
  EXPECT_FALSE(w.host->IsInvoking("Reset"));
}

TEST(DelayedCalls, CancelByNameLeavesOthers) {
  World w;
  int a = 0, b = 0;
  w.host->Invoke("A", 0.1f, [&] { ++a; });
  w.host->Invoke("B", 0.1f, [&] { ++b; });
  w.host->CancelInvoke("A");
  w.t.RunFor(0.3);
  EXPECT_EQ(a, 0);
  EXPECT_EQ(b, 1);
}

TEST(DelayedCalls, RepeatingCallRepeatsUntilCancelledAndDiesWithItsComponent) {
  World w;
  int n = 0;
  // The arguments are the first delay, then the period. 1.26 s falls between the third call at 1.0
  // and a fourth at 1.5.
  w.host->InvokeRepeating("Tick", 0.0f, 0.5f, [&] { ++n; });
  w.t.RunFor(1.26);
  EXPECT_EQ(n, 3);  // at 0, 0.5, 1.0
  Object::Destroy(w.obj);
  // Without the destroy, this second would bring two more calls, at 1.5 and 2.0.
  w.t.RunFor(1.0);
  EXPECT_EQ(n, 3);
}

TEST(Time, RefusesNegativeAndNonFiniteScales) {
  World w;
  Time::SetTimeScale(0.5f);
  // A refused scale leaves the last good one in place and is not clamped to 0. NaN needs a check
  // of its own, since a plain "less than zero" comparison is false for it.
  Time::SetTimeScale(-1.0f);
  Time::SetTimeScale(std::numeric_limits<float>::quiet_NaN());
  EXPECT_FLOAT_EQ(Time::timeScale(), 0.5f);
}

// Counts the fixed ticks the engine delivers.
struct TickCounter : EngineSystem {
  int ticks = 0;
  void OnFixedTick(Engine&, float) override { ++ticks; }
};

TEST(Time, FixedTicksFollowTheTimeScaleAndAreBoundedPerFrame) {
  struct Case {
    float scale;
    float frameDt;
    int frames;
    int expectedTicks;
  };
  // Sixty frames of 1/60 s make one second, hence 120 ticks at full speed and 120 * 0.2 = 24 in
  // slow motion. The 0.1 s frame would be worth 12 ticks, but one frame delivers about 8 at most.
  const Case cases[] = {
      {1.0f, 1.0f / 60, 60, 120},  // 120 Hz
      {0.2f, 1.0f / 60, 60, 24},   // slow motion
      {0.0f, 1.0f / 60, 60, 0},    // frozen
      {1.0f, 0.1f, 1, 8},          // a long frame is capped
  };
  for (const auto& c : cases) {
    test::TestEngine t;
    auto& counter = t.engine.AddSystem<TickCounter>();
    t.Scene1([](Scene&) {});
    Time::SetTimeScale(c.scale);
    t.Frames(c.frames, c.frameDt);
    // One tick of slack, because summed float steps can land on either side of a tick boundary.
    EXPECT_NEAR(counter.ticks, c.expectedTicks, 1) << "scale " << c.scale << " dt " << c.frameDt;
  }
}

}  // namespace
