// A screw: stands in a base hole and pins the planks whose holes lie over it; lifts out when selected
// and flies to the hole the player picks.
#pragma once

#include <span>
#include <vector>

#include "board/IClickableObject.h"
#include "framework/tween/TweenCase.h"
#include "framework/utils/Callbacks.h"
#include "platform/core/Component.h"
#include "platform/core/Math.h"
#include "platform/core/Object.h"

namespace Platform {
class Animator;
class Collider2D;
class SpriteRenderer;
class Transform;
}  // namespace Platform

namespace Tallowick {

class HoleBehavior;
class BaseHoleBehavior;
class PlankBehavior;

class ScrewBehavior : public Platform::Component, public IClickableObject {
public:
    static constexpr float HIGHLIGHT_BREATHING_SPEED = 1.2f;
    static constexpr Platform::Vector3 DEFAULT_HIGHLIGHT_SIZE{1, 1, 1};

    static const int UNSCREW_TRIGGER;
    static const int SCREW_IN_TRIGGER;
    static const int UNSCREW_PU_TRIGGER;
    static const int UNSCREW_SPEED_MULTIPLIER_FLOAT;
    static const int SCREW_IN_SPEED_MULTIPLIER_FLOAT;
    static const int UNSCREW_PU_SPEED_MULTIPLIER_FLOAT;

    static ScrewBehavior* SelectedScrew();
    // Forgets the selection without animating anything (tests, teardown).
    static void ClearSelection();

    // The screw already stands where it goes; it occupies its base hole and pins the planks over it.
    void Init(std::span<BaseHoleBehavior* const> baseHoles, std::span<PlankBehavior* const> planks);
    void EnableCollider();
    void Select();
    void Deselect();
    void OnObjectClicked(Platform::Vector3 clickPosition) override;
    void Unscrew();
    // The move: newHoles front to back, the target base hole last.
    void ChangeHoles(std::span<HoleBehavior* const> newHoles);
    void UnscrewAndDiscard();
    void OnUnscrewPUAnimEnded();
    void Discard();
    void Highlight();
    void Unhighlight();

    Platform::Vector3 Position() const override;
    bool IsFlying() const;
    bool IsHighlighted() const { return isHighlighted_; }
    float HighlightBreathingState() const { return highlightBreathingState_; }
    Platform::Collider2D* Collider() const { return screwCollider_; }
    Platform::Transform* Visuals() const { return visuals_; }
    Platform::Animator* Animator() const { return animator_; }
    Platform::SpriteRenderer* Shadow() const { return shadowSpriteRenderer_; }
    Platform::Vector3 VisualsRestPosition() const { return cachedVisualsLocalPos_; }
    // Holes the screw occupies (entries of holes gone since are null).
    std::vector<HoleBehavior*> ConnectedHoles() const;

    SimpleCallback& Unscrewed() { return unscrewed_; }
    SimpleCallback& Selected() { return selected_; }
    SimpleCallback& Deselected() { return deselected_; }

protected:
    void Awake() override;
    void Update(float dt) override;

private:
    void Fetch();

    Platform::Collider2D* screwCollider_ = nullptr;
    Platform::SpriteRenderer* shadowSpriteRenderer_ = nullptr;
    Platform::Transform* visuals_ = nullptr;
    Platform::Animator* animator_ = nullptr;
    std::vector<Platform::Handle<HoleBehavior>> connectedHoles_;
    bool isHighlighted_ = false;
    TweenCaseRef moveTweenCase_;
    float highlightBreathingState_ = 0;
    Platform::Vector3 cachedVisualsLocalPos_;
    SimpleCallback unscrewed_, selected_, deselected_;
    bool fetched_ = false;
};

}  // namespace Tallowick
