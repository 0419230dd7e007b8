#pragma once
// Internal: turns Bullet's contact manifolds into contact starts and ends by
// diffing what touched after one tick against the tick before. Two lists are
// kept: collider against collider (for the colliders' own objects), and
// rigid body against collider (for the body's object, which hears once per
// body however many of its parts touch).
#include <cstdint>
#include <vector>

class btDispatcher;

namespace skyramp {

struct ContactEvent {
  enum class Kind : std::uint8_t { TriggerEnter, TriggerExit, CollisionEnter };
  Kind kind;
  bool toBody;         // self is a body serial, not a collider id
  std::uint64_t self;  // collider id (a < other) or body serial
  std::uint64_t other; // collider id
};

class ContactTracker {
 public:
  ContactTracker();
  // Reads the manifolds after a step; appends what changed, in a fixed order.
  void Update(btDispatcher& dispatcher, std::vector<ContactEvent>& out);
  void Clear();
  std::size_t pairCount() const { return colliders_.previous.size(); }

 private:
  struct Pair {
    std::uint64_t x, y;
    bool trigger;
    bool operator<(const Pair& o) const {
      if (x != o.x) return x < o.x;
      if (y != o.y) return y < o.y;
      return trigger < o.trigger;
    }
    bool operator==(const Pair& o) const { return x == o.x && y == o.y && trigger == o.trigger; }
  };
  struct PairSet {
    std::vector<Pair> previous;
    std::vector<Pair> current;
    void Diff(bool toBody, std::vector<ContactEvent>& out);
  };
  PairSet colliders_;
  PairSet bodies_;
};

}  // namespace skyramp
