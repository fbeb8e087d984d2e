// The stable name a pressable element carries ("complete/next"), by which tap scripts press it and
// --dump-ui lists it. The names are listed in docs/ui-ids.md.
#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "platform/core/Component.h"
#include "platform/core/Math.h"

namespace Platform {
class GameObject;
class RectTransform;
}  // namespace Platform

namespace Tallowick {

class UIId : public Platform::Component {
public:
    std::string id;

    static UIId* Add(Platform::GameObject& object, std::string id);
    // The element shown under the name (a hidden one when none is shown), or null.
    static UIId* Find(std::string_view id);
    // The name on the object or the nearest parent that has one; "" when none.
    static std::string Of(Platform::GameObject* object);
    static const std::vector<UIId*>& All();

    // Whether a press at the element's centre would reach it now; otherwise why not.
    struct Check {
        bool pressable = false;
        std::string reason;          // "hidden", "not interactable", "covered by NAME"
        Platform::Vector2 screen{};  // the centre, in screen pixels
    };
    Check CheckPress() const;
    // One line per element on screen: "ID x y w h STATE" (screen pixels, origin bottom-left; STATE is
    // "pressable" or why not), sorted by id.
    static std::string Dump();

protected:
    void Awake() override;
    void OnDestroy() override;
};

}  // namespace Tallowick
