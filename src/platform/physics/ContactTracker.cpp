/*
 * Finds which pairs began or stopped touching by comparing sorted pair lists of two successive
 * ticks. Update fills the current lists from Bullet's manifolds; Diff emits the differences and
 * makes the current list the baseline for the next tick.
 */
#include "platform/physics/ContactTracker.hpp"

#include <algorithm>

#include <btBulletCollisionCommon.h>

#include "platform/physics/PhysicsBody.hpp"

namespace skyramp {

// Both lists must be sorted and free of duplicates for the walk. With previous (1,2), (1,5) and
// current (1,2), (3,4), the first pair matches and is silent, (1,5) has ended and (3,4) is new.
void ContactTracker::PairSet::Diff(bool toBody, std::vector<ContactEvent>& out) {
  std::sort(current.begin(), current.end());
  current.erase(std::unique(current.begin(), current.end()), current.end());
  // Merge walk over the two sorted lists.
  std::size_t i = 0, j = 0;
  while (i < current.size() || j < previous.size()) {
    if (j == previous.size() || (i < current.size() && current[i] < previous[j])) {
      const Pair& p = current[i++];
      out.push_back({p.trigger ? ContactEvent::Kind::TriggerEnter : ContactEvent::Kind::CollisionEnter, toBody, p.x, p.y});
    } else if (i == current.size() || previous[j] < current[i]) {
      const Pair& p = previous[j++];
      // A solid pair that parts is dropped silently, as there is no event kind for it.
      if (p.trigger) out.push_back({ContactEvent::Kind::TriggerExit, toBody, p.x, p.y});
    } else {
      ++i;
      ++j;
    }
  }
  previous.swap(current);
  current.clear();
}

void ContactTracker::Update(btDispatcher& dispatcher, std::vector<ContactEvent>& out) {
  colliders_.current.clear();
  bodies_.current.clear();
  const int n = dispatcher.getNumManifolds();
  for (int i = 0; i < n; ++i) {
    const btPersistentManifold* m = dispatcher.getManifoldByIndexInternal(i);
    const int points = m->getNumContacts();
    // Bullet keeps a manifold while two bounding boxes overlap, so one without points is not a
    // touch.
    if (points == 0) continue;
    const auto* ba = static_cast<const PhysicsBody*>(m->getBody0()->getUserPointer());
    const auto* bb = static_cast<const PhysicsBody*>(m->getBody1()->getUserPointer());
    if (!ba || !bb) continue;
    const bool trigger = ba->trigger || bb->trigger;
    // Points of one manifold may still come from different child shapes.
    for (int p = 0; p < points; ++p) {
      const btManifoldPoint& pt = m->getContactPoint(p);
      const std::uint64_t ca = ba->ColliderAt(pt.m_index0);
      const std::uint64_t cb = bb->ColliderAt(pt.m_index1);
      // Id 0 means a collider already removed from its body or an index outside its list.
      if (ca == 0 || cb == 0 || ca == cb) continue;
      // The smaller id goes first, so 7 against 3 and 3 against 7 both become (3,7), whichever
      // order Bullet used.
      colliders_.current.push_back({std::min(ca, cb), std::max(ca, cb), trigger});
      // Several parts of one body touching the same collider add equal entries here, which Diff
      // reduces to one.
      if (ba->ownerSerial != 0) bodies_.current.push_back({ba->ownerSerial, cb, trigger});
      if (bb->ownerSerial != 0) bodies_.current.push_back({bb->ownerSerial, ca, trigger});
    }
  }
  colliders_.Diff(false, out);
  bodies_.Diff(true, out);
}

namespace {
// Contact pairs a tick may hold before the lists grow: a steady frame allocates nothing.
constexpr std::size_t kReservedPairs = 256;
}  // namespace

ContactTracker::ContactTracker() {
  for (PairSet* set : {&colliders_, &bodies_}) {
    set->previous.reserve(kReservedPairs);
    set->current.reserve(kReservedPairs);
  }
}

// With the baseline gone, pairs still touching at the next Update are reported as new, and pairs
// that ended get no exit event.
void ContactTracker::Clear() {
  // Emptied, not replaced, so the reserved room stays.
  for (PairSet* set : {&colliders_, &bodies_}) {
    set->previous.clear();
    set->current.clear();
  }
}

}  // namespace skyramp
