/*
 * Runs coroutines as cooperative sequences that Tick resumes. Awaiting one of the wait types
 * records in the shared SequenceState what must happen next; Tick compares that with the clocks or
 * the frame number and resumes the innermost coroutine. Awaiting another sequence runs it as a
 * child that shares the same state and hands control back when it ends. The scheduler owns the
 * outermost coroutine and frees it once the sequence has finished or been stopped.
 */
#include "platform/core/Sequence.hpp"

#include <algorithm>

#include "platform/core/Log.hpp"
#include "platform/core/Time.hpp"

namespace skyramp {

namespace {
SequenceState* StateOf(Sequence::Handle h) { return h ? h.promise().state : nullptr; }
}  // namespace

std::coroutine_handle<> Sequence::promise_type::FinalAwaiter::await_suspend(
    std::coroutine_handle<promise_type> h) noexcept {
  auto& p = h.promise();
  if (p.parent) {
    // The parent becomes current again, so its next wait resumes the parent and not this ended
    // child. Only a sequence without a parent marks the whole state finished.
    if (p.state) p.state->current = p.parent;
    return p.parent;  // continue the awaiting sequence
  }
  if (p.state) p.state->finished = true;
  return std::noop_coroutine();
}

void Sequence::promise_type::unhandled_exception() {
  try {
    throw;
  } catch (const std::exception& e) {
    log::Error("sequence stopped by an error: {}", e.what());
  } catch (...) {
    log::Error("sequence stopped by an unknown error");
  }
  if (state) state->stopped = true;
}

Sequence& Sequence::operator=(Sequence&& o) noexcept {
  if (this != &o) {
    if (handle_) handle_.destroy();
    handle_ = o.handle_;
    o.handle_ = nullptr;
  }
  return *this;
}

Sequence::~Sequence() {
  if (handle_) handle_.destroy();
}

std::coroutine_handle<> Sequence::await_suspend(std::coroutine_handle<promise_type> awaiting) noexcept {
  auto& child = handle_.promise();
  child.parent = awaiting;
  // Every nesting level shares the root's state, so a wait deep inside a child is seen by the
  // scheduler, and current names the coroutine to resume.
  child.state = awaiting.promise().state;
  if (child.state) child.state->current = handle_;
  return handle_;
}

void WaitSeconds::await_suspend(Sequence::Handle h) const noexcept {
  if (auto* s = StateOf(h)) {
    s->wait = WaitKind::GameTime;
    // An absolute deadline: 2 seconds asked for at clock 10.0 gives 12.0, and the first Tick at or
    // past 12.0 resumes.
    s->until = Time::Active().gameClock + static_cast<double>(seconds);
  }
}

void WaitRealtime::await_suspend(Sequence::Handle h) const noexcept {
  if (auto* s = StateOf(h)) {
    s->wait = WaitKind::RealTime;
    s->until = Time::Active().realClock + static_cast<double>(seconds);
  }
}

void NextFrame::await_suspend(Sequence::Handle h) const noexcept {
  if (auto* s = StateOf(h)) {
    s->wait = WaitKind::NextFrame;
    // Tick needs a larger frame number, so a wait made in frame 7 cannot end before frame 8.
    s->frame = Time::Active().frame;
  }
}

void WaitUntil::Awaiter::await_suspend(Sequence::Handle h) noexcept {
  if (auto* s = StateOf(h)) {
    s->wait = WaitKind::Condition;
    s->condition = self.condition;  // copied: the local outlives the wait anyway
  }
}

SequenceScheduler::~SequenceScheduler() { Clear(); }

void SequenceScheduler::Clear() {
  for (auto& s : states_) Destroy(*s);
  states_.clear();
}

SequenceHandle SequenceScheduler::Start(Component* owner, Sequence seq) {
  // Ownership passes to the scheduler here; otherwise the destructor of seq would destroy the
  // coroutine on return.
  Sequence::Handle h = seq.release();
  if (!h) return {};
  auto state = std::make_shared<SequenceState>();
  state->id = nextId_++;
  state->owner = owner;
  state->root = h;
  state->current = h;
  h.promise().state = state.get();
  // Listed before the first run, so StopAllOf called from inside the sequence finds it.
  states_.push_back(state);
  SequenceHandle handle{state};
  Resume(*state);  // runs at once up to its first wait
  return handle;
}

void SequenceScheduler::Stop(const SequenceHandle& h) {
  if (auto s = h.state().lock()) {
    s->stopped = true;
    dirty_ = true;
    // A coroutine must be suspended when it is destroyed. One that stops itself is only marked
    // here, and Resume destroys it after control returns.
    if (!s->running) Destroy(*s);
  }
}

void SequenceScheduler::StopAllOf(const Component* owner) {
  for (auto& s : states_) {
    if (s->owner == owner && !s->stopped) {
      s->stopped = true;
      dirty_ = true;
      if (!s->running) Destroy(*s);
    }
  }
}

void SequenceScheduler::Resume(SequenceState& s) {
  if (s.stopped || s.finished || !s.current) return;
  // Cleared so that the coroutine can record a new wait. If it suspends without one, None makes it
  // ready at the next Tick.
  s.wait = WaitKind::None;
  s.condition = nullptr;
  s.running = true;
  s.current.resume();
  s.running = false;
  if (s.stopped || s.finished) {
    dirty_ = true;
    Destroy(s);
  }
}

void SequenceScheduler::Destroy(SequenceState& s) {
  if (s.root) {
    s.root.destroy();  // nested sequences live in the root's frame and go with it
    s.root = nullptr;
  }
  s.current = nullptr;
  s.condition = nullptr;
  s.stopped = true;
}

void SequenceScheduler::Tick(double gameTime, double realTime, std::uint64_t frame) {
  // Sequences started during this pass wait for the next one: iterate by index
  // up to the count at entry.
  const std::size_t n = states_.size();
  for (std::size_t i = 0; i < n && i < states_.size(); ++i) {
    auto state = states_[i];  // keep alive across resume
    SequenceState& s = *state;
    if (s.stopped || s.finished) continue;
    bool ready = false;
    switch (s.wait) {
      case WaitKind::None: ready = true; break;
      case WaitKind::GameTime: ready = gameTime >= s.until; break;
      case WaitKind::RealTime: ready = realTime >= s.until; break;
      case WaitKind::NextFrame: ready = frame > s.frame; break;
      case WaitKind::Condition:
        try {
          // An empty condition counts as met.
          ready = !s.condition || s.condition();
        } catch (const std::exception& e) {
          log::Error("sequence condition failed: {}", e.what());
          s.stopped = true;
          Destroy(s);
        }
        break;
    }
    if (ready) Resume(s);
  }
  // Entries are erased only after the loop, so the indexes do not shift during the pass.
  Compact();
}

void SequenceScheduler::Compact() {
  if (!dirty_) return;
  dirty_ = false;
  std::erase_if(states_, [](const std::shared_ptr<SequenceState>& s) { return s->stopped || s->finished; });
}

std::size_t SequenceScheduler::liveCount() const {
  return static_cast<std::size_t>(std::count_if(states_.begin(), states_.end(),
                                                [](const auto& s) { return !s->stopped && !s->finished; }));
}

}  // namespace skyramp
