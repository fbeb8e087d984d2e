/*
 * A hole's place is read live from its transform, never cached.
 */
#include "board/HoleBehavior.h"

#include "platform/core/GameObject.h"

namespace Tallowick {

Platform::Vector3 HoleBehavior::Position() const {
    return transform().position();
}

}  // namespace Tallowick
