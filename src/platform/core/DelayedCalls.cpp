/*
 * Keeps pending calls in one vector and runs the due ones in the order they were added, not by due
 * time. Cancelling only marks an entry, and Tick erases marked entries once its loop is over, so
 * callbacks may add or cancel calls while it runs.
 */
#include "platform/core/DelayedCalls.hpp"

#include <algorithm>
#include <exception>

#include "platform/core/Log.hpp"

namespace skyramp {

void DelayedCalls::Add(const Component* owner, std::weak_ptr<LifeToken> token, std::string name, double due,
                       float rate, std::function<void()> fn) {
  calls_.push_back(Call{owner, std::move(token), std::move(name), due, rate, std::move(fn)});
}

void DelayedCalls::Cancel(const Component* owner, const std::string& name) {
  for (auto& c : calls_)
    if (c.owner == owner && c.name == name) {
      c.cancelled = true;
      dirty_ = true;
    }
}

void DelayedCalls::CancelAll(const Component* owner) {
  for (auto& c : calls_)
    if (c.owner == owner) {
      c.cancelled = true;
      dirty_ = true;
    }
}

bool DelayedCalls::IsPending(const Component* owner, const std::string& name) const {
  return std::any_of(calls_.begin(), calls_.end(), [&](const Call& c) {
    auto t = c.token.lock();
    return c.owner == owner && c.name == name && !c.cancelled && t && t->alive;
  });
}

void DelayedCalls::Tick(double gameClock) {
  // Calls added while running wait for the next frame.
  const std::size_t n = calls_.size();
  // The second bound covers a callback that calls Clear and shrinks the vector mid-loop.
  for (std::size_t i = 0; i < n && i < calls_.size(); ++i) {
    if (calls_[i].cancelled) continue;
    auto t = calls_[i].token.lock();
    if (!t || !t->alive) {
      calls_[i].cancelled = true;
      dirty_ = true;
      continue;
    }
    if (gameClock < calls_[i].due) continue;
    // Copy out: the call may add or cancel calls, which can move the vector.
    std::function<void()> fn = calls_[i].fn;
    if (calls_[i].rate >= 0.0f) {
      // With due 10.0, rate 0.5 and clock 10.2 the next call is due at 10.5. At clock 12.0 it
      // becomes 12.0, not 10.5, so a long frame doesn't replay each missed call. The floor of
      // 0.0001 keeps a zero rate moving forward.
      calls_[i].due = std::max(calls_[i].due + std::max(calls_[i].rate, 1e-4f), gameClock);
    } else {
      calls_[i].cancelled = true;
      dirty_ = true;
    }
    try {
      if (fn) fn();
    } catch (const std::exception& e) {
      log::Error("delayed call failed: {}", e.what());
    }
  }
  if (dirty_) {
    dirty_ = false;
    std::erase_if(calls_, [](const Call& c) { return c.cancelled; });
  }
}

}  // namespace skyramp
