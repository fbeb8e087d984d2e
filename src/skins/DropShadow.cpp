/*
 * Places the shadow from the caster's world position plus a fixed world offset, so turning the
 * caster does not swing it around.
 */
#include "skins/DropShadow.h"

#include "platform/core/GameObject.h"
#include "platform/render/SpriteRenderer.h"

namespace Tallowick {

void DropShadow::Follow() {
    if (!caster_) return;
    const Platform::Transform& from = caster_->transform();
    transform().SetPosition(from.position() + offset_);
    if (auto* own = gameObject().GetComponent<Platform::SpriteRenderer>())
        own->SetSortingOrder(caster_->sortingOrder() - 1);
}

}  // namespace Tallowick
