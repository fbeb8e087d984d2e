// Pointer event hooks on UI objects, and a scripted button click.
#pragma once

#include <functional>

#include "platform/ui/PointerEvents.h"

namespace Platform {
class Button;
class Component;
class GameObject;
}  // namespace Platform

namespace Tallowick {

struct UIExtensions {
    using PointerCall = std::function<void(Platform::PointerEventData&)>;
    static void AddEvent(Platform::GameObject& target, Platform::EventTriggerType kind, PointerCall call);
    static void AddEvent(Platform::Component& target, Platform::EventTriggerType kind, PointerCall call);
    // Selects the button, clicks it one frame later and clears the selection 0.2 s after that.
    static void ClickButton(Platform::Button& button);
};

}  // namespace Tallowick
