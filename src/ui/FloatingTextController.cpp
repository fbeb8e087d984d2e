/*
 * Spawns pooled floating texts by name or by the hash of a name. Init publishes the controller and
 * links each usable case to its hash; the static calls then go through that instance and do
 * nothing when there is none. A spawn takes a copy from the case's pool, places and activates it,
 * and hands it the text and colour. Unload returns the copies to their pools.
 */
#include "ui/FloatingTextController.h"

#include "framework/utils/NameHash.h"
#include "platform/core/GameObject.h"
#include "platform/util/Log.h"
#include "ui/FloatingTextBaseBehavior.h"

namespace Tallowick {

using namespace Platform;

namespace {
// The controller behind the static calls, set in Init and released in OnDestroy.
Handle<FloatingTextController> floatingTextController;
}

FloatingTextController* FloatingTextController::Instance() {
    return floatingTextController.Get();
}

void FloatingTextController::Init() {
    floatingTextController = this;
    // A repeated Init starts from an empty map, so links to earlier cases do not linger.
    floatingTextLink_.clear();
    for (FloatingTextCase& c : floatingTextCases) {
        if (c.Name().empty()) {
            Log::Error(
                "[Floating Text]: Floating Text initialization failed. A unique name (ID) must be provided. "
                "Please "
                "ensure the 'name' field is not empty before proceeding.");
            // A rejected case is skipped and gets no link, while the remaining ones are still set
            // up.
            continue;
        }
        if (!c.FloatingTextBehavior().IsValid()) {
            Log::Error(
                "Floating Text ({}) initialization failed. No Floating Text Behavior linked. Please assign a "
                "valid "
                "Floating Text Behavior before proceeding.",
                c.Name());
            continue;
        }
        c.Init();
        // The map points into floatingTextCases, so adding or removing cases after Init can leave
        // these pointers dangling. Two names with the same hash share one entry, and the later
        // case wins.
        floatingTextLink_[NameHash(c.Name())] = &c;
    }
}

FloatingTextBaseBehavior* FloatingTextController::SpawnFloatingText(const std::string& name,
                                                                    const std::string& text, Vector3 position,
                                                                    Quaternion rotation, Color color) {
    return SpawnFloatingText(NameHash(name), text, position, rotation, color);
}

FloatingTextBaseBehavior* FloatingTextController::SpawnFloatingText(int32_t hash, const std::string& text,
                                                                    Vector3 position, Quaternion rotation,
                                                                    Color color) {
    FloatingTextController* self = floatingTextController.Get();
    if (!self) return nullptr;
    auto it = self->floatingTextLink_.find(hash);
    // An unknown hash gives null without a log message, so callers must check the result.
    if (it == self->floatingTextLink_.end() || !it->second->FloatingTextPool()) return nullptr;
    GameObject* o = it->second->FloatingTextPool()->GetPooledObject();
    if (!o) return nullptr;
    // Placed before Activate, because FloatingTextBehavior takes the start of its move from the
    // current position.
    o->transform().SetPositionAndRotation(position, rotation);
    o->SetActive(true);
    auto* behavior = o->GetComponent<FloatingTextBaseBehavior>();
    // An object without the behaviour is still placed and shown, but the caller gets null.
    if (behavior) behavior->Activate(text, color);
    return behavior;
}

void FloatingTextController::Unload() {
    FloatingTextController* self = floatingTextController.Get();
    if (!self) return;
    for (FloatingTextCase& c : self->floatingTextCases)
        if (Pool* p = c.FloatingTextPool()) p->ReturnToPoolEverything(true);
}

void FloatingTextController::OnDestroy() {
    // Compares first, so an older controller being destroyed does not release one that has since
    // taken its place.
    if (floatingTextController.Get() == this) floatingTextController.Reset();
}

}  // namespace Tallowick
