// The shared level label's show, hide and text.
#include "ui/game/UILevelNumberText.h"

#include <fmt/format.h>

#include "platform/core/GameObject.h"
#include "platform/ui/Text.h"

namespace Tallowick {

using namespace Platform;

namespace {
struct State {
    UILevelNumberText* instance = nullptr;
    Text* levelNumberText = nullptr;
    bool isDisplayed = false;
};
// Built on first use, so it is ready however early a static method is called.
State& S() {
    static State s;
    return s;
}
}  // namespace

UILevelNumberText* UILevelNumberText::Instance() {
    return S().instance;
}
Text* UILevelNumberText::LevelNumberText() {
    return S().levelNumberText;
}
UIScaleAnimation* UILevelNumberText::UIScalableObject() {
    return S().instance ? &S().instance->uIScalableObject : nullptr;
}
bool UILevelNumberText::IsDisplayed() {
    return S().isDisplayed;
}

// The latest label to wake takes over the shared state. A scaled rect that was set beforehand is
// kept.
void UILevelNumberText::Awake() {
    S().instance = this;
    S().levelNumberText = gameObject().GetComponent<Text>();
    if (!uIScalableObject.rect) uIScalableObject.rect = gameObject().GetComponent<RectTransform>();
}

// A label that has already been replaced must not wipe its successor's state.
void UILevelNumberText::OnDestroy() {
    if (S().instance != this) return;
    S() = State{};
}

void UILevelNumberText::Show(bool immediately) {
    State& s = S();
    UILevelNumberText* self = s.instance;
    if (!self || (s.isDisplayed && !self->hiding_)) return;
    s.isDisplayed = true;
    self->hiding_ = false;
    if (s.levelNumberText) s.levelNumberText->SetEnabled(true);
    self->uIScalableObject.Show(SCALE_MULTIPLIER, SCALE_DURATION, 0, immediately);
}

// An animated hide leaves isDisplayed true until the scale ends, and hiding_ tells Show that it
// may still step in. An immediate hide clears isDisplayed up front.
void UILevelNumberText::Hide(bool immediately) {
    State& s = S();
    UILevelNumberText* self = s.instance;
    if (!self || !s.isDisplayed) return;
    if (immediately) s.isDisplayed = false;
    self->hiding_ = true;
    Handle<UILevelNumberText> handle(self);
    self->uIScalableObject.Hide(SCALE_MULTIPLIER, SCALE_DURATION, 0, immediately, [handle] {
        // If the label is gone by now, the shared state may belong to another one and is left
        // alone.
        if (!handle) return;
        handle->hiding_ = false;
        S().isDisplayed = false;
        if (S().levelNumberText) S().levelNumberText->SetEnabled(false);
    });
}

void UILevelNumberText::UpdateLevelNumber(int number) {
    // Writes to the shared text: 7 gives "LEVEL 7".
    if (S().levelNumberText) S().levelNumberText->SetText(fmt::format(LEVEL_LABEL, number));
}

}  // namespace Tallowick
