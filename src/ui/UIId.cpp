/*
 * Keeps a registry of the named UI elements and answers whether a press on one would land.
 * Elements enter the registry in Awake and leave in OnDestroy. CheckPress aims at the element's
 * centre and tests what a raycast hits there; Dump runs it over the registry to list what is on
 * screen.
 */
#include "ui/UIId.h"

#include <fmt/format.h>

#include <algorithm>

#include "platform/core/GameObject.h"
#include "platform/ui/Button.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/EventSystem.h"
#include "platform/ui/RectTransform.h"

namespace Tallowick {

using namespace Platform;

namespace {
std::vector<UIId*>& Registry() {
    static std::vector<UIId*> all;
    return all;
}

bool IsInside(GameObject* object, const GameObject& root) {
    for (GameObject* o = object; o; o = o->parent())
        if (o == &root) return true;
    return false;
}
// A page that is not up keeps its objects active and switches its canvas off.
bool OnShownCanvas(GameObject& object) {
    // One switched-off canvas on the object or any parent is enough to hide it.
    for (GameObject* o = &object; o; o = o->parent())
        for (auto& c : o->components())
            if (auto* canvas = dynamic_cast<Canvas*>(c.get()); canvas && !canvas->isActiveAndEnabled()) return false;
    return true;
}

}  // namespace

UIId* UIId::Add(GameObject& object, std::string id) {
    auto* c = object.AddComponent<UIId>();
    // The registry holds the component and not its name, so the id may be set after Awake.
    c->id = std::move(id);
    return c;
}

void UIId::Awake() {
    Registry().push_back(this);
}

void UIId::OnDestroy() {
    std::erase(Registry(), this);
}

const std::vector<UIId*>& UIId::All() {
    return Registry();
}

// Several elements may share a name. The first active one wins, else the first registered. Only
// the active state counts here, so an element under a switched-off canvas can still be returned as
// shown.
UIId* UIId::Find(std::string_view id) {
    UIId* hidden = nullptr;
    for (UIId* c : Registry()) {
        if (c->id != id) continue;
        if (c->gameObject().activeInHierarchy()) return c;
        hidden = hidden ? hidden : c;
    }
    return hidden;
}

std::string UIId::Of(GameObject* object) {
    for (GameObject* o = object; o; o = o->parent())
        if (auto* c = o->GetComponent<UIId>()) return c->id;
    return "";
}

// The tests run from the broadest to the narrowest, and the first that fails gives the reason.
UIId::Check UIId::CheckPress() const {
    Check out;
    auto* rect = gameObject().GetComponent<RectTransform>();
    if (rect) {
        const Rect b = rect->ScreenBounds();
        // Filled in before the tests, so a refused press also reports its centre: x 100 and width
        // 60 give 130.
        out.screen = {b.x + b.width / 2, b.y + b.height / 2};
    }
    if (!gameObject().activeInHierarchy() || !rect || !OnShownCanvas(gameObject())) {
        out.reason = "hidden";
        return out;
    }
    if (auto* button = gameObject().GetComponent<Button>(); button && !button->IsInteractable()) {
        out.reason = "not interactable";
        return out;
    }
    GameObject* top = EventSystem::RaycastObject(out.screen);
    if (!top) {
        out.reason = "not shown on screen";
        return out;
    }
    // The hit may be a child, such as a button's label, which still counts as the element.
    if (!IsInside(top, gameObject())) {
        const std::string other = Of(top);
        // Names the cover by its nearest id, or by its object name when no parent has one.
        out.reason = "covered by " + (other.empty() ? top->name() : other);
        return out;
    }
    out.pressable = true;
    return out;
}

std::string UIId::Dump() {
    std::vector<std::string> lines;
    for (UIId* c : Registry()) {
        if (!c->gameObject().activeInHierarchy()) continue;
        const Check check = c->CheckPress();
        // Elements of pages that are not up are not on screen at all.
        if (check.reason == "hidden" || check.reason == "not shown on screen") continue;
        const auto* rect = c->gameObject().GetComponent<RectTransform>();
        const Rect b = rect ? rect->ScreenBounds() : Rect{};
        lines.push_back(fmt::format("{} {:.0f} {:.0f} {:.0f} {:.0f} {}", c->id, b.x, b.y, b.width, b.height,
                                    check.pressable ? "pressable" : check.reason));
    }
    // Whole lines are sorted, so the output does not depend on the order of registration.
    std::sort(lines.begin(), lines.end());
    std::string out;
    for (const std::string& l : lines)
        out += l + "\n";
    return out;
}

}  // namespace Tallowick
