// Rigid body state, kept in the Box2D body once it exists and in fields until then.
#include "platform/physics/Rigidbody2D.h"

#include "platform/core/GameObject.h"
#include "platform/physics/PhysicsInternal.h"
#include "platform/physics/PhysicsWorld.h"
#include "platform/util/Log.h"

namespace Platform {

using namespace PhysicsInternal;

namespace {

// Keeps three things in agreement: the component's fields, the Box2D body and the object's
// transform. Setters store to fields and, once Awake has created the body, pass the value on;
// Awake builds the body from those same fields. Around a step, PullTransform carries game-made
// moves into the body, ApplyGatheredForces hands over the collected force and torque, and
// PushTransform writes the result back. synced_ and the pushed_ fields record the last agreed
// pose, which is how a move by the game is told from a move by the simulation.
b2BodyType ToB2(RigidbodyType2D t) {
    switch (t) {
        case RigidbodyType2D::Kinematic:
            return b2_kinematicBody;
        case RigidbodyType2D::Static:
            return b2_staticBody;
        default:
            return b2_dynamicBody;
    }
}

constexpr float MIN_MASS = 0.0001f;

}  // namespace

// body_ is still set only if OnDestroy has not released it. With no current world there is nothing
// to release it from, so the pointer is left alone.
Rigidbody2D::~Rigidbody2D() {
    if (body_ && PhysicsWorld::Current()) OnDestroy();
}

void Rigidbody2D::Awake() {
    if (!RequireWorld("Rigidbody2D")) return;
    PhysicsWorld& w = *PhysicsWorld::Current();
    // Recorded before the body is made from it, so the first PullTransform sees no change unless
    // the game moves the object in between.
    synced_ = ReadPose(transform());
    b2BodyDef def;
    def.type = ToB2(type_);
    def.position = PhysicsInternal::ToB2(synced_.position);
    def.angle = synced_.Angle();
    def.linearVelocity = PhysicsInternal::ToB2(pendingVelocity_);
    def.angularVelocity = pendingAngularVelocity_ * DEG2RAD;
    def.linearDamping = drag_;
    def.angularDamping = angularDrag_;
    def.gravityScale = gravityScale_;
    def.fixedRotation = freezeRotation_;
    def.enabled = false;  // OnEnable switches it on
    def.userData.pointer = reinterpret_cast<uintptr_t>(this);
    body_ = w.world_->CreateBody(&def);
    w.Register(*this);
    ApplyMass();
}

void Rigidbody2D::OnEnable() {
    UpdateEnabled();
}
void Rigidbody2D::OnDisable() {
    UpdateEnabled();
}

// Colliders are detached while the b2Body still exists, because destroying a body frees its
// fixtures too. body_ is cleared before DestroyBody, so code reached from that call finds no body
// here, and a second OnDestroy returns at once.
void Rigidbody2D::OnDestroy() {
    PhysicsWorld* w = PhysicsWorld::Current();
    if (!w || !body_) return;
    w->DetachColliders(*this);
    w->Unregister(*this);
    b2Body* body = body_;
    body_ = nullptr;
    w->world_->DestroyBody(body);  // its pins go with it
}

// Drops the pointer without destroying the body. Afterwards the setters write only to fields and
// the getters fall back to fields or the transform.
void Rigidbody2D::ForgetWorld() {
    body_ = nullptr;
    worldIndex_ = -1;
}

bool Rigidbody2D::isInWorld() const {
    return body_ && body_->IsEnabled();
}

void Rigidbody2D::UpdateEnabled() {
    if (!body_) return;
    const bool on = simulated_ && isActiveAndEnabled();
    // Simulated, enabled and active states all meet here, so calls that leave the combined result
    // unchanged cost nothing and do not mark the world dirty.
    if (on == body_->IsEnabled()) return;
    // Moves made while out of the world (pooling) take effect before it comes back.
    if (on) PullTransform();
    body_->SetEnabled(on);
    if (PhysicsWorld* w = PhysicsWorld::Current()) w->dirty_ = true;  // waiting hinges may pin it now
}

void Rigidbody2D::SetBodyType(RigidbodyType2D type) {
    if (type_ == type) return;
    type_ = type;
    if (!body_) return;
    body_->SetType(ToB2(type));
    // Box2D recomputes mass from the fixtures when the type changes, which would lose a fixed
    // mass; ApplyMass puts it back.
    ApplyMass();
}

void Rigidbody2D::SetKinematic(bool kinematic) {
    SetBodyType(kinematic ? RigidbodyType2D::Kinematic : RigidbodyType2D::Dynamic);
}

void Rigidbody2D::SetSimulated(bool simulated) {
    simulated_ = simulated;
    UpdateEnabled();
}

Vector2 Rigidbody2D::velocity() const {
    return body_ ? FromB2(body_->GetLinearVelocity()) : pendingVelocity_;
}

// The pending copy is what Awake gives the new body; once the body exists, velocity() reads the
// body instead, since the simulation changes it.
void Rigidbody2D::SetVelocity(Vector2 v) {
    pendingVelocity_ = v;
    if (body_) body_->SetLinearVelocity(PhysicsInternal::ToB2(v));
}

float Rigidbody2D::angularVelocity() const {
    return body_ ? body_->GetAngularVelocity() * RAD2DEG : pendingAngularVelocity_;
}

void Rigidbody2D::SetAngularVelocity(float degreesPerSecond) {
    pendingAngularVelocity_ = degreesPerSecond;
    if (body_) body_->SetAngularVelocity(degreesPerSecond * DEG2RAD);
}

float Rigidbody2D::mass() const {
    return body_ && useAutoMass_ ? body_->GetMass() : mass_;
}

void Rigidbody2D::SetMass(float mass) {
    // Written as a negated comparison so that NaN is refused along with zero, negative and tiny
    // values.
    if (!(mass >= MIN_MASS)) {
        Log::Error("[Physics]: Rigidbody2D on '{}': mass {} is too small; it stays {}.", gameObject().name(),
                   mass, mass_);
        return;
    }
    mass_ = mass;
    ApplyMass();
}

void Rigidbody2D::SetUseAutoMass(bool on) {
    useAutoMass_ = on;
    ApplyMass();
}

void Rigidbody2D::SetGravityScale(float scale) {
    gravityScale_ = scale;
    if (body_) {
        body_->SetGravityScale(scale);
        // Box2D does not integrate a sleeping body, so without waking it a resting body would
        // ignore the new scale.
        body_->SetAwake(true);
    }
}

void Rigidbody2D::SetDrag(float drag) {
    drag_ = drag < 0 ? 0 : drag;
    if (body_) body_->SetLinearDamping(drag_);
}

void Rigidbody2D::SetAngularDrag(float drag) {
    angularDrag_ = drag < 0 ? 0 : drag;
    if (body_) body_->SetAngularDamping(angularDrag_);
}

void Rigidbody2D::SetFreezeRotation(bool freeze) {
    freezeRotation_ = freeze;
    if (!body_) return;
    body_->SetFixedRotation(freeze);
    // SetFixedRotation also resets the mass data from the fixtures, so the fixed mass has to be
    // applied again.
    ApplyMass();
}

// Starts from the fixtures' own mass each time, so repeated calls do not compound the scaling.
// Bodies that are not dynamic, or that use auto mass, keep what Box2D computed.
void Rigidbody2D::ApplyMass() {
    if (!body_) return;
    body_->ResetMassData();
    if (type_ != RigidbodyType2D::Dynamic || useAutoMass_) return;
    // Keep the shapes' spread of mass about the centre, scaled to the mass asked for.
    b2MassData md;
    body_->GetMassData(&md);
    const float atOrigin = b2Dot(md.center, md.center);
    if (md.mass > 0) {
        // Box2D gives inertia about the body origin, so the centre's share is removed before
        // scaling and added back with the new mass. With mass 2, centre (1, 0) and I 5, the
        // centred part is 3; for mass_ 4 the result is 3 * 2 + 4 * 1 = 10. A body without shape
        // mass skips this, which avoids dividing by zero.
        const float centred = md.I - md.mass * atOrigin;
        md.I = centred * (mass_ / md.mass) + mass_ * atOrigin;
    }
    md.mass = mass_;
    if (freezeRotation_) md.I = 0;
    body_->SetMassData(&md);
}

Vector2 Rigidbody2D::position() const {
    if (body_) return FromB2(body_->GetPosition());
    Vector3 p = transform().position();
    return {p.x, p.y};
}

// Box2D does not wrap its angle: a body that has spun one and a half turns from zero reads 540.
float Rigidbody2D::rotation() const {
    return body_ ? body_->GetAngle() * RAD2DEG : ZAngle(transform().rotation()) * RAD2DEG;
}

void Rigidbody2D::SetPosition(Vector2 p) {
    Vector3 at = transform().position();
    transform().SetPosition({p.x, p.y, at.z});
    PullTransform();
}

static void SetZRotation(Transform& t, float degrees) {
    Quaternion q = t.rotation();
    // A pure z rotation is rebuilt directly; a tilted object goes through Euler angles so that its
    // x and y tilt survive.
    if (q.x == 0 && q.y == 0) {
        t.SetRotation(Quaternion::AngleAxis(degrees, {0, 0, 1}));
    } else {
        Vector3 e = q.EulerAngles();
        t.SetRotation(Quaternion::Euler(e.x, e.y, degrees));
    }
}

void Rigidbody2D::SetRotation(float degrees) {
    SetZRotation(transform(), degrees);
    PullTransform();
}

// Force mode gathers even without a body, until the next step or a reset. An impulse acts at once
// and is dropped if there is no dynamic body to take it.
void Rigidbody2D::AddForce(Vector2 force, ForceMode2D mode) {
    if (mode == ForceMode2D::Force) {
        force_ += force;
    } else if (body_ && type_ == RigidbodyType2D::Dynamic) {
        body_->ApplyLinearImpulseToCenter(PhysicsInternal::ToB2(force), true);
    }
}

void Rigidbody2D::AddTorque(float torque, ForceMode2D mode) {
    if (mode == ForceMode2D::Force) {
        torque_ += torque;
    } else if (body_ && type_ == RigidbodyType2D::Dynamic) {
        body_->ApplyAngularImpulse(torque, true);
    }
}

void Rigidbody2D::ResetForces() {
    force_ = {};
    torque_ = 0;
}

void Rigidbody2D::ResetMotion() {
    ResetForces();
    SetVelocity({});
    SetAngularVelocity(0);
}

bool Rigidbody2D::IsAwake() const {
    return body_ && body_->IsAwake();
}

void Rigidbody2D::WakeUp() {
    if (body_) body_->SetAwake(true);
}

void Rigidbody2D::PullTransform() {
    if (!body_) return;
    const Pose2D now = ReadPose(transform());
    if (now == synced_) return;
    synced_ = now;
    body_->SetTransform(PhysicsInternal::ToB2(now.position), now.Angle());
    body_->SetAwake(true);
    // Makes the next PushTransform write whatever the pose. If the last write was (0, 0), the game
    // moves the object to (5, 0) and the step brings the body back to (0, 0), the old record would
    // match and leave the transform at 5.
    pushed_ = false;
}

void Rigidbody2D::PushTransform() {
    if (!body_ || type_ == RigidbodyType2D::Static || !body_->IsEnabled()) return;
    const b2Vec2 p = body_->GetPosition();
    const float angle = body_->GetAngle();
    // A body that has not moved since its last write (asleep, or held still) leaves its transform alone:
    // a resting board then changes no transform. One that has just fallen asleep may still have moved.
    if (pushed_ && p.x == pushedPosition_.x && p.y == pushedPosition_.y && angle == pushedAngle_) return;
    Transform& t = transform();
    Vector3 at = t.position();
    t.SetPosition({p.x, p.y, at.z});
    SetZRotation(t, angle * RAD2DEG);
    // Read back from the transform instead of copied from the body, so rounding in the quaternion
    // conversion is not taken for a game move by the next PullTransform.
    synced_ = ReadPose(t);
    pushed_ = true;
    pushedPosition_ = {p.x, p.y};
    pushedAngle_ = angle;
}

void Rigidbody2D::ApplyGatheredForces() {
    if (body_ && body_->IsEnabled() && type_ == RigidbodyType2D::Dynamic) {
        // Zero force is skipped because the call wakes the body, and a resting one would then
        // never sleep.
        if (force_.x != 0 || force_.y != 0) body_->ApplyForceToCenter(PhysicsInternal::ToB2(force_), true);
        if (torque_ != 0) body_->ApplyTorque(torque_, true);
    }
    // Cleared even when nothing was applied, so forces added to a disabled or kinematic body do
    // not pile up and hit it later.
    ResetForces();
}

}  // namespace Platform
