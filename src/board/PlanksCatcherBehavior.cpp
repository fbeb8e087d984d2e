#include "board/PlanksCatcherBehavior.h"

#include "board/BoardLayers.h"
#include "board/PlankBehavior.h"
#include "platform/core/GameObject.h"
#include "platform/physics/BoxCollider2D.h"
#include "platform/physics/Collider2D.h"
#include "platform/physics/Rigidbody2D.h"

namespace Tallowick {

PlanksCatcherBehavior* PlanksCatcherBehavior::Create(float y) {
    auto* catcher = Platform::GameObject::Create("Planks Catcher");
    catcher->SetLayer(BoardLayers::CATCHER);
    catcher->transform().SetPosition({0, y, 0});
    auto* box = catcher->AddComponent<Platform::BoxCollider2D>();
    box->SetSize({60, 4});
    box->SetTrigger(true);
    return catcher->AddComponent<PlanksCatcherBehavior>();
}

void PlanksCatcherBehavior::Catch(Platform::Collider2D& other) {
    Platform::Rigidbody2D* rb = other.attachedRigidbody();
    if (!rb) return;
    PlankBehavior* plank = rb->gameObject().GetComponent<PlankBehavior>();
    // Every collider of a plank crosses the region; only the first report of a free plank counts.
    if (plank && plank->IsFlying() && !plank->IsBeingDisabled()) plank->Disable();
}

}  // namespace Tallowick
