/*
 * Looks up the board's box collider on Awake and takes the piece off the board by deactivating its
 * object.
 */
#include "board/BaseBehavior.h"

#include "platform/core/GameObject.h"
#include "platform/physics/BoxCollider2D.h"

namespace Tallowick {

void BaseBehavior::Awake() {
    boxCollider_ = gameObject().GetComponent<Platform::BoxCollider2D>();
}

Platform::Vector3 BaseBehavior::Position() const {
    return transform().position();
}

void BaseBehavior::Discard() {
    gameObject().SetActive(false);
}

}  // namespace Tallowick
