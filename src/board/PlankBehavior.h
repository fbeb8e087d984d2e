// A plank: a rigid body lying on the board in a layer, carrying its own holes. Held still by two or more
// pins, swinging on one, falling with none.
#pragma once

#include <span>
#include <vector>

#include "board/IClickableObject.h"
#include "framework/tween/TweenCase.h"
#include "leveldata/PlankLevelData.h"
#include "platform/core/Component.h"
#include "platform/core/Math.h"

namespace Platform {
class SpriteRenderer;
class Rigidbody2D;
class Collider2D;
class PolygonCollider2D;
}  // namespace Platform

namespace Tallowick {

class PlankHoleBehavior;
class IPieceFactory;

class PlankBehavior : public Platform::Component, public IClickableObject {
public:
    enum class ColliderType { Primitive = 0, Polygon = 1 };

    static constexpr float LAYER_DEPTH = -0.01f;
    static constexpr float REMOVAL_DELAY = 0.3f;
    static constexpr float SWING_TORQUE = 100.0f;
    // The alignment turn: start step and when it stops (degrees), and a bound on its steps.
    static constexpr float ALIGN_FIRST_STEP = 0.5f;
    static constexpr float ALIGN_LAST_STEP = 0.02f;
    static constexpr int ALIGN_MAX_STEPS = 2000;

    static float DepthOfLayer(int layer) { return static_cast<float>(layer + 1) * LAYER_DEPTH; }

    // The alignment turn's search, shared with the board simulation: `turn(degrees)` turns the plank about
    // its pivot and gives the hole's distance from where it must go. Halving on every overshoot ends after
    // a handful of reversals; the bound only guards against a distance that never grows (a hole that sits
    // on the pivot itself). The steps taken.
    template <class Turn>
    static int AlignmentSearch(float distance, Turn&& turn) {
        float step = ALIGN_FIRST_STEP;
        int steps = 0;
        for (int i = 0; i < ALIGN_MAX_STEPS; ++i) {
            const float next = turn(step);
            ++steps;
            if (next > distance) step *= -0.5f;
            distance = next;
            if (step <= ALIGN_LAST_STEP && step >= -ALIGN_LAST_STEP) break;
        }
        return steps;
    }

    void Init(const PlankLevelData& data, Platform::Color color, int id);
    // Takes the factory's current look (picture and tint) while keeping position, motion and fade.
    void Restyle(IPieceFactory& pieces);
    void SetHoles(std::span<const Platform::Vector3> holePositions, IPieceFactory& pieces);
    // Where a hole at this offset from the centre is cut in the plank's picture (its unscaled frame).
    static Platform::Vector2 ArtHole(Platform::Vector3 offset, Platform::Vector3 scale) {
        return {offset.x / scale.x, offset.y / scale.y};
    }

    void EnableColliders();
    void DisableColliders();
    void StartSimulation();
    void StopSimulation();
    void IgnorePlank(PlankBehavior& other);
    void CollideWithPlank(PlankBehavior& other);
    void IgnoreCollider(Platform::Collider2D& collider);
    void StopIgnoringCollider(Platform::Collider2D& collider);

    // Turns the plank about its one pinned hole until `hole` lies on `desiredHolePosition`.
    void OnHoleAboutToBeSnapped(PlankHoleBehavior* hole, Platform::Vector3 desiredHolePosition);
    void OnHoleUnscrewed();
    // Removed by a power-up: counted, then back to the pool at once.
    void DestroyPlank();
    // Removed after a fall: counted now, back to the pool a moment later.
    void Disable();
    void Discard(bool withParticle);

    bool IsFlying() const;
    int OccupiedHoles() const;
    bool DoesPointOverlapsCollider(Platform::Vector2 point) const;
    void OnObjectClicked(Platform::Vector3 /*clickPosition*/) override {}
    Platform::Vector3 Position() const override;

    Platform::SpriteRenderer* SpriteRenderer() const { return spriteRenderer_; }
    int SortingOrder() const;
    Platform::Color Color() const;
    Platform::Rigidbody2D* Rigidbody() const { return rb_; }
    const std::vector<PlankHoleBehavior*>& Holes() const { return holes_; }
    const PlankLevelData& Data() const { return data_; }
    int Layer() const { return data_.plankLayer; }
    bool IsColliderTypePolygon() const { return colliderType_ == ColliderType::Polygon; }
    bool IsBeingDisabled() const { return isBeingDisabled_; }
    const std::vector<Platform::Collider2D*>& Colliders() const { return colliders_; }
    // How many alignment steps the last snap took (tests and tuning).
    int LastAlignmentSteps() const { return lastAlignmentSteps_; }

protected:
    void Awake() override;

private:
    void Fetch();
    void ForgetIgnoredCollisions();
    void RotateAbout(Platform::Vector2 pivot, float degrees);

    Platform::SpriteRenderer* spriteRenderer_ = nullptr;
    ColliderType colliderType_ = ColliderType::Primitive;
    std::vector<Platform::Collider2D*> colliders_;
    Platform::PolygonCollider2D* polygonCollider_ = nullptr;
    Platform::Rigidbody2D* rb_ = nullptr;
    std::vector<PlankHoleBehavior*> holes_;
    std::vector<Platform::Vector2> holeScratch_;
    PlankLevelData data_;
    bool hasData_ = false;
    bool isBeingDisabled_ = false;
    TweenCaseRef disableCase_;
    int lastAlignmentSteps_ = 0;
    bool fetched_ = false;
};

}  // namespace Tallowick
