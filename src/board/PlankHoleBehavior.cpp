/*
 * Keeps a plank hole's joint, its occupied flag and its plank's ignored collisions in step. Init
 * ties the hole to a plank and leaves it free, ActivateJoint pins it, and DisableJoint frees it
 * again.
 */
#include "board/PlankHoleBehavior.h"

#include "board/PlankBehavior.h"
#include "board/ScrewJointBehavior.h"
#include "platform/core/GameObject.h"
#include "platform/physics/CircleCollider2D.h"
#include "platform/render/SpriteRenderer.h"

namespace Tallowick {

void PlankHoleBehavior::Fetch() {
    if (!jointBehavior_) jointBehavior_ = gameObject().GetComponent<ScrewJointBehavior>();
    if (!outlineSprite_) outlineSprite_ = gameObject().GetComponent<Platform::SpriteRenderer>();
    if (!collider_) collider_ = gameObject().GetComponent<Platform::CircleCollider2D>();
}

void PlankHoleBehavior::Awake() {
    Fetch();
    if (jointBehavior_) {
        jointBehavior_->Init();
        jointBehavior_->DisableSimulation();
    }
}

PlankBehavior* PlankHoleBehavior::Plank() const {
    PlankBehavior* p = plank_.Get();
    // A plank back in its pool is no plank of ours any more.
    return p && p->gameObject().activeSelf() ? p : nullptr;
}

void PlankHoleBehavior::Init(PlankBehavior* plank) {
    Fetch();
    plank_ = plank;
    if (outlineSprite_ && plank) {
        outlineSprite_->SetColor(plank->Color());
        outlineSprite_->SetSortingOrder(plank->SortingOrder() + 1);
    }
    if (jointBehavior_) jointBehavior_->SetConnectedBody(plank ? plank->Rigidbody() : nullptr);
    DisableJoint(nullptr, false);
}

void PlankHoleBehavior::ActivateJoint(Platform::Collider2D* collider, Platform::Vector3 screwPos) {
    if (PlankBehavior* plank = Plank()) {
        // Ignored before the turn, because the hole's plank is about to lie over that collider.
        if (collider) plank->IgnoreCollider(*collider);
        screwPos.z = Position().z;
        plank->OnHoleAboutToBeSnapped(this, screwPos);
    }
    // The joint comes on after the turn, so it holds the hole where it has been lined up.
    if (jointBehavior_) jointBehavior_->EnableSimulation();
    isActive_ = true;
}

// Pass the collider that ActivateJoint was given, or the plank goes on ignoring it.
void PlankHoleBehavior::DisableJoint(Platform::Collider2D* collider, bool tellPlank) {
    if (jointBehavior_) jointBehavior_->DisableSimulation();
    PlankBehavior* plank = Plank();
    if (plank && collider) plank->StopIgnoringCollider(*collider);
    // Cleared before the plank is told, as OnHoleUnscrewed counts occupied holes: going from two
    // screws to one must count as 1 to start the swing.
    isActive_ = false;
    if (plank && tellPlank) plank->OnHoleUnscrewed();
}

void PlankHoleBehavior::Discard() {
    DisableJoint(nullptr, false);
    // Detached, so the hole no longer moves or switches with its old plank.
    transform().SetParent(nullptr);
    gameObject().SetActive(false);
}

}  // namespace Tallowick
