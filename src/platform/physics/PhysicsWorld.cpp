/*
 * Keeps a Bullet world in step with the scene's colliders and rigidbodies. Registration mostly
 * records work, which Flush turns into bodies before each tick and each raycast. A tick copies
 * object poses in, runs the listeners, steps Bullet once, copies poses back and then reports
 * contacts. Work lists and contact events name colliders by id and bodies by serial, so anything
 * destroyed in the meantime is looked up and not found. One vector owns the bodies; components
 * hold plain pointers that must be cleared when a body goes.
 */
#include "platform/physics/PhysicsWorld.hpp"

// Map of this file:
//   Impl: the Bullet world and the records of our components
//   registration: components come and go at any time; bodies are built in Flush
//   building bodies: static pieces, rigid compounds, triggers riding on bodies
//   the tick: sync in, step, sync out, contacts
//   queries: raycasts
#include <algorithm>
#include <cmath>
#include <string>
#include <unordered_map>

#include <btBulletDynamicsCommon.h>

#include "platform/core/Log.hpp"
#include "platform/core/Object.hpp"
#include "platform/core/Scene.hpp"
#include "platform/physics/BulletMath.hpp"
#include "platform/physics/Collider.hpp"
#include "platform/physics/ContactTracker.hpp"
#include "platform/physics/PhysicsBody.hpp"
#include "platform/physics/PhysicsShapes.hpp"
#include "platform/physics/Rigidbody.hpp"

namespace skyramp {

PhysicsBody::PhysicsBody() = default;
// Each item here may point into the next: the body at its shape, the compound at its children, a
// scaled mesh at shared BVH data. The default order would free the meshes first.
PhysicsBody::~PhysicsBody() {
  body.reset();
  root.reset();
  shapes.clear();
  meshes.clear();
}

namespace {

namespace pg = physics_group;
constexpr int kMaskDynamic = pg::kDynamic | pg::kStatic | pg::kKinematic | pg::kStaticTrigger | pg::kMovingTrigger;
// A pair needs both masks to agree. Kinematic (4) against static (2) fails because 4 is not in 1 +
// 16, while a moving trigger (16) passes against static both ways.
constexpr int kMaskStatic = pg::kDynamic | pg::kMovingTrigger;
constexpr int kMaskKinematic = pg::kDynamic | pg::kStaticTrigger | pg::kMovingTrigger;
constexpr int kMaskStaticTrigger = pg::kDynamic | pg::kKinematic | pg::kMovingTrigger;
constexpr int kMaskMovingTrigger = kMaskDynamic;

btTransform Pose(const glm::vec3& p, const glm::quat& r) { return btTransform(Bt(r), Bt(p)); }

// True above 0.1 mm of travel or roughly 0.16 degrees of turn, so rounding in the transforms does
// not count as a move. The absolute value is needed because q and -q are the same rotation.
bool Moved(const PhysicsBody& b, const glm::vec3& p, const glm::quat& r) {
  const glm::vec3 d = p - b.lastPosition;
  if (glm::dot(d, d) > 1e-8f) return true;
  return std::fabs(glm::dot(r, b.lastRotation)) < 1.0f - 1e-6f;
}

// The object itself counts as being under itself.
bool IsUnder(const Object* o, const Object* ancestor) {
  for (; o; o = o->parent())
    if (o == ancestor) return true;
  return false;
}

struct RayCallback : btCollisionWorld::ClosestRayResultCallback {
  RayCallback(const btVector3& from, const btVector3& to, const RaycastFilter& f)
      : ClosestRayResultCallback(from, to), filter(f) {}
  // Replaces Bullet's group test. Group 0 marks a rigid body without colliders, whose placeholder
  // sphere must not stop a ray.
  bool needsCollision(btBroadphaseProxy* proxy) const override {
    const auto* co = static_cast<const btCollisionObject*>(proxy->m_clientObject);
    const auto* b = static_cast<const PhysicsBody*>(co->getUserPointer());
    if (!b || b->group == 0) return false;
    if (b->trigger && !filter.hitTriggers) return false;
    return !(filter.ignore && IsUnder(b->object, filter.ignore));
  }
  btScalar addSingleResult(btCollisionWorld::LocalRayResult& r, bool normalInWorldSpace) override {
    // For a compound Bullet reports the child number in this field, for a triangle mesh the
    // triangle. It is copied now because the shape info lasts only for this call; a closer hit
    // later overwrites it.
    childIndex = r.m_localShapeInfo ? r.m_localShapeInfo->m_triangleIndex : -1;
    return ClosestRayResultCallback::addSingleResult(r, normalInWorldSpace);
  }
  RaycastFilter filter;
  int childIndex = -1;
};

}  // namespace

struct PhysicsWorld::Impl {
  // Pairs only what the groups allow, and never two parts of the same body.
  struct PairFilter : btOverlapFilterCallback {
    bool needBroadphaseCollision(btBroadphaseProxy* p0, btBroadphaseProxy* p1) const override {
      if (!(p0->m_collisionFilterGroup & p1->m_collisionFilterMask) ||
          !(p1->m_collisionFilterGroup & p0->m_collisionFilterMask))
        return false;
      const auto* a = static_cast<const PhysicsBody*>(static_cast<btCollisionObject*>(p0->m_clientObject)->getUserPointer());
      const auto* b = static_cast<const PhysicsBody*>(static_cast<btCollisionObject*>(p1->m_clientObject)->getUserPointer());
      // A trigger riding on a body carries the same rigidbody pointer as the body, which keeps the
      // two apart. Static pieces have a null pointer, so the null check stops them from counting
      // as one body.
      return !(a && b && a->rigidbody && a->rigidbody == b->rigidbody);
    }
  };

  explicit Impl(PhysicsWorld& s) : self(s) {
    world.setGravity(btVector3(0.0f, -9.81f, 0.0f));
    world.getPairCache()->setOverlapFilterCallback(&filter);
    // Static bodies sleep; their boxes are refreshed only when they move.
    world.setForceUpdateAllAabbs(false);
    // Room for a busy tick up front: a steady frame allocates nothing.
    events.reserve(64);
    batch.reserve(64);
  }
  // Bodies leave the Bullet world before they are freed. Components that outlive it are detached,
  // so a later OnDisable finds no world and does not call back into this one.
  ~Impl() {
    for (auto& b : bodies)
      if (b->inWorld) world.removeRigidBody(b->body.get());
    for (auto& [id, c] : colliders) c->DetachFromWorld();
    for (Rigidbody* r : rigidbodies) r->DetachFromWorld();
    bodies.clear();
  }

  PhysicsWorld& self;
  btDefaultCollisionConfiguration config;
  btCollisionDispatcher dispatcher{&config};
  btDbvtBroadphase broadphase;
  btSequentialImpulseConstraintSolver solver;
  btDiscreteDynamicsWorld world{&dispatcher, &broadphase, &solver, &config};
  PairFilter filter;
  MeshShapeCache meshes;
  ContactTracker contacts;
  std::vector<ContactEvent> events;
  std::vector<ContactEvent> batch;  // the events being delivered; kept to reuse its storage

  std::unordered_map<std::uint64_t, Collider*> colliders;
  // Holds ids because a collider may be gone before the next Flush. The rigidbody lists hold
  // pointers instead, so Unregister has to erase from each of them.
  std::vector<std::uint64_t> pending;       // colliders to (re)assign to a body
  std::vector<Rigidbody*> rigidbodies;      // registered
  std::vector<Rigidbody*> newRigidbodies;   // registered, body not built yet
  std::vector<Rigidbody*> dirty;            // compound to rebuild
  // Flush swaps its work lists with these, so no list loses its storage and
  // a steady frame allocates nothing.
  std::vector<Rigidbody*> freshWork, rebuildWork;
  std::vector<std::uint64_t> assignWork;
  std::vector<Collider*> belowWork;
  std::vector<std::unique_ptr<PhysicsBody>> bodies;
  std::vector<PhysicsStepListener*> listeners;
  // Set when RemoveStepListener has left a null slot that RunListeners should squeeze out.
  bool listenersDirty = false;
  std::uint64_t nextId = 1;
  std::uint64_t nextSerial = 1;
  std::uint64_t ticks = 0;
  // Starts at a value no early frame has, so statics are checked in frame 0 too.
  std::uint64_t staticsCheckedFrame = ~std::uint64_t{0};

  Collider* FindCollider(std::uint64_t id) const {
    auto it = colliders.find(id);
    return it == colliders.end() ? nullptr : it->second;
  }

  // --- building bodies ---------------------------------------------------

  void AddToWorld(PhysicsBody& b) {
    world.addRigidBody(b.body.get(), b.group, b.mask);
    b.inWorld = true;
  }

  void RemoveFromWorld(PhysicsBody& b) {
    if (!b.inWorld) return;
    world.removeRigidBody(b.body.get());
    b.inWorld = false;
  }

  // Frees the body, so the caller must clear or replace each component pointer to it.
  void DestroyBody(PhysicsBody* b) {
    if (!b) return;
    RemoveFromWorld(*b);
    auto it = std::find_if(bodies.begin(), bodies.end(), [&](const auto& p) { return p.get() == b; });
    if (it != bodies.end()) bodies.erase(it);
  }

  PhysicsBody& NewBody(PhysicsBody::Kind kind, Object& obj) {
    // Bodies are allocated one by one, so references to them survive growth of the vector.
    bodies.push_back(std::make_unique<PhysicsBody>());
    PhysicsBody& b = *bodies.back();
    b.kind = kind;
    b.object = &obj;
    b.serial = nextSerial++;
    return b;
  }

  // A body with the collider's shape at the collider's object, offset by its centre.
  bool BuildSingleShape(PhysicsBody& b, Collider& c, bool movable) {
    Transform& t = c.gameObject().transform();
    const glm::vec3 scale = t.lossyScale();
    const ColliderShape built = BuildColliderShape(c, scale, movable, b, meshes);
    btCollisionShape* shape = built.shape;
    if (!shape) return false;
    btCollisionShape* rootShape = shape;
    // A Bullet shape sits at its body's origin, so an offset needs a compound around it. Static
    // meshes arrive with the offset settled and skip this.
    if (!built.centred && glm::dot(c.center, c.center) > 0.0f) {
      auto compound = std::make_unique<btCompoundShape>(false, 1);
      compound->addChildShape(btTransform(btQuaternion::getIdentity(), Bt(c.center * scale)), shape);
      b.root = std::move(compound);
      rootShape = b.root.get();
    }
    // Mass 0 makes the body immovable for Bullet. There is no motion state; SyncIn sets the poses
    // by hand.
    btRigidBody::btRigidBodyConstructionInfo ci(0.0f, nullptr, rootShape, btVector3(0, 0, 0));
    ci.m_friction = c.friction;
    ci.m_restitution = c.restitution;
    b.body = std::make_unique<btRigidBody>(ci);
    b.body->setUserPointer(&b);
    b.lastPosition = t.position();
    b.lastRotation = t.rotation();
    b.body->setWorldTransform(Pose(b.lastPosition, b.lastRotation));
    b.body->setInterpolationWorldTransform(b.body->getWorldTransform());
    // With a single id, ColliderAt ignores the index, so a triangle number from a static mesh also
    // resolves to this collider.
    b.colliderIds = {c.physicsId()};
    return true;
  }

  void CreateStatic(Collider& c) {
    PhysicsBody& b = NewBody(PhysicsBody::Kind::Static, c.gameObject());
    // The collider stays registered without a body; a Refresh after its fields change tries again.
    if (!BuildSingleShape(b, c, false)) {
      DestroyBody(&b);
      return;
    }
    b.trigger = c.isTrigger;
    // Contacts are still found and reported, but push nothing.
    if (b.trigger) b.body->setCollisionFlags(b.body->getCollisionFlags() | btCollisionObject::CF_NO_CONTACT_RESPONSE);
    b.group = b.trigger ? pg::kStaticTrigger : pg::kStatic;
    b.mask = b.trigger ? kMaskStaticTrigger : kMaskStatic;
    AddToWorld(b);
    c.SetPhysicsBody(&b);
  }

  void CreateAttachedTrigger(Collider& c, Rigidbody& owner) {
    PhysicsBody& b = NewBody(PhysicsBody::Kind::AttachedTrigger, c.gameObject());
    // Passing true for movable turns a mesh trigger into a convex hull, as on the body itself.
    if (!BuildSingleShape(b, c, true)) {
      DestroyBody(&b);
      return;
    }
    b.rigidbody = &owner;
    // Requires the owner's body to exist already, which Assign checks. Sharing its serial makes
    // the trigger's contacts reach the rigidbody's object.
    b.ownerSerial = owner.physicsBody()->serial;
    b.trigger = true;
    b.body->setCollisionFlags(b.body->getCollisionFlags() | btCollisionObject::CF_KINEMATIC_OBJECT |
                              btCollisionObject::CF_NO_CONTACT_RESPONSE);
    // The trigger must not fall asleep, since its pose is set from its object on every tick.
    b.body->setActivationState(DISABLE_DEACTIVATION);
    b.group = pg::kMovingTrigger;
    b.mask = kMaskMovingTrigger;
    AddToWorld(b);
    c.SetPhysicsBody(&b);
    owner.physicsBody()->attachedTriggers.push_back(c.physicsId());
  }

  void CreateRigid(Rigidbody& r) {
    PhysicsBody& b = NewBody(PhysicsBody::Kind::Rigid, r.gameObject());
    b.rigidbody = &r;
    b.ownerSerial = b.serial;
    b.shapes.push_back(std::make_unique<btSphereShape>(0.05f));
    btRigidBody::btRigidBodyConstructionInfo ci(r.mass(), nullptr, b.shapes.back().get(), btVector3(1, 1, 1));
    b.body = std::make_unique<btRigidBody>(ci);
    b.body->setUserPointer(&b);
    r.Bind(&b, b.body.get());
  }

  // Puts the body back into the world with the groups of its kind.
  void AddRigid(PhysicsBody& b) {
    Rigidbody& r = *b.rigidbody;
    const bool empty = b.colliderIds.empty();
    // Zero group and mask make PairFilter refuse every pair and raycasts pass through. Bullet
    // stores both values when the body is added, so a change needs a removal and a new add.
    b.group = empty ? 0 : (r.isKinematic() ? pg::kKinematic : pg::kDynamic);
    b.mask = empty ? 0 : (r.isKinematic() ? kMaskKinematic : kMaskDynamic);
    r.ApplySettings();
    AddToWorld(b);
  }

  void RebuildRigid(Rigidbody& r) {
    PhysicsBody* bp = r.physicsBody();
    if (!bp) return;
    PhysicsBody& b = *bp;
    // Kept from before the removal and written back at the end, so a moving body does not stop
    // when a collider is added or dropped.
    const btVector3 lin = b.body->getLinearVelocity();
    const btVector3 ang = b.body->getAngularVelocity();
    RemoveFromWorld(b);

    Transform& t = r.gameObject().transform();
    const glm::vec3 p = t.position();
    const glm::quat q = t.rotation();
    const glm::quat inv = glm::inverse(q);
    // Bullet places a body by its centre of mass, the scene by the object's origin. With the
    // object at height 2 and a centre of mass at -0.5, the body sits at 1.5, and a collider at the
    // object's origin gets the local height 0.5.
    const glm::vec3 com = p + q * r.centerOfMass();

    // The old shapes stay alive until the body points at the new ones.
    auto oldRoot = std::move(b.root);
    auto oldShapes = std::move(b.shapes);
    auto oldMeshes = std::move(b.meshes);
    b.shapes.clear();
    b.meshes.clear();

    auto compound = std::make_unique<btCompoundShape>(true, static_cast<int>(b.colliderIds.size()));
    std::vector<std::uint64_t> ids;
    float friction = 0.6f, restitution = 0.0f;
    for (std::uint64_t id : b.colliderIds) {
      Collider* c = FindCollider(id);
      // Ids that Detach set to 0 fall out here, since real ids start at 1.
      if (!c) continue;
      Transform& ct = c->gameObject().transform();
      const glm::vec3 scale = ct.lossyScale();
      btCollisionShape* shape = BuildColliderShape(*c, scale, true, b, meshes).shape;
      if (!shape) continue;
      // A mesh collider ignores its centre, and its hull points are already relative to the
      // object's origin.
      const glm::vec3 offset = c->shape() == Collider::Shape::Mesh ? glm::vec3(0.0f) : c->center;
      const glm::vec3 centre = glm::vec3(ct.WorldMatrix() * glm::vec4(offset, 1.0f));
      const glm::quat localRot = inv * ct.rotation();
      const glm::vec3 localPos = inv * (centre - com);
      compound->addChildShape(Pose(localPos, localRot), shape);
      // The first collider with a shape sets friction and restitution for the whole body, as these
      // belong to the body and not to its child shapes.
      if (ids.empty()) {
        friction = c->friction;
        restitution = c->restitution;
      }
      // Added together with the child shape, so that index and id match: ids {4, 0, 9} become {4,
      // 9}, and child 1 is collider 9.
      ids.push_back(id);
    }
    b.colliderIds = std::move(ids);
    if (b.colliderIds.empty()) {
      // Still falls and can be pushed by code, but touches nothing.
      b.shapes.push_back(std::make_unique<btSphereShape>(0.05f));
      b.body->setCollisionShape(b.shapes.back().get());
    } else {
      b.root = std::move(compound);
      b.body->setCollisionShape(b.root.get());
    }
    b.body->setFriction(friction);
    b.body->setRestitution(restitution);
    b.body->setWorldTransform(Pose(com, q));
    b.body->setInterpolationWorldTransform(b.body->getWorldTransform());
    // Stores the object's pose, not the centre of mass, because Moved compares it with the
    // transform.
    b.lastPosition = p;
    b.lastRotation = q;
    AddRigid(b);
    if (!r.isKinematic()) {
      b.body->setLinearVelocity(lin);
      b.body->setAngularVelocity(r.freezeRotation() ? btVector3(0, 0, 0) : ang);
    }
  }

  // --- registration ------------------------------------------------------

  Rigidbody* FindOwner(const Collider& c) const {
    // Finds the nearest registered rigidbody, starting at the collider's own object. One that is
    // not registered here is passed over, so the collider may join a body further up or become
    // static.
    for (Object* o = &c.gameObject(); o; o = o->parent())
      for (const auto& comp : o->components())
        if (auto* r = dynamic_cast<Rigidbody*>(comp.get()); r && !r->destroyed() && r->registeredIn(&self))
          return r;
    return nullptr;
  }

  void MarkDirty(Rigidbody& r) {
    // Many collider changes between two flushes lead to a single rebuild.
    if (std::find(dirty.begin(), dirty.end(), &r) == dirty.end()) dirty.push_back(&r);
  }

  // Takes a collider out of the body it is part of.
  void Detach(Collider& c) {
    PhysicsBody* b = c.physicsBody();
    if (!b) return;
    c.SetPhysicsBody(nullptr);
    if (b->kind == PhysicsBody::Kind::Rigid) {
      // The id is zeroed in place because the compound keeps its old children until the rebuild.
      // After removing 7 from {4, 7, 9}, child 2 still resolves to 9.
      for (auto& id : b->colliderIds)
        if (id == c.physicsId()) id = 0;
      if (b->rigidbody) MarkDirty(*b->rigidbody);
      return;
    }
    if (b->kind == PhysicsBody::Kind::AttachedTrigger && b->rigidbody && b->rigidbody->physicsBody())
      std::erase(b->rigidbody->physicsBody()->attachedTriggers, c.physicsId());
    // Static pieces and riding triggers have one collider each, so the body goes with it.
    DestroyBody(b);
  }

  void Assign(Collider& c) {
    // Leaving the old body first lets the same collider be assigned again after a refresh or a
    // change of owner.
    Detach(c);
    Rigidbody* owner = FindOwner(c);
    if (!owner || !owner->physicsBody()) {
      CreateStatic(c);
    } else if (c.isTrigger) {
      CreateAttachedTrigger(c, *owner);
    } else {
      owner->physicsBody()->colliderIds.push_back(c.physicsId());
      c.SetPhysicsBody(owner->physicsBody());
      MarkDirty(*owner);
    }
  }

  void Flush() {
    // In a steady frame all three lists are empty and the flush ends here.
    if (pending.empty() && newRigidbodies.empty() && dirty.empty()) return;
    freshWork.clear();
    freshWork.swap(newRigidbodies);
    for (Rigidbody* r : freshWork) {
      // New rigid bodies come first, so the assignment below finds them as owners. Colliders
      // already registered beneath them are queued again, which moves earlier static pieces into
      // the new body.
      CreateRigid(*r);
      belowWork.clear();
      r->gameObject().GetComponentsInChildren<Collider>(belowWork, true);
      for (Collider* c : belowWork)
        if (c->physicsId() != 0 && FindCollider(c->physicsId()) == c) pending.push_back(c->physicsId());
      MarkDirty(*r);
    }
    freshWork.clear();
    assignWork.clear();
    assignWork.swap(pending);
    // Pending {7, 3, 7} becomes {3, 7}: each collider is assigned once, in order of registration.
    std::sort(assignWork.begin(), assignWork.end());
    assignWork.erase(std::unique(assignWork.begin(), assignWork.end()), assignWork.end());
    for (std::uint64_t id : assignWork)
      if (Collider* c = FindCollider(id)) Assign(*c);
    assignWork.clear();
    rebuildWork.clear();
    // Rebuilds run last, after the assignments have added their ids and marked the bodies, so each
    // compound is built once with its full set of colliders.
    rebuildWork.swap(dirty);
    for (Rigidbody* r : rebuildWork) RebuildRigid(*r);
    rebuildWork.clear();
  }

  // --- the tick ----------------------------------------------------------

  void SyncIn(bool checkStatics) {
    for (auto& bp : bodies) {
      PhysicsBody& b = *bp;
      switch (b.kind) {
        case PhysicsBody::Kind::Static: {
          if (!checkStatics) break;
          const Transform& t = b.object->transform();
          const glm::vec3 p = t.position();
          const glm::quat q = t.rotation();
          if (!Moved(b, p, q)) break;
          b.lastPosition = p;
          b.lastRotation = q;
          b.body->setWorldTransform(Pose(p, q));
          b.body->setInterpolationWorldTransform(b.body->getWorldTransform());
          // Needed because the world does not refresh the boxes of inactive bodies; without it,
          // pairs and rays would still look in the old place.
          world.updateSingleAabb(b.body.get());
          break;
        }
        case PhysicsBody::Kind::AttachedTrigger: {
          const Transform& t = b.object->transform();
          b.body->setWorldTransform(Pose(t.position(), t.rotation()));
          break;
        }
        case PhysicsBody::Kind::Rigid: {
          Rigidbody& r = *b.rigidbody;
          const Transform& t = b.object->transform();
          const glm::vec3 p = t.position();
          const glm::quat q = t.rotation();
          if (r.isKinematic()) {
            // Bullet derives the kinematic velocity from the previous pose.
            b.body->setWorldTransform(Pose(p + q * r.centerOfMass(), q));
          } else if (Moved(b, p, q)) {
            // SyncOut records each pose it writes, so a difference here means that other code
            // moved the object. The body is placed there, keeps its velocity and is woken, as a
            // sleeping one would not react.
            b.body->setWorldTransform(Pose(p + q * r.centerOfMass(), q));
            b.body->setInterpolationWorldTransform(b.body->getWorldTransform());
            b.body->activate(true);
          }
          b.lastPosition = p;
          b.lastRotation = q;
          break;
        }
      }
    }
  }

  void SyncOut() {
    for (auto& bp : bodies) {
      PhysicsBody& b = *bp;
      // Kinematic bodies follow their objects, and sleeping ones have not moved, so neither is
      // written back.
      if (b.kind != PhysicsBody::Kind::Rigid || b.rigidbody->isKinematic() || !b.body->isActive()) continue;
      const btTransform& w = b.body->getWorldTransform();
      const glm::quat q = glm::normalize(Glm(w.getRotation()));
      // Undoes the centre of mass offset: a body at height 1.5 with a centre of mass at -0.5 puts
      // the object at 2.
      const glm::vec3 p = Glm(w.getOrigin()) - q * b.rigidbody->centerOfMass();
      b.object->transform().SetPositionAndRotation(p, q);
      b.lastPosition = p;
      b.lastRotation = q;
    }
  }

  void RunListeners(Engine& e, float dt, bool pre) {
    // Walks by index and rereads the size, because a listener may add another one, which then runs
    // in this same pass. Removal only nulls the slot, so nothing shifts during the walk; the gaps
    // are closed afterwards.
    for (std::size_t i = 0; i < listeners.size(); ++i) {
      PhysicsStepListener* l = listeners[i];
      if (!l) continue;
      if (pre) {
        l->OnPrePhysicsStep(e, dt);
      } else {
        l->OnPostPhysicsStep(e, dt);
      }
    }
    if (listenersDirty) {
      std::erase(listeners, nullptr);
      listenersDirty = false;
    }
  }

  // Delivers to every component of `to`; stops if the object or the other goes away.
  static void Send(Object& to, ContactEvent::Kind kind, const Contact& k, const std::shared_ptr<LifeToken>& otherAlive) {
    // The token is held separately from the object, so after a callback has destroyed the object
    // it can be tested without touching the object. It must be read before the component list in
    // the loop condition.
    const std::shared_ptr<LifeToken> alive = to.lifeToken();
    for (std::size_t i = 0; alive->alive && otherAlive->alive && i < to.components().size(); ++i) {
      Component& c = *to.components()[i];
      if (c.destroyed()) continue;
      switch (kind) {
        case ContactEvent::Kind::TriggerEnter: ComponentAccess::TriggerEnter(c, k); break;
        case ContactEvent::Kind::TriggerExit: ComponentAccess::TriggerExit(c, k); break;
        case ContactEvent::Kind::CollisionEnter: ComponentAccess::CollisionEnter(c, k); break;
      }
    }
  }

  void Deliver(ContactEvent::Kind kind, Object& to, const Collider& other) {
    Object& oo = other.gameObject();
    // If either object is inactive nothing is delivered, trigger exits included.
    if (!to.activeInHierarchy() || !oo.activeInHierarchy()) return;
    const std::string tag = oo.tag();
    const Contact k{&oo, tag, other.isTrigger};
    Send(to, kind, k, oo.lifeToken());
  }

  // A collider's own object hears about each collider it touches, unless it
  // is its body's object, which hears once per body (DeliverToBody).
  void DeliverToCollider(ContactEvent::Kind kind, std::uint64_t selfId, std::uint64_t otherId) {
    Collider* self = FindCollider(selfId);
    Collider* other = FindCollider(otherId);
    if (!self || !other) return;
    Rigidbody* rb = self->attachedRigidbody();
    if (rb && &rb->gameObject() == &self->gameObject()) return;
    Deliver(kind, self->gameObject(), *other);
  }

  void DeliverToBody(ContactEvent::Kind kind, std::uint64_t serial, std::uint64_t otherId) {
    Collider* other = FindCollider(otherId);
    if (!other) return;
    Rigidbody* body = nullptr;
    // A body destroyed by an earlier callback is not found. Its serial is not handed out again, so
    // the event cannot reach a different body.
    for (Rigidbody* r : rigidbodies)
      if (r->physicsBody() && r->physicsBody()->serial == serial) body = r;
    if (body) Deliver(kind, body->gameObject(), *other);
  }

  void DeliverContacts() {
    events.clear();
    contacts.Update(dispatcher, events);
    if (events.empty()) return;
    // Callbacks may enable, disable or destroy anything: look everything up again each time.
    // They never step the world, so this copy is not re-entered while it is walked.
    batch.assign(events.begin(), events.end());
    for (const ContactEvent& ev : batch) {
      if (ev.toBody) {
        DeliverToBody(ev.kind, ev.self, ev.other);
      } else {
        // A collider pair is stored once and told to both sides. A body event goes one way, since
        // the tracker adds a separate entry for each side that has a body.
        DeliverToCollider(ev.kind, ev.self, ev.other);
        DeliverToCollider(ev.kind, ev.other, ev.self);
      }
    }
  }
};

// --- PhysicsWorld --------------------------------------------------------

PhysicsWorld::PhysicsWorld() : impl_(std::make_unique<Impl>(*this)) {}
PhysicsWorld::~PhysicsWorld() = default;

PhysicsWorld* PhysicsWorld::Current() { return Engine::Exists() ? Engine::Get().system<PhysicsWorld>() : nullptr; }

void PhysicsWorld::OnFixedTick(Engine& engine, float dt) {
  // Written as a negation so that NaN is refused as well as zero and negative steps.
  if (!(dt > 0.0f) || !std::isfinite(dt)) return;
  Impl& m = *impl_;
  m.Flush();
  // Game code moves static pieces between frames, so once per frame is enough.
  const std::uint64_t frame = engine.time().frame;
  // When one frame runs several ticks, only the first of them checks the statics.
  const bool checkStatics = frame != m.staticsCheckedFrame;
  m.staticsCheckedFrame = frame;
  m.SyncIn(checkStatics);
  m.RunListeners(engine, dt, true);
  // With 0 substeps Bullet takes exactly one step of dt and does no time accumulation of its own.
  m.world.stepSimulation(dt, 0, dt);
  ++m.ticks;
  // Comes before the post-step listeners and contact callbacks, so they see the objects where this
  // step left them.
  m.SyncOut();
  m.RunListeners(engine, dt, false);
  m.DeliverContacts();
}

void PhysicsWorld::OnSceneUnloading(Engine&, Scene& scene) {
  Impl& m = *impl_;
  // Collected first, because Unregister erases from the containers being walked. Rigidbodies go
  // before colliders; the colliders they release are queued, then unregistered below, and the next
  // Flush skips their ids.
  std::vector<Rigidbody*> rbs;
  for (Rigidbody* r : m.rigidbodies)
    if (&r->gameObject().scene() == &scene) rbs.push_back(r);
  for (Rigidbody* r : rbs) Unregister(*r);
  std::vector<std::uint64_t> ids;
  for (const auto& [id, c] : m.colliders)
    if (&c->gameObject().scene() == &scene) ids.push_back(id);
  // The hash map has no fixed order, so sorting keeps the order of removal the same from run to
  // run.
  std::sort(ids.begin(), ids.end());
  for (std::uint64_t id : ids)
    if (Collider* c = m.FindCollider(id)) Unregister(*c);
}

void PhysicsWorld::Flush() { impl_->Flush(); }

void PhysicsWorld::Register(Collider& c) {
  // A nonzero id means the collider is already registered. Its body does not exist until the next
  // Flush.
  if (c.physicsId_ != 0) return;
  Impl& m = *impl_;
  c.world_ = this;
  c.physicsId_ = m.nextId++;
  m.colliders[c.physicsId_] = &c;
  m.pending.push_back(c.physicsId_);
}

void PhysicsWorld::Unregister(Collider& c) {
  if (c.physicsId_ == 0 || c.world_ != this) return;
  Impl& m = *impl_;
  // Must run before the id is cleared, because Detach uses it to find the collider's entry in the
  // body.
  m.Detach(c);
  m.colliders.erase(c.physicsId_);
  c.physicsId_ = 0;
  c.world_ = nullptr;
}

void PhysicsWorld::Refresh(Collider& c) {
  if (c.physicsId_ == 0 || c.world_ != this) return;
  // The id stays the same, so a collider that is still touching at the next tick is not reported
  // as a new contact.
  impl_->Detach(c);
  impl_->pending.push_back(c.physicsId_);
}

void PhysicsWorld::Register(Rigidbody& r) {
  if (r.world() == this) return;
  Impl& m = *impl_;
  r.Bind(nullptr, nullptr);
  r.world_ = this;
  m.rigidbodies.push_back(&r);
  m.newRigidbodies.push_back(&r);
}

void PhysicsWorld::Unregister(Rigidbody& r) {
  if (r.world() != this) return;
  Impl& m = *impl_;
  // These lists hold plain pointers, so the rigidbody must be out of all of them before it can go
  // away.
  std::erase(m.rigidbodies, &r);
  std::erase(m.newRigidbodies, &r);
  std::erase(m.dirty, &r);
  if (PhysicsBody* b = r.physicsBody()) {
    // Its colliders become static pieces or join a body further up.
    for (std::uint64_t id : b->colliderIds)
      if (Collider* c = m.FindCollider(id)) {
        // Cleared before the body is destroyed below; otherwise the next Assign would detach from
        // freed memory.
        c->SetPhysicsBody(nullptr);
        m.pending.push_back(id);
      }
    const auto riders = b->attachedTriggers;
    for (std::uint64_t id : riders)
      if (Collider* c = m.FindCollider(id)) {
        // Riding triggers go before the body, as they point at the rigidbody that is leaving.
        m.DestroyBody(c->physicsBody());
        c->SetPhysicsBody(nullptr);
        m.pending.push_back(id);
      }
    m.DestroyBody(b);
  }
  r.DetachFromWorld();
}

void PhysicsWorld::MarkShapeDirty(Rigidbody& r) {
  // A body that is not built yet needs no mark, since Flush marks each new one.
  if (r.world() == this && r.physicsBody()) impl_->MarkDirty(r);
}

void PhysicsWorld::Readd(Rigidbody& r) {
  PhysicsBody* b = r.physicsBody();
  if (r.world() != this || !b) return;
  impl_->RemoveFromWorld(*b);
  impl_->AddRigid(*b);
}

void PhysicsWorld::AddStepListener(PhysicsStepListener* l) {
  if (!l) return;
  auto& ls = impl_->listeners;
  if (std::find(ls.begin(), ls.end(), l) == ls.end()) ls.push_back(l);
}

void PhysicsWorld::RemoveStepListener(PhysicsStepListener* l) {
  for (auto& p : impl_->listeners)
    if (p == l) {
      // Nulled and not erased, because this may be called from a listener while RunListeners walks
      // the list.
      p = nullptr;
      impl_->listenersDirty = true;
    }
}

bool PhysicsWorld::Raycast(const glm::vec3& origin, const glm::vec3& direction, float maxDistance, RaycastHit& hit,
                           const RaycastFilter& filter) {
  const float len = glm::length(direction);
  // One test covers the three origin components, as NaN or infinity in any of them makes the sum
  // non-finite. On each false return the hit is left untouched.
  if (!std::isfinite(len) || len < 1e-9f || !std::isfinite(maxDistance) || maxDistance <= 0.0f ||
      !std::isfinite(origin.x + origin.y + origin.z))
    return false;
  Impl& m = *impl_;
  // Makes colliders enabled since the last tick hittable. It does not copy poses in, so a piece
  // moved since then is still tested at its old place.
  m.Flush();
  const glm::vec3 dir = direction / len;
  const btVector3 from = Bt(origin);
  const btVector3 to = Bt(origin + dir * maxDistance);
  RayCallback cb(from, to, filter);
  m.world.rayTest(from, to, cb);
  if (!cb.hasHit()) return false;
  const auto* b = static_cast<const PhysicsBody*>(cb.m_collisionObject->getUserPointer());
  hit.point = Glm(cb.m_hitPointWorld);
  hit.normal = glm::normalize(Glm(cb.m_hitNormalWorld));
  // The direction was normalised, so the fraction scales to a distance: 0.25 of a 40 m ray is 10
  // m.
  hit.distance = cb.m_closestHitFraction * maxDistance;
  hit.collider = b ? m.FindCollider(b->ColliderAt(cb.childIndex)) : nullptr;
  // If the hit shape's collider has already been removed, the body's own object stands in.
  hit.object = hit.collider ? &hit.collider->gameObject() : (b ? b->object : nullptr);
  hit.rigidbody = b && b->kind == PhysicsBody::Kind::Rigid ? b->rigidbody : nullptr;
  // Covers a hit on a riding trigger, which reports the body it rides on; static geometry leaves
  // this null.
  if (hit.collider && !hit.rigidbody) hit.rigidbody = hit.collider->attachedRigidbody();
  return true;
}

glm::vec3 PhysicsWorld::gravity() const { return Glm(impl_->world.getGravity()); }

void PhysicsWorld::SetGravity(const glm::vec3& g) {
  if (!std::isfinite(g.x + g.y + g.z)) {
    log::Warn("gravity must be finite; keeping the old value");
    return;
  }
  impl_->world.setGravity(Bt(g));
  // Bullet passes new gravity on to active bodies over what each had, so every registered
  // rigidbody applies its own settings again afterwards.
  for (Rigidbody* r : impl_->rigidbodies) r->ApplySettings();
}

std::uint64_t PhysicsWorld::tickCount() const { return impl_->ticks; }

std::size_t PhysicsWorld::bodyCount() const {
  // Counts riding triggers and bodies without colliders too, but not components still waiting for
  // a Flush.
  return static_cast<std::size_t>(impl_->world.getNumCollisionObjects());
}

btDiscreteDynamicsWorld* PhysicsWorld::native() { return &impl_->world; }

}  // namespace skyramp
