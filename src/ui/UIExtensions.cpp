/*
 * Attaches pointer callbacks to objects through their EventTrigger, adding one if needed, and
 * plays a button click in timed steps. Both AddEvent overloads end in the same code, so callbacks
 * on one object share its trigger.
 */
#include "ui/UIExtensions.h"

#include "framework/tween/Tween.h"
#include "platform/core/GameObject.h"
#include "platform/ui/Button.h"
#include "platform/ui/EventSystem.h"
#include "platform/ui/EventTrigger.h"

namespace Tallowick {

using namespace Platform;

void UIExtensions::AddEvent(GameObject& target, EventTriggerType kind, PointerCall call) {
    auto* trigger = target.GetComponent<EventTrigger>();
    if (!trigger) trigger = target.AddComponent<EventTrigger>();
    trigger->Add(kind, [call = std::move(call)](PointerEventData& d) {
        if (call) call(d);
    });
}

void UIExtensions::AddEvent(Component& target, EventTriggerType kind, PointerCall call) {
    AddEvent(target.gameObject(), kind, std::move(call));
}

void UIExtensions::ClickButton(Button& button) {
    // The button may be destroyed before the next frame; the click is then skipped, but the
    // selection is still cleared.
    Handle<GameObject> object(&button.gameObject());
    EventSystem::SetSelectedGameObject(object.Get());
    Tween::NextFrame([object] {
        if (GameObject* o = object.Get()) EventSystem::SendClick(*o);
        Tween::DelayedCall(0.2f, [] { EventSystem::SetSelectedGameObject(nullptr); });
    });
}

}  // namespace Tallowick
