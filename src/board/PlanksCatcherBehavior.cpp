/*
 * Makes the trigger strip that spots planks falling free and disables them. Entering and leaving
 * the strip both end in Catch, which goes from the touching collider to its body and from there to
 * the plank. Create also records the new catcher in a shared handle, from which Latest reads.
 */
#include "board/PlanksCatcherBehavior.h"

#include "board/BoardLayers.h"
#include "board/PlankBehavior.h"
#include "platform/core/GameObject.h"
#include "platform/physics/BoxCollider2D.h"
#include "platform/physics/Collider2D.h"
#include "platform/physics/Rigidbody2D.h"

namespace Tallowick {

namespace {
// One handle for the whole program; each Create overwrites it, so an earlier catcher still works
// as a trigger but is no longer the one Latest returns.
Platform::Handle<PlanksCatcherBehavior>& LatestCatcher() {
    static Platform::Handle<PlanksCatcherBehavior> latest;
    return latest;
}
}  // namespace

PlanksCatcherBehavior* PlanksCatcherBehavior::Latest() {
    return LatestCatcher().Get();
}

Platform::Vector2 PlanksCatcherBehavior::RegionMin() const {
    const auto* box = gameObject().GetComponent<Platform::BoxCollider2D>();
    const Platform::Vector3 p = transform().position();
    // Without a box the half size is zero, so both corners fall on the object's own position.
    const Platform::Vector2 half = box ? box->size() * 0.5f : Platform::Vector2{};
    return {p.x - half.x, p.y - half.y};
}

Platform::Vector2 PlanksCatcherBehavior::RegionMax() const {
    const auto* box = gameObject().GetComponent<Platform::BoxCollider2D>();
    const Platform::Vector3 p = transform().position();
    const Platform::Vector2 half = box ? box->size() * 0.5f : Platform::Vector2{};
    return {p.x + half.x, p.y + half.y};
}

PlanksCatcherBehavior* PlanksCatcherBehavior::Create(float y) {
    auto* catcher = Platform::GameObject::Create("Planks Catcher");
    catcher->SetLayer(BoardLayers::CATCHER);
    catcher->transform().SetPosition({0, y, 0});
    auto* box = catcher->AddComponent<Platform::BoxCollider2D>();
    // Centred on x = 0, the strip covers x from -30 to 30 and y - 2 to y + 2.
    box->SetSize({60, 4});
    box->SetTrigger(true);
    auto* made = catcher->AddComponent<PlanksCatcherBehavior>();
    LatestCatcher() = made;
    return made;
}

void PlanksCatcherBehavior::Catch(Platform::Collider2D& other) {
    // The plank component is looked up on the body's object, so a collider on a child object still
    // leads to its plank.
    Platform::Rigidbody2D* rb = other.attachedRigidbody();
    if (!rb) return;
    PlankBehavior* plank = rb->gameObject().GetComponent<PlankBehavior>();
    // Every collider of a plank crosses the region; only the first report of a free plank counts.
    if (plank && plank->IsFlying() && !plank->IsBeingDisabled()) plank->Disable();
}

}  // namespace Tallowick
