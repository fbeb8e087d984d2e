// A pressable control: tinted when pressed or disabled, pushed in while held and springing back with a
// bounce, and onClick when a press is released over it.
#pragma once

#include "platform/core/Component.h"
#include "platform/core/Math.h"
#include "platform/ui/PointerEvents.h"
#include "platform/ui/UIEvent.h"

namespace Platform {

class Graphic;
class RectTransform;

class Button : public Component,
               public IPointerDownHandler,
               public IPointerUpHandler,
               public IPointerClickHandler {
public:
    bool interactable() const { return interactable_; }
    void SetInteractable(bool on) { interactable_ = on; }
    // Its own flag and the canvas groups above it.
    bool IsInteractable() const;

    Graphic* targetGraphic = nullptr;  // defaults to the graphic on the same object
    Color normalColor = Color::White();
    Color pressedColor{0.82f, 0.82f, 0.82f, 1};
    Color disabledColor{0.62f, 0.62f, 0.62f, 0.75f};
    bool pushOnPress = true;
    float pressedScale = 0.9f;

    UIEvent<> onClick;
    bool isPressed() const { return pressed_; }

    void OnPointerDown(PointerEventData& data) override;
    void OnPointerUp(PointerEventData& data) override;
    void OnPointerClick(PointerEventData& data) override;

protected:
    void Awake() override;
    void Update(float dt) override;
    void OnDisable() override;

private:
    bool interactable_ = true;
    bool pressed_ = false;
    float scale_ = 1;
    float velocity_ = 0;
    RectTransform* rect_ = nullptr;
};

}  // namespace Platform
