/*
 * Finds or builds one panel that covers the screen and passes show, hide and clear calls on to it.
 * Init takes the first IOverlayPanel among the components of the UI root's direct children, or
 * else makes a temporary canvas with a DummyOverlayPanel. The other calls go through Live, which
 * yields null before Init, after Reset and once a scene panel's object is gone. Show and Hide then
 * run the callback at once, so a waiting page change still goes on.
 */
#include "ui/Overlay.h"

#include "platform/core/GameObject.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/GraphicRaycaster.h"
#include "platform/ui/RectTransform.h"
#include "ui/DummyOverlayPanel.h"
#include "ui/UIController.h"

namespace Tallowick {

namespace {
struct State {
    IOverlayPanel* panel = nullptr;
    // The panel found in the scene is owned by its object; the temporary one by us.
    std::unique_ptr<DummyOverlayPanel> dummy;
    Platform::Handle<Platform::Object> panelLife;
};
State& S() {
    static State s;
    return s;
}
IOverlayPanel* Live() {
    auto& s = S();
    if (!s.panel) return nullptr;
    // panelLife is set only for a scene panel, so it says nothing about the temporary one.
    if (!s.dummy && !s.panelLife) return nullptr;  // its object is gone
    return s.panel;
}
}  // namespace

void Overlay::Init(UIController& ui) {
    auto& s = S();
    // The search below stops on a non-null panel, so one from an earlier Init must go first.
    s.panel = nullptr;
    s.dummy.reset();
    s.panelLife.Reset();
    for (auto& child : ui.gameObject().children()) {
        for (auto& c : child->components()) {
            if (auto* p = dynamic_cast<IOverlayPanel*>(c.get())) {
                s.panel = p;
                s.panelLife = c.get();
                break;
            }
        }
        if (s.panel) break;
    }
    if (!s.panel) {
        using namespace Platform;
        GameObject* o = GameObject::Create(TEMP_OVERLAY_NAME, &ui.transform());
        o->transform().SetLocalPosition({});
        o->transform().SetLocalRotation({});
        o->transform().SetLocalScale({1, 1, 1});
        o->SetLayer(UI_LAYER);
        auto* rect = o->AddComponent<RectTransform>();
        rect->Stretch();
        auto* canvas = o->AddComponent<Canvas>();
        canvas->SetOverrideSorting(true);
        canvas->SetSortingOrder(TEMP_OVERLAY_SORT_ORDER);
        o->AddComponent<GraphicRaycaster>();
        s.dummy = std::make_unique<DummyOverlayPanel>();
        s.dummy->SetCanvas(canvas);
        s.panel = s.dummy.get();
    }
    // Init comes before the states: SwapOverlayPanel, for one, looks up the canvas there that
    // SetState switches.
    s.panel->Init();
    s.panel->SetState(false);
    s.panel->SetLoadingState(false);
}

void Overlay::Show(float duration, TweenCase::Callback onCompleted, bool showLoadingAnimation) {
    IOverlayPanel* p = Live();
    if (!p) {
        if (onCompleted) onCompleted();
        return;
    }
    p->SetState(true);
    // Before the show: a panel may complete at once, and its callback may already hide the overlay.
    if (showLoadingAnimation) p->SetLoadingState(true);
    p->Show(duration, std::move(onCompleted));
}

void Overlay::Hide(float duration, TweenCase::Callback onCompleted) {
    IOverlayPanel* p = Live();
    if (!p) {
        if (onCompleted) onCompleted();
        return;
    }
    p->Hide(duration, [onCompleted = std::move(onCompleted)] {
        // Asks again, as the panel may have gone during the hide. The states go off before the
        // callback, which may itself show the overlay again.
        if (IOverlayPanel* q = Live()) {
            q->SetState(false);
            q->SetLoadingState(false);
        }
        if (onCompleted) onCompleted();
    });
}

void Overlay::Clear() {
    if (IOverlayPanel* p = Live()) p->Clear();
}

IOverlayPanel* Overlay::overlayPanel() {
    return Live();
}

void Overlay::Reset() {
    S() = State{};
}

}  // namespace Tallowick
