/*
 * Mirrors the colliders and rigidbodies of a scene into a Bullet dynamics world, steps it, and
 * carries poses, velocities and contact events back. A step runs in a fixed order: Sync matches
 * the bodies to the scene, Prepare pushes settings and requests in, Bullet simulates, WriteBack
 * copies results out, and CollectEvents feeds Dispatch. Two maps persist between steps: the
 * bodies, rebuilt only when their description changes, and the touching pairs, whose comparison
 * with the new contacts yields the events. Raycast runs the same Sync before it asks Bullet, and
 * RemoveCollider edits both maps outside a step.
 */
#include "engine/physics/PhysicsWorld.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <map>
#include <utility>
#include <vector>

#include <BulletCollision/CollisionShapes/btEmptyShape.h>
#include <btBulletDynamicsCommon.h>

#include "engine/math/Mathf.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/MeshCollider.h"
#include "engine/physics/Rigidbody.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/World.h"

namespace Engine {

namespace {

// Both engines use the same algebra for vectors, quaternions and cross products, so values carry over
// component by component.
btVector3 ToBullet(const Vector3& v) {
    return {v.x, v.y, v.z};
}
Vector3 FromBullet(const btVector3& v) {
    return {v.x(), v.y(), v.z()};
}
btQuaternion ToBullet(const Quaternion& q) {
    return {q.x, q.y, q.z, q.w};
}
Quaternion FromBullet(const btQuaternion& q) {
    return {q.x(), q.y(), q.z(), q.w()};
}
btTransform ToBullet(const Vector3& position, const Quaternion& rotation) {
    return btTransform(ToBullet(rotation), ToBullet(position));
}

// Broadphase groups; a pair is considered when each side's group is in the other's mask.
enum Group : int {
    kDynamicGroup = 1,
    kStaticGroup = 2,
    kKinematicGroup = 4,
    // Triggers are split by whether a Rigidbody carries them. One that stays put need not be
    // paired with static bodies, while a moving one can run into them.
    kStaticTriggerGroup = 8,
    kMovingTriggerGroup = 16,
    kAllGroups = -1,
};

// Static and Trigger bodies stand for one collider each; Dynamic and Kinematic bodies stand for a
// Rigidbody and gather its solid colliders in a compound.
enum class Kind { Static, Dynamic, Kinematic, Trigger };

// Bullet adds a hull's margin outside its points, so this is kept small; a box keeps its margin
// inside its extents.
constexpr float kHullMargin = 0.01f;
constexpr float kBoxMargin = 0.04f;
// Bullet treats a mass of zero as static, so dynamic bodies are held above it.
constexpr float kMinMass = 1e-7f;

enum class ShapeType { Box, Hull, TriangleMesh };

// Everything a collider's Bullet shape is built from; a change rebuilds the body.
struct PartKey {
    ShapeType type = ShapeType::Box;
    Vector3 size;
    Vector3 scale;
    const Mesh* mesh = nullptr;
    unsigned revision = 0;
    Vector3 localPosition;  ///< Pose in the body's frame.
    Quaternion localRotation;

    // The comparisons are exact, so the smallest change of size, scale or pose counts. The
    // revision tells apart a new mesh that happens to be allocated at the address of the previous
    // one.
    bool operator==(const PartKey& o) const {
        return type == o.type && size.ExactlyEquals(o.size) && scale.ExactlyEquals(o.scale) &&
               mesh == o.mesh && revision == o.revision && localPosition.ExactlyEquals(o.localPosition) &&
               localRotation.ExactlyEquals(o.localRotation);
    }
};

struct Part {
    Collider* collider = nullptr;
    std::weak_ptr<const void> life;
    PartKey key;
    // Bullet's triangle mesh shape keeps a pointer to this data and no copy. It is declared before
    // `shape` so that the shape is destroyed first, and it lives on the heap so that moving a Part
    // leaves its address unchanged.
    std::unique_ptr<btTriangleMesh> triangles;
    std::unique_ptr<btCollisionShape> shape;
};

// What one simulated body should be, as found in the scene this step.
struct Wanted {
    Kind kind = Kind::Static;
    bool moving = false;  ///< A trigger attached to a Rigidbody.
    bool detect = true;
    Rigidbody* rigidbody = nullptr;  ///< Dynamic and kinematic bodies only.
    Transform* frame = nullptr;      ///< The object whose pose the body follows.
    std::vector<Collider*> colliders;
    std::vector<PartKey> keys;  ///< Per collider in `colliders` that has a shape.
    // Runs parallel to `keys`: entry i here has its key at index i. A collider without a shape
    // appears in `colliders` alone.
    std::vector<Collider*> shaped;
};

// Pose of a collider's point `center` in the (unscaled) frame of `frame`, from local values only, so that
// it stays bit-identical while nothing below the frame changes.
void LocalPose(const Transform& frame, const Transform& object, const Vector3& center, Vector3& position,
               Quaternion& rotation) {
    // Example without rotation: centre (1,0,0) on a child with scale 2 at (0,3,0) becomes (2,3,0),
    // and a frame scaled by 2 makes it (4,6,0).
    Vector3 p = center;
    Quaternion q = Quaternion::Identity;
    // The walk ends only on reaching `frame`, so `object` must be the frame or lie below it. When
    // both are the same the loop doesn't run and the rotation stays identity.
    for (const Transform* t = &object; t != &frame; t = t->parent()) {
        p = t->localPosition() + t->localRotation() * Vector3::Scale(t->localScale(), p);
        q = t->localRotation() * q;
    }
    // Bullet body transforms carry no scale, so the frame's own scale has to be put into the
    // offset here.
    position = Vector3::Scale(frame.lossyScale(), p);
    rotation = q;
}

Vector3 Abs(const Vector3& v) {
    return {std::abs(v.x), std::abs(v.y), std::abs(v.z)};
}

// The key of a collider's shape, or false when it has none (no mesh, empty hull).
bool MakeKey(Collider& collider, const Transform& frame, bool forceConvex, PartKey& key) {
    Vector3 center;
    if (auto* box = dynamic_cast<BoxCollider*>(&collider)) {
        key.type = ShapeType::Box;
        key.size = box->size;
        center = box->center;
    } else if (auto* mesh = dynamic_cast<MeshCollider*>(&collider)) {
        const auto& m = mesh->sharedMesh();
        if (!m) {
            return false;
        }
        // Bullet's triangle mesh shape is meant for bodies that don't move, so colliders gathered
        // under a Rigidbody are forced to a hull whatever their `convex` flag says.
        key.type = mesh->convex || forceConvex ? ShapeType::Hull : ShapeType::TriangleMesh;
        // Asking for the hull computes it if this is its first use since the mesh was assigned;
        // BuildShape then reads the same stored hull.
        if (key.type == ShapeType::Hull ? mesh->Hull().empty() : m->triangleCount() == 0) {
            return false;
        }
        key.mesh = m.get();
        key.revision = mesh->Revision();
    } else {
        return false;
    }
    // The world scale goes into the key, so scaling any ancestor changes the key and leads to a
    // rebuild.
    key.scale = collider.transform().lossyScale();
    LocalPose(frame, collider.transform(), center, key.localPosition, key.localRotation);
    return true;
}

// Needs `collider` and `key` filled in beforehand. The casts to MeshCollider hold because MakeKey
// gives the Hull and TriangleMesh types to that class alone.
void BuildShape(Part& part) {
    const PartKey& key = part.key;
    switch (key.type) {
        case ShapeType::Box: {
            // A mirrored object has a negative scale, but half extents must not be negative. A box
            // is symmetric, so the absolute value describes the same solid.
            const Vector3 half = Abs(Vector3::Scale(key.size, key.scale)) * 0.5f;
            auto box = std::make_unique<btBoxShape>(ToBullet(half));
            // The margin lies inside the box and must stay smaller than its thinnest half extent.
            // A unit cube has halves of 0.5 and gets 0.04; a plate 0.1 thick has a half of 0.05
            // and gets 0.025.
            box->setMargin(std::min(kBoxMargin, 0.5f * std::min({half.x, half.y, half.z})));
            part.shape = std::move(box);
            break;
        }
        case ShapeType::Hull: {
            auto& collider = static_cast<MeshCollider&>(*part.collider);
            auto hull = std::make_unique<btConvexHullShape>();
            hull->setMargin(kHullMargin);
            for (const Vector3& v : collider.Hull().vertices()) {
                // Passing false postpones the bounds, which would otherwise be recomputed for each
                // point. The scaling below must therefore come after the last point.
                hull->addPoint(ToBullet(v), false);
            }
            hull->setLocalScaling(ToBullet(key.scale));  // also recomputes the bounds
            part.shape = std::move(hull);
            break;
        }
        case ShapeType::TriangleMesh: {
            const Mesh& mesh = *static_cast<MeshCollider&>(*part.collider).sharedMesh();
            part.triangles = std::make_unique<btTriangleMesh>();
            const auto& vertices = mesh.vertices();
            const std::vector<int> indices = mesh.triangles();
            // The bound leaves out an incomplete last triple: with 7 indices, triangles start at 0
            // and 3 and the seventh index is ignored.
            for (std::size_t i = 0; i + 2 < indices.size(); i += 3) {
                part.triangles->addTriangle(ToBullet(vertices[static_cast<std::size_t>(indices[i])]),
                                            ToBullet(vertices[static_cast<std::size_t>(indices[i + 1])]),
                                            ToBullet(vertices[static_cast<std::size_t>(indices[i + 2])]));
            }
            auto shape = std::make_unique<btBvhTriangleMeshShape>(part.triangles.get(), true);
            shape->setLocalScaling(ToBullet(key.scale));
            part.shape = std::move(shape);
            break;
        }
    }
}

// Per-step factor 1 / (1 + drag * dt) as Bullet's damping, which scales by (1 - damping)^dt.
btScalar DragToDamping(float drag, float dt) {
    // Written as negated comparisons so that NaN also ends up here, along with zero and negative
    // values.
    if (!(drag > 0.0f) || !(dt > 0.0f)) {
        return 0;
    }
    // Example: drag 1 and dt 0.5 should scale the velocity by 1 / 1.5 = 0.667 per step. 0.667 to
    // the power 1 / 0.5 is 0.444, so the damping is 0.556, and Bullet's 0.444 to the power 0.5
    // gives 0.667 again.
    return 1.0f - Mathf::Pow(1.0f / (1.0f + drag * dt), 1.0f / dt);
}

// Gives 0 for a frozen axis and 1 for a free one, ready to be multiplied into a velocity component
// by component.
btVector3 Factor(RigidbodyConstraints c, RigidbodyConstraints x, RigidbodyConstraints y,
                 RigidbodyConstraints z) {
    return {HasFlag(c, x) ? 0.0f : 1.0f, HasFlag(c, y) ? 0.0f : 1.0f, HasFlag(c, z) ? 0.0f : 1.0f};
}

// Counts the ancestors, so a root has depth 0 and a parent always sorts before its children in
// WriteBack.
int Depth(const Transform& t) {
    int depth = 0;
    for (const Transform* p = t.parent(); p != nullptr; p = p->parent()) {
        ++depth;
    }
    return depth;
}

}  // namespace

// --- State -----------------------------------------------------------------------------------------

struct PhysicsWorld::Impl {
    struct Body {
        std::uint64_t id = 0;
        Kind kind = Kind::Static;
        bool moving = false;
        bool detect = true;
        Rigidbody* rigidbody = nullptr;
        Transform* frame = nullptr;
        // Destruction order matters: the Bullet body goes first, then the shapes it uses.
        std::vector<Part> parts;
        std::unique_ptr<btCompoundShape> compound;
        std::unique_ptr<btEmptyShape> empty;
        std::unique_ptr<btRigidBody> object;
        // The frame object's pose when it last agreed with Bullet. Sync takes any difference from
        // it as a move made from outside the simulation.
        Vector3 syncedPosition;
        Quaternion syncedRotation;
        // The mass last handed to Bullet; -1 can't equal a real one, as those are at least
        // kMinMass.
        float appliedMass = -1;
        // Velocity going into the step. By the time the contacts are read the solver has already
        // changed Bullet's own value, so impact speeds are taken from here.
        Vector3 velocityBefore;

        bool compounded() const { return kind == Kind::Dynamic || kind == Kind::Kinematic; }
        // For a compound, Bullet's index is the child number, which equals the index in `parts`
        // because Build adds the children in that order. For a lone collider the index may be a
        // triangle number and is ignored. Null only when there are no parts.
        Collider* ColliderAt(int index) const {
            if (compounded() && index >= 0 && static_cast<std::size_t>(index) < parts.size()) {
                return parts[static_cast<std::size_t>(index)].collider;
            }
            return parts.empty() ? nullptr : parts.front().collider;
        }
        // World pose of the Bullet body for the frame object's pose.
        btTransform PoseFor(const Vector3& position, const Quaternion& rotation) const {
            // A compound sits at the frame's own pose, since its children hold their offsets.
            if (compounded() || parts.empty()) {
                return ToBullet(position, rotation);
            }
            // A lone shape has no child transform to hold its offset, so the body itself is moved
            // to the shape's centre. With an unrotated frame at (10,0,0) and an offset of (0,1,0),
            // the body is at (10,1,0).
            const PartKey& k = parts.front().key;
            return ToBullet(position + rotation * k.localPosition, rotation * k.localRotation);
        }
    };

    using PairKey = std::pair<std::uint64_t, std::uint64_t>;
    // `a` is the collider with the lower instance id. The raw pointers may outlive their
    // colliders, so Dispatch checks the life tokens before it follows them.
    struct Pair {
        Collider* a = nullptr;
        Collider* b = nullptr;
        std::weak_ptr<const void> aLife;
        std::weak_ptr<const void> bLife;
        bool trigger = false;
    };
    // Solid pairs go through Begin, Stay and End; a trigger pair reports its first touch and
    // nothing afterwards.
    enum class EventType { Begin, Stay, End, Trigger };
    struct Event {
        EventType type;
        Pair pair;
        std::vector<ContactPoint> points;  ///< As seen by a: normals point from b towards a.
        Vector3 velocityA;
        Vector3 velocityB;
    };

    // Leaves out of the solver the contacts of a body with a pass-through tag and a body tagged so.
    class Dispatcher final : public btCollisionDispatcher {
    public:
        using btCollisionDispatcher::btCollisionDispatcher;
        // Checks both directions, as either body may be the one that names the tag. Only the
        // solver's response is dropped: the contact points stay in the manifold, so CollectEvents
        // still reports the pair.
        bool needsResponse(const btCollisionObject* body0, const btCollisionObject* body1) override {
            const auto* a = static_cast<const Body*>(body0->getUserPointer());
            const auto* b = static_cast<const Body*>(body1->getUserPointer());
            if (a != nullptr && b != nullptr && (PassesThrough(*a, *b) || PassesThrough(*b, *a))) {
                return false;
            }
            return btCollisionDispatcher::needsResponse(body0, body1);
        }

    private:
        // Only bodies that stand for a Rigidbody can be the mover, because lone colliders have no
        // `rigidbody`. The tag compared is that of the other body's frame object, which for a
        // compound is the Rigidbody's object and not the child that was touched.
        static bool PassesThrough(const Body& mover, const Body& other) {
            return mover.rigidbody != nullptr && !mover.rigidbody->passThroughTag.empty() &&
                   other.frame != nullptr &&
                   other.frame->gameObject().CompareTag(mover.rigidbody->passThroughTag);
        }
    };

    // The world holds pointers to the four members before it, so they must be declared, and thus
    // constructed, first and destroyed after it.
    btDefaultCollisionConfiguration configuration;
    Dispatcher dispatcher{&configuration};
    btDbvtBroadphase broadphase;
    btSequentialImpulseConstraintSolver solver;
    btDiscreteDynamicsWorld world{&dispatcher, &broadphase, &solver, &configuration};
    // Bullet's user pointers refer to the Body values in this map. A std::map never moves its
    // elements, which keeps those pointers valid while other bodies come and go; a vector or a
    // flat map would break them.
    std::map<std::uint64_t, Body> bodies;  ///< By instance id of the Rigidbody or of the lone collider.
    std::map<PairKey, Pair> pairs;         ///< Collider pairs touching after the last step.

    // The map of bodies is destroyed before the world, so each body has to be taken out first or
    // the world would be left with pointers to freed objects.
    ~Impl() {
        for (auto& [id, body] : bodies) {
            RemoveFromWorld(body);
        }
    }

    void RemoveFromWorld(Body& body) {
        // A body just added to the map has no Bullet object yet when Build calls this.
        if (body.object) {
            world.removeRigidBody(body.object.get());
        }
    }

    void Gather(GameObject& object, std::map<std::uint64_t, Wanted>& wanted);
    void Sync(World& scene);
    void Build(Body& body, Wanted& w);
    void Prepare(float dt, const Vector3& gravity);
    void WriteBack();
    std::vector<Event> CollectEvents();
    static void Dispatch(World& scene, const std::vector<Event>& events);

    struct ClosestHit;
};

// --- Scene -> bodies -------------------------------------------------------------------------------

void PhysicsWorld::Impl::Gather(GameObject& object, std::map<std::uint64_t, Wanted>& wanted) {
    // Returning before the recursion leaves out the whole subtree.
    if (object.IsDestroyPending() || !object.activeInHierarchy()) {
        return;
    }
    // Finds or creates the entry of a Rigidbody and sets its fields again to the same values, so
    // it can be called for the Rigidbody itself and for each of its colliders in any order.
    auto ownerEntry = [&](Rigidbody& rb) -> Wanted& {
        Wanted& w = wanted[rb.GetInstanceId()];
        w.kind = rb.isKinematic() ? Kind::Kinematic : Kind::Dynamic;
        w.detect = rb.detectCollisions;
        w.rigidbody = &rb;
        w.frame = &rb.transform();
        return w;
    };
    // Entered even without colliders, so that a bare Rigidbody still falls and moves.
    if (auto* rb = object.GetComponent<Rigidbody>()) {
        ownerEntry(*rb);
    }
    for (Collider* c : object.GetComponents<Collider>()) {
        if (!c->enabled) {
            continue;
        }
        Rigidbody* owner = object.GetComponentInParent<Rigidbody>();
        // Bullet switches off contact response for a whole body, so a trigger can't share its
        // Rigidbody's compound and gets a body of its own, keyed by the collider's id.
        if (c->isTrigger || owner == nullptr) {
            Wanted& w = wanted[c->GetInstanceId()];
            w.kind = c->isTrigger ? Kind::Trigger : Kind::Static;
            w.moving = owner != nullptr;
            // A trigger below a Rigidbody follows that Rigidbody's collision switch; without an
            // owner, detection is on.
            w.detect = owner == nullptr || owner->detectCollisions;
            w.frame = &object.transform();
            w.colliders.push_back(c);
        } else {
            ownerEntry(*owner).colliders.push_back(c);
        }
    }
    for (Transform* child : object.transform().children()) {
        Gather(child->gameObject(), wanted);
    }
}

// Works in three passes: describe what the scene asks for, drop the bodies it no longer asks for,
// then create, rebuild or move the others. Nothing is rebuilt while a body's description stays the
// same, which keeps Bullet's contacts and velocities from step to step.
void PhysicsWorld::Impl::Sync(World& scene) {
    std::map<std::uint64_t, Wanted> wanted;
    for (GameObject* root : scene.RootObjects()) {
        Gather(*root, wanted);
    }
    for (auto& [id, w] : wanted) {
        const bool compound = w.kind == Kind::Dynamic || w.kind == Kind::Kinematic;
        for (Collider* c : w.colliders) {
            PartKey key;
            // A lone collider is its own frame, so its key holds just the scaled centre and an
            // identity rotation. Moving it then changes the pose but not the key.
            if (MakeKey(*c, compound ? *w.frame : c->transform(), compound, key)) {
                w.keys.push_back(key);
                w.shaped.push_back(c);
            }
        }
    }

    for (auto it = bodies.begin(); it != bodies.end();) {
        auto found = wanted.find(it->first);
        // A Rigidbody keeps its body without any shape; a lone collider loses it, for example when
        // its mesh is set to null.
        if (found == wanted.end() || (!found->second.rigidbody && found->second.shaped.empty())) {
            RemoveFromWorld(it->second);
            it = bodies.erase(it);
        } else {
            ++it;
        }
    }

    for (auto& [id, w] : wanted) {
        // Must come before try_emplace, which would add an empty body, and before Build, which
        // takes the first part of a lone collider without checking.
        if (!w.rigidbody && w.shaped.empty()) {
            continue;
        }
        auto [it, created] = bodies.try_emplace(id);
        Body& body = it->second;
        // Comparing the part counts first makes the indexing in the loop below valid.
        bool same = !created && body.kind == w.kind && body.moving == w.moving && body.detect == w.detect &&
                    body.parts.size() == w.keys.size();
        for (std::size_t i = 0; same && i < w.keys.size(); ++i) {
            same = body.parts[i].collider == w.shaped[i] && body.parts[i].key == w.keys[i];
        }
        if (!same) {
            body.id = id;
            Build(body, w);
            // Build has already read the current pose, so the check for outside moves isn't
            // needed.
            continue;
        }
        // Follow the object; for moving bodies a pose set from outside is a teleport.
        const Vector3 position = body.frame->position();
        const Quaternion rotation = body.frame->rotation();
        if (!position.ExactlyEquals(body.syncedPosition) || !rotation.ExactlyEquals(body.syncedRotation)) {
            const btTransform pose = body.PoseFor(position, rotation);
            body.object->setWorldTransform(pose);
            // Bullet derives a kinematic body's velocity from the gap between these two
            // transforms. Setting both keeps a teleport from looking like a very fast motion that
            // flings whatever it touches.
            body.object->setInterpolationWorldTransform(pose);
            body.syncedPosition = position;
            body.syncedRotation = rotation;
        }
    }
}

// Also used to rebuild in place: the Body keeps its address, so only its contents are replaced.
// The old parts are released from user to used: out of the world, then the Bullet body, the
// compound, and the shapes.
void PhysicsWorld::Impl::Build(Body& body, Wanted& w) {
    RemoveFromWorld(body);
    body.object.reset();
    body.compound.reset();
    body.empty.reset();
    body.parts.clear();

    body.kind = w.kind;
    body.moving = w.moving;
    body.detect = w.detect;
    body.rigidbody = w.rigidbody;
    body.frame = w.frame;
    body.appliedMass = -1;
    for (std::size_t i = 0; i < w.shaped.size(); ++i) {
        Part part;
        part.collider = w.shaped[i];
        part.life = w.shaped[i]->LifeToken();
        part.key = w.keys[i];
        BuildShape(part);
        body.parts.push_back(std::move(part));
    }

    btCollisionShape* shape = nullptr;
    if (body.compounded()) {
        if (body.parts.empty()) {
            // A rigid body needs some shape; this one has no surface, and the body is given no
            // collision group below.
            body.empty = std::make_unique<btEmptyShape>();
            shape = body.empty.get();
        } else {
            body.compound = std::make_unique<btCompoundShape>(true, static_cast<int>(body.parts.size()));
            for (const Part& part : body.parts) {
                body.compound->addChildShape(ToBullet(part.key.localPosition, part.key.localRotation),
                                             part.shape.get());
            }
            shape = body.compound.get();
        }
    } else {
        // Sync passes on a lone collider only when it has a shape, so there is a first part here.
        shape = body.parts.front().shape.get();
    }

    // A body created without mass stays static in Bullet, so dynamic bodies get theirs now.
    btScalar mass = 0;
    btVector3 inertia(0, 0, 0);
    if (body.kind == Kind::Dynamic) {
        mass = std::max(w.rigidbody->mass, kMinMass);
        // Without parts the inertia stays zero, which Bullet turns into an inverse of zero, so
        // torques don't spin such a body.
        if (body.compound) {
            body.compound->calculateLocalInertia(mass, inertia);
        }
        body.appliedMass = mass;
    }
    // No motion state is given, so poses are written to and read from the body's world transform
    // directly.
    btRigidBody::btRigidBodyConstructionInfo info(mass, nullptr, shape, inertia);
    body.object = std::make_unique<btRigidBody>(info);
    btRigidBody& object = *body.object;
    object.setUserPointer(&body);
    // Must be set before the body is added, since adding it would otherwise give it the world's
    // gravity. Prepare sets gravity per body to honour `useGravity`.
    object.setFlags(object.getFlags() | BT_DISABLE_WORLD_GRAVITY);
    body.syncedPosition = body.frame->position();
    body.syncedRotation = body.frame->rotation();
    const btTransform pose = body.PoseFor(body.syncedPosition, body.syncedRotation);
    object.setWorldTransform(pose);
    object.setInterpolationWorldTransform(pose);

    int group = 0;
    int mask = 0;
    switch (body.kind) {
        case Kind::Static:
            object.setCollisionFlags(object.getCollisionFlags() | btCollisionObject::CF_STATIC_OBJECT);
            group = kStaticGroup;
            // A pair needs both masks to agree. Static bodies leave out each other, kinematic
            // bodies and still triggers, none of which could push them or be stopped by them.
            mask = kDynamicGroup | kMovingTriggerGroup;
            break;
        case Kind::Trigger:
            // A carried trigger is kinematic because its pose comes from its object through Sync,
            // not from the solver.
            object.setCollisionFlags(
                object.getCollisionFlags() | btCollisionObject::CF_NO_CONTACT_RESPONSE |
                (body.moving ? btCollisionObject::CF_KINEMATIC_OBJECT : btCollisionObject::CF_STATIC_OBJECT));
            // Bullet skips a pair when both of its bodies sleep, which would lose contacts that
            // should still be reported.
            object.setActivationState(DISABLE_DEACTIVATION);
            group = body.moving ? kMovingTriggerGroup : kStaticTriggerGroup;
            mask = body.moving ? kAllGroups : (kDynamicGroup | kKinematicGroup | kMovingTriggerGroup);
            break;
        case Kind::Kinematic:
            object.setCollisionFlags(object.getCollisionFlags() | btCollisionObject::CF_KINEMATIC_OBJECT);
            object.setActivationState(DISABLE_DEACTIVATION);
            group = kKinematicGroup;
            mask = kDynamicGroup | kStaticTriggerGroup | kMovingTriggerGroup;
            break;
        case Kind::Dynamic:
            object.setActivationState(DISABLE_DEACTIVATION);
            // Carries the last known velocity over, so that a rebuild in mid-flight, say after a
            // change of scale, doesn't stop the body.
            object.setLinearVelocity(ToBullet(w.rigidbody->_velocity));
            object.setAngularVelocity(ToBullet(w.rigidbody->_angularVelocity));
            group = kDynamicGroup;
            mask = kAllGroups;
            break;
    }
    // With group and mask at zero the body is still simulated but pairs with nothing. Bullet's ray
    // filter rejects it as well, so it can't be hit by Raycast.
    if (!body.detect || (body.compounded() && body.parts.empty())) {
        group = 0;
        mask = 0;
    }
    world.addRigidBody(&object, group, mask);
}

// --- Step ------------------------------------------------------------------------------------------

void PhysicsWorld::Impl::Prepare(float dt, const Vector3& gravity) {
    // Lone colliders have no Rigidbody to read from. For the others, this must run after Sync,
    // which may have replaced the body or teleported it.
    for (auto& [id, body] : bodies) {
        if (!body.compounded()) {
            continue;
        }
        btRigidBody& object = *body.object;
        Rigidbody& rb = *body.rigidbody;
        if (body.kind == Kind::Kinematic) {
            if (rb._moveTarget) {
                // Only the current pose changes: Bullet derives the velocity from the previous one.
                btTransform target = object.getWorldTransform();
                // Moving from x = 1 to x = 1.1 with dt = 0.02 gives 5 units per second. Step lets
                // only a positive dt through, so the division is defined.
                body.velocityBefore = (*rb._moveTarget - FromBullet(target.getOrigin())) / dt;
                target.setOrigin(ToBullet(*rb._moveTarget));
                object.setWorldTransform(target);
            } else {
                // A kinematic body moved through its transform was teleported by Sync and so
                // counts as standing still.
                body.velocityBefore = Vector3::Zero;
            }
            continue;
        }

        const float mass = std::max(rb.mass, kMinMass);
        // The inertia depends on the mass, so both are replaced together, and only when the mass
        // really changed.
        if (mass != body.appliedMass) {
            btVector3 inertia(0, 0, 0);
            if (body.compound) {
                body.compound->calculateLocalInertia(mass, inertia);
            }
            object.setMassProps(mass, inertia);
            object.updateInertiaTensor();
            body.appliedMass = mass;
        }
        object.setDamping(DragToDamping(rb.drag, dt), DragToDamping(rb.angularDrag, dt));
        // Set on each step, so a change of `useGravity` or of the world's gravity takes effect at
        // the next one.
        object.setGravity(rb.useGravity ? ToBullet(gravity) : btVector3(0, 0, 0));
        using C = RigidbodyConstraints;
        const btVector3 linear =
            Factor(rb.constraints, C::FreezePositionX, C::FreezePositionY, C::FreezePositionZ);
        const btVector3 angular =
            Factor(rb.constraints, C::FreezeRotationX, C::FreezeRotationY, C::FreezeRotationZ);
        object.setLinearFactor(linear);
        object.setAngularFactor(angular);
        // Without the flag Bullet's own velocity carries on; WriteBack clears the flag once the
        // step has used it.
        if (rb._velocitySet) {
            object.setLinearVelocity(ToBullet(rb._velocity));
        }
        if (rb._angularVelocitySet) {
            object.setAngularVelocity(ToBullet(rb._angularVelocity));
        }
        // Bullet integrates positions from the raw velocity: keep frozen axes still.
        object.setLinearVelocity(object.getLinearVelocity() * linear);
        object.setAngularVelocity(object.getAngularVelocity() * angular);
        // Unlike the kinematic case, both transforms are set: a dynamic body jumps to the target
        // and its velocity is left as it is.
        if (rb._moveTarget) {
            btTransform pose = object.getWorldTransform();
            pose.setOrigin(ToBullet(*rb._moveTarget));
            object.setWorldTransform(pose);
            object.setInterpolationWorldTransform(pose);
        }
        // Bullet clears its forces after the step and WriteBack clears the sum kept in the
        // Rigidbody, so a force acts for one step.
        object.applyCentralForce(ToBullet(rb._force));
        // Read last, so that it includes newly set velocities and frozen axes but not yet this
        // step's gravity and impulses.
        body.velocityBefore = FromBullet(object.getLinearVelocity());
    }
}

void PhysicsWorld::Impl::WriteBack() {
    std::vector<Body*> moving;
    for (auto& [id, body] : bodies) {
        if (body.compounded()) {
            moving.push_back(&body);
        }
    }
    // Parents first, so that a child's world pose is set against its parent's new pose.
    std::stable_sort(moving.begin(), moving.end(),
                     [](const Body* a, const Body* b) { return Depth(*a->frame) < Depth(*b->frame); });
    for (Body* body : moving) {
        const btTransform& pose = body->object->getWorldTransform();
        Transform& t = *body->frame;
        t.SetPosition(FromBullet(pose.getOrigin()));
        t.SetRotation(FromBullet(pose.getRotation()));
        // Read back from the transform instead of copied from Bullet: going through a parent's
        // pose can round the values, and Sync compares exactly. Storing Bullet's pose could make
        // an untouched body look moved at each step.
        body->syncedPosition = t.position();
        body->syncedRotation = t.rotation();
        Rigidbody& rb = *body->rigidbody;
        rb._velocity = FromBullet(body->object->getLinearVelocity());
        rb._angularVelocity = FromBullet(body->object->getAngularVelocity());
        // The requests made before the step have been used, so they are cleared here and the next
        // step starts without any.
        rb._velocitySet = false;
        rb._angularVelocitySet = false;
        rb._force = Vector3::Zero;
        rb._moveTarget.reset();
    }
}

// Merges Bullet's manifolds into one entry per collider pair and compares them with the pairs of
// the last step. The events are returned and not sent from here, so that handlers which remove
// colliders don't alter the maps while they are being walked.
std::vector<PhysicsWorld::Impl::Event> PhysicsWorld::Impl::CollectEvents() {
    struct Touch {
        Pair pair;
        std::vector<ContactPoint> points;
        Vector3 velocityA;
        Vector3 velocityB;
    };
    // One manifold between two compounds can hold points of several collider pairs, so points are
    // sorted by collider pair and not by manifold.
    std::map<PairKey, Touch> touching;
    for (int i = 0; i < dispatcher.getNumManifolds(); ++i) {
        const btPersistentManifold& manifold = *dispatcher.getManifoldByIndexInternal(i);
        const auto* body0 = static_cast<const Body*>(manifold.getBody0()->getUserPointer());
        const auto* body1 = static_cast<const Body*>(manifold.getBody1()->getUserPointer());
        // Bodies whose bounds overlap without any contact point add nothing, so they don't count
        // as touching.
        for (int j = 0; j < manifold.getNumContacts(); ++j) {
            const btManifoldPoint& point = manifold.getContactPoint(j);
            Collider* c0 = body0->ColliderAt(point.m_index0);
            Collider* c1 = body1->ColliderAt(point.m_index1);
            if (c0 == nullptr || c1 == nullptr || c0 == c1) {
                continue;
            }
            // Bullet may list the two bodies in either order, so the lower instance id goes first
            // to keep the key the same from step to step. Ids 9 and 4 give the key (4, 9), with
            // collider 4 as `a`.
            const bool swapped = c1->GetInstanceId() < c0->GetInstanceId();
            const PairKey key = swapped ? PairKey(c1->GetInstanceId(), c0->GetInstanceId())
                                        : PairKey(c0->GetInstanceId(), c1->GetInstanceId());
            auto [it, created] = touching.try_emplace(key);
            Touch& touch = it->second;
            if (created) {
                touch.pair.a = swapped ? c1 : c0;
                touch.pair.b = swapped ? c0 : c1;
                touch.pair.aLife = touch.pair.a->LifeToken();
                touch.pair.bLife = touch.pair.b->LifeToken();
                touch.pair.trigger = body0->kind == Kind::Trigger || body1->kind == Kind::Trigger;
                touch.velocityA = swapped ? body1->velocityBefore : body0->velocityBefore;
                touch.velocityB = swapped ? body0->velocityBefore : body1->velocityBefore;
            }
            ContactPoint contact;
            contact.point = FromBullet((point.getPositionWorldOnA() + point.getPositionWorldOnB()) * 0.5f);
            // Bullet's normal points from body 1 towards body 0.
            contact.normal = FromBullet(swapped ? -point.m_normalWorldOnB : point.m_normalWorldOnB);
            // Negative when the surfaces overlap. Points with a small gap, which Bullet also
            // keeps, aren't filtered out and count as touching.
            contact.separation = point.getDistance();
            touch.points.push_back(contact);
        }
    }

    std::vector<Event> events;
    for (const auto& [key, pair] : pairs) {
        // Trigger pairs that come apart are dropped without an event.
        if (!touching.contains(key) && !pair.trigger) {
            events.push_back({EventType::End, pair, {}, {}, {}});
        }
    }
    std::map<PairKey, Pair> next;
    for (auto& [key, touch] : touching) {
        const bool was = pairs.contains(key);
        if (touch.pair.trigger) {
            // A trigger pair that goes on touching is silent, but it stays in `next`; once it
            // leaves and returns, it reports again.
            if (!was) {
                events.push_back({EventType::Trigger, touch.pair, {}, {}, {}});
            }
        } else {
            // The points are moved out, but the pair is copied because it is still needed for
            // `next` below.
            events.push_back({was ? EventType::Stay : EventType::Begin, touch.pair, std::move(touch.points),
                              touch.velocityA, touch.velocityB});
        }
        next.emplace(key, touch.pair);
    }
    pairs = std::move(next);
    return events;
}

namespace {

// The collider's object, and its Rigidbody's object when that is another one.
template <class F>
void ForEachTarget(Collider& collider, F&& fn) {
    fn(collider.gameObject());
    if (Rigidbody* rb = collider.attachedRigidbody();
        rb != nullptr && &rb->gameObject() != &collider.gameObject()) {
        fn(rb->gameObject());
    }
}

}  // namespace

void PhysicsWorld::Impl::Dispatch(World& scene, const std::vector<Event>& events) {
    for (const Event& e : events) {
        // Handlers of earlier events may have destroyed a collider, so the tokens are checked for
        // each event and before the pointers are used.
        const bool aAlive = !e.pair.aLife.expired();
        const bool bAlive = !e.pair.bLife.expired();
        if (e.type == EventType::Trigger) {
            // Each side is told about the other's object, so the event is dropped when either one
            // is gone.
            if (aAlive && bAlive) {
                ForEachTarget(*e.pair.a,
                              [&](GameObject& t) { scene.SendTriggerEnter(t, e.pair.b->gameObject()); });
                ForEachTarget(*e.pair.b,
                              [&](GameObject& t) { scene.SendTriggerEnter(t, e.pair.a->gameObject()); });
            }
            continue;
        }
        // Sends one side its view of the contact. `other` is null when that collider is gone, so a
        // survivor still learns that the contact ended. The points are copied, so flipping them
        // leaves the event unchanged for the other side.
        auto send = [&](Collider& target, Collider* other, bool flip, const Vector3& relative) {
            Collision collision;
            collision.gameObject = other != nullptr ? &other->gameObject() : nullptr;
            collision.collider = other;
            collision.relativeVelocity = relative;
            collision.contacts = e.points;
            if (flip) {
                for (ContactPoint& c : collision.contacts) {
                    c.normal = -c.normal;
                }
            }
            ForEachTarget(target, [&](GameObject& t) {
                switch (e.type) {
                    case EventType::Begin:
                        scene.SendContactBegin(t, collision);
                        break;
                    case EventType::Stay:
                        scene.SendContactStay(t, collision);
                        break;
                    // Only End is left for this case, since triggers were dealt with above.
                    default:
                        scene.SendContactEnd(t, collision);
                        break;
                }
            });
        };
        if (aAlive) {
            // Each side gets its own velocity minus the other's: with 5 for a and 2 for b along x,
            // a receives 3 and b receives -3.
            send(*e.pair.a, bAlive ? e.pair.b : nullptr, false, e.velocityA - e.velocityB);
        }
        if (bAlive) {
            send(*e.pair.b, aAlive ? e.pair.a : nullptr, true, e.velocityB - e.velocityA);
        }
    }
}

// --- PhysicsWorld ----------------------------------------------------------------------------------

PhysicsWorld::PhysicsWorld() : _impl(std::make_unique<Impl>()) {
    _impl->world.setGravity(ToBullet(_gravity));
}

// Defined here because destroying the unique_ptr needs the complete Impl type.
PhysicsWorld::~PhysicsWorld() = default;

void PhysicsWorld::Step(World& world, float stepSeconds) {
    // Also turns away NaN; the later steps divide by this value.
    if (!(stepSeconds > 0.0f)) {
        return;
    }
    _impl->Sync(world);
    _impl->Prepare(stepSeconds, _gravity);
    // Zero substeps makes Bullet take one step of exactly this length instead of saving up time
    // for fixed ones.
    _impl->world.stepSimulation(stepSeconds, 0);
    _impl->WriteBack();
    // Comes last, so handlers see the new poses and may set velocities and forces for the next
    // step.
    Impl::Dispatch(world, _impl->CollectEvents());
}

// The count is as of the last Sync or removal, so objects added to the scene since then aren't in
// it.
std::size_t PhysicsWorld::BodyCount() const {
    return _impl->bodies.size();
}

void PhysicsWorld::RemoveCollider(Collider& collider) {
    const std::uint64_t id = collider.GetInstanceId();
    for (auto it = _impl->bodies.begin(); it != _impl->bodies.end(); ++it) {
        const auto& parts = it->second.parts;
        // A collider belongs to one body at most, so the search stops there. A compound is erased
        // whole even if it has other colliders; if the Rigidbody is still wanted, the next Sync
        // creates its body again from the remaining ones.
        if (std::any_of(parts.begin(), parts.end(), [&](const Part& p) { return p.collider == &collider; })) {
            _impl->RemoveFromWorld(it->second);
            _impl->bodies.erase(it);
            break;
        }
    }
    // All events are gathered before the first is sent, because a handler may remove further
    // colliders and change `pairs` during the loop.
    std::vector<Impl::Event> events;
    for (auto it = _impl->pairs.begin(); it != _impl->pairs.end();) {
        if (it->first.first == id || it->first.second == id) {
            if (!it->second.trigger) {
                events.push_back({Impl::EventType::End, it->second, {}, {}, {}});
            }
            it = _impl->pairs.erase(it);
        } else {
            ++it;
        }
    }
    Impl::Dispatch(collider.world(), events);
}

// --- Raycast ---------------------------------------------------------------------------------------

struct PhysicsWorld::Impl::ClosestHit : btCollisionWorld::RayResultCallback {
    unsigned layerMask = 0;
    bool hitTriggers = true;
    Collider* collider = nullptr;
    btVector3 normal{0, 0, 0};

    bool needsCollision(btBroadphaseProxy* proxy) const override {
        // Bullet gives a ray callback group 1 and a full mask by default. That is the bit of
        // kDynamicGroup, so a body can be hit only if its mask includes it. The masks in Build do,
        // apart from the zero one, and a new mask without that bit would hide its bodies from
        // rays.
        if (!RayResultCallback::needsCollision(proxy)) {
            return false;
        }
        const auto* object = static_cast<const btCollisionObject*>(proxy->m_clientObject);
        // Triggers are the bodies marked as having no contact response. Layers can't be checked at
        // this stage, as the colliders of one compound may be on different ones.
        return hitTriggers || (object->getCollisionFlags() & btCollisionObject::CF_NO_CONTACT_RESPONSE) == 0;
    }

    // Bullet calls this per candidate and searches on only up to the returned fraction. Returning
    // the old fraction ignores the hit, so a collider on a masked layer doesn't hide one behind
    // it.
    btScalar addSingleResult(btCollisionWorld::LocalRayResult& result, bool normalInWorldSpace) override {
        const auto* body = static_cast<const Body*>(result.m_collisionObject->getUserPointer());
        // For a compound, Bullet stores the child number in the triangle index; a lone convex
        // shape has no such record, hence -1.
        const int index = result.m_localShapeInfo != nullptr ? result.m_localShapeInfo->m_triangleIndex : -1;
        Collider* hit = body->ColliderAt(index);
        const int layer = hit != nullptr ? hit->gameObject().layer : -1;
        // The range check comes before the shift, which is undefined for 32 or more. With the
        // default mask, layer 2 meets a zero bit and is skipped.
        if (hit == nullptr || layer < 0 || layer >= 32 || (layerMask & (1u << layer)) == 0 ||
            result.m_hitFraction >= m_closestHitFraction) {
            return m_closestHitFraction;
        }
        m_closestHitFraction = result.m_hitFraction;
        m_collisionObject = result.m_collisionObject;
        collider = hit;
        normal = normalInWorldSpace
                     ? result.m_hitNormalLocal
                     : m_collisionObject->getWorldTransform().getBasis() * result.m_hitNormalLocal;
        return m_closestHitFraction;
    }
};

bool PhysicsWorld::Raycast(const Ray& ray, RaycastHit& hit, float maxDistance, unsigned layerMask) {
    if (ray.direction.SqrMagnitude() == 0.0f || !(maxDistance > 0.0f)) {
        return false;
    }
    // Brings in moves made since the last step. Sync needs the scene that owns this world, and
    // only the current one can be looked up here; otherwise the bodies are used as they last were.
    if (World* current = World::Current(); current != nullptr && current->Physics() == this) {
        _impl->Sync(*current);
    }
    // Moving a body leaves its broadphase bounds behind, and the ray test finds candidates by
    // those bounds.
    _impl->world.updateAabbs();
    if (_impl->bodies.empty()) {
        return false;
    }
    // An unbounded ray is cut just past the farthest body, keeping fractions precise.
    float reach = 0.0f;
    for (const auto& [id, body] : _impl->bodies) {
        btVector3 low;
        btVector3 high;
        body.object->getCollisionShape()->getAabb(body.object->getWorldTransform(), low, high);
        // The three bits of `corner` choose low or high per axis: 5 is binary 101, so high x, low
        // y and high z.
        for (int corner = 0; corner < 8; ++corner) {
            const Vector3 c((corner & 1) ? high.x() : low.x(), (corner & 2) ? high.y() : low.y(),
                            (corner & 4) ? high.z() : low.z());
            reach = std::max(reach, Vector3::Distance(c, ray.origin));
        }
    }
    // With the farthest corner 30 away, an infinite distance becomes 31, while a limit of 5 stays
    // 5.
    const float length = std::min(maxDistance, reach + 1.0f);
    const Vector3 direction = ray.direction.Normalized();
    const btVector3 from = ToBullet(ray.origin);
    const btVector3 to = ToBullet(ray.origin + direction * length);

    Impl::ClosestHit callback;
    callback.layerMask = layerMask;
    callback.hitTriggers = queriesHitTriggers;
    _impl->world.rayTest(from, to, callback);
    // On a miss `hit` is left as the caller passed it.
    if (callback.collider == nullptr) {
        return false;
    }
    // The fraction refers to the shortened ray: 0.25 of a length of 31 is a distance of 7.75.
    hit.distance = callback.m_closestHitFraction * length;
    hit.point = ray.origin + direction * hit.distance;
    hit.normal = FromBullet(callback.normal).Normalized();
    hit.collider = callback.collider;
    hit.gameObject = &callback.collider->gameObject();
    return true;
}

}  // namespace Engine
