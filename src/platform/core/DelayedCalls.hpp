#pragma once
// Delayed and repeating calls by name, on game (scaled) time: a time scale of
// 0 holds them. They keep running while their object is inactive and end when
// their component is destroyed.
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "platform/core/Ref.hpp"

namespace skyramp {

class Component;

class DelayedCalls {
 public:
  void Add(const Component* owner, std::weak_ptr<LifeToken> token, std::string name, double due, float rate,
           std::function<void()> fn);
  void Cancel(const Component* owner, const std::string& name);
  void CancelAll(const Component* owner);
  bool IsPending(const Component* owner, const std::string& name) const;
  void Tick(double gameClock);
  std::size_t count() const { return calls_.size(); }
  void Clear() { calls_.clear(); }

 private:
  struct Call {
    const Component* owner;
    std::weak_ptr<LifeToken> token;
    std::string name;
    double due;
    float rate;  // < 0: once
    std::function<void()> fn;
    bool cancelled = false;
  };
  std::vector<Call> calls_;
  bool dirty_ = false;
};

}  // namespace skyramp
