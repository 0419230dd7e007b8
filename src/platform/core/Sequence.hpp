#pragma once
// Timed sequences: C++20 coroutines owned by a component.
//
//   Sequence Reveal() {
//     co_await WaitRealtime(1.1f);   // ignores the time scale
//     co_await WaitSeconds(0.2f);    // game time: frozen at time scale 0
//     co_await NextFrame();
//     WaitUntil loaded{[&] { return op->isDone; }};
//     co_await loaded;                // a named local: see WaitUntil
//     co_await SubSequence();        // runs a nested sequence to its end
//   }
//   handle = StartSequence(Reveal());
//
// A started sequence runs at once up to its first wait, then is resumed by the
// engine's frame loop. It stops when its component's object is deactivated or
// destroyed, or through StopSequence(handle).
#include <coroutine>
#include <cstdint>
#include <exception>
#include <functional>
#include <memory>
#include <vector>

namespace skyramp {

class Component;
struct SequenceState;

class Sequence {
 public:
  struct promise_type {
    SequenceState* state = nullptr;
    std::coroutine_handle<> parent;  // set when awaited by another sequence

    Sequence get_return_object() { return Sequence(std::coroutine_handle<promise_type>::from_promise(*this)); }
    std::suspend_always initial_suspend() noexcept { return {}; }
    struct FinalAwaiter {
      bool await_ready() noexcept { return false; }
      std::coroutine_handle<> await_suspend(std::coroutine_handle<promise_type> h) noexcept;
      void await_resume() noexcept {}
    };
    FinalAwaiter final_suspend() noexcept { return {}; }
    void return_void() {}
    void unhandled_exception();
  };
  using Handle = std::coroutine_handle<promise_type>;

  Sequence() = default;
  explicit Sequence(Handle h) : handle_(h) {}
  Sequence(Sequence&& o) noexcept : handle_(o.handle_) { o.handle_ = nullptr; }
  Sequence& operator=(Sequence&& o) noexcept;
  Sequence(const Sequence&) = delete;
  Sequence& operator=(const Sequence&) = delete;
  ~Sequence();

  // Awaiting a sequence from another runs it nested, inside the same state.
  bool await_ready() const noexcept { return !handle_ || handle_.done(); }
  std::coroutine_handle<> await_suspend(std::coroutine_handle<promise_type> awaiting) noexcept;
  void await_resume() const noexcept {}

  Handle release() {
    Handle h = handle_;
    handle_ = nullptr;
    return h;
  }

 private:
  Handle handle_ = nullptr;
};

enum class WaitKind : std::uint8_t { None, GameTime, RealTime, NextFrame, Condition };

// The running state of one started sequence; owned by the engine's scheduler.
struct SequenceState {
  std::uint64_t id = 0;
  Component* owner = nullptr;
  Sequence::Handle root = nullptr;
  std::coroutine_handle<> current = nullptr;  // innermost running coroutine
  WaitKind wait = WaitKind::None;
  double until = 0.0;                // clock value for time waits
  std::uint64_t frame = 0;           // frame number for next-frame waits
  std::function<bool()> condition;   // for condition waits
  bool stopped = false;
  bool running = false;              // inside resume: destruction is deferred
  bool finished = false;
};

// A handle to a started sequence, usable to stop it; empty when finished.
class SequenceHandle {
 public:
  SequenceHandle() = default;
  explicit SequenceHandle(std::weak_ptr<SequenceState> s) : state_(std::move(s)) {}
  bool running() const {
    auto s = state_.lock();
    return s && !s->stopped && !s->finished;
  }
  std::weak_ptr<SequenceState> state() const { return state_; }

 private:
  std::weak_ptr<SequenceState> state_;
};

// Awaitables.
struct WaitSeconds {  // game (scaled) seconds
  float seconds;
  bool await_ready() const noexcept { return false; }
  void await_suspend(Sequence::Handle h) const noexcept;
  void await_resume() const noexcept {}
};
struct WaitRealtime {  // real (unscaled) seconds
  float seconds;
  bool await_ready() const noexcept { return false; }
  void await_suspend(Sequence::Handle h) const noexcept;
  void await_resume() const noexcept {}
};
struct NextFrame {
  bool await_ready() const noexcept { return false; }
  void await_suspend(Sequence::Handle h) const noexcept;
  void await_resume() const noexcept {}
};
// Waits until a condition holds. Use it as a named local, never a temporary:
//   WaitUntil loaded{[op] { return op->isDone; }};
//   co_await loaded;
// (GCC 12 destroys lambda captures of temporaries inside co_await twice, so
// awaiting a temporary is refused at compile time.)
struct WaitUntil {
  template <typename F>
  explicit WaitUntil(F&& f) : condition(std::forward<F>(f)) {}
  WaitUntil(const WaitUntil&) = delete;
  WaitUntil& operator=(const WaitUntil&) = delete;

  struct Awaiter {
    WaitUntil& self;
    bool await_ready() const { return self.condition && self.condition(); }
    void await_suspend(Sequence::Handle h) noexcept;
    void await_resume() const noexcept {}
  };
  Awaiter operator co_await() & { return Awaiter{*this}; }
  Awaiter operator co_await() && = delete;

  std::function<bool()> condition;
};

// Resumes the sequences whose waits are over; part of the engine's frame.
class SequenceScheduler {
 public:
  SequenceScheduler() = default;
  SequenceScheduler(const SequenceScheduler&) = delete;
  SequenceScheduler& operator=(const SequenceScheduler&) = delete;
  ~SequenceScheduler();

  SequenceHandle Start(Component* owner, Sequence seq);
  void Stop(const SequenceHandle& h);
  void StopAllOf(const Component* owner);
  void Tick(double gameTime, double realTime, std::uint64_t frame);
  std::size_t liveCount() const;
  void Clear();

 private:
  void Resume(SequenceState& s);
  static void Destroy(SequenceState& s);
  void Compact();

  std::vector<std::shared_ptr<SequenceState>> states_;
  std::uint64_t nextId_ = 1;
  bool dirty_ = false;
};

}  // namespace skyramp
