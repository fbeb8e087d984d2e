/*
 * Shows, places and hides a text box, and moves it under a shared tutorial canvas on request. Init
 * has to come first, as it prepares the bounce that Activate plays, and it leaves the box hidden.
 * Without a rectTransform the box's own methods do nothing.
 */
#include "ui/MessageBox.h"

#include "platform/core/GameObject.h"
#include "platform/render/Camera.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/CanvasSystem.h"
#include "platform/ui/Text.h"
#include "platform/util/Log.h"

namespace Tallowick {

using namespace Platform;

namespace {
// Shared by all boxes. It is a handle, so a destroyed canvas reads as null and ActivateTutorial
// just warns.
Handle<GameObject> tutorialCanvas;
}

void MessageBox::SetTutorialCanvas(Transform* canvas) {
    tutorialCanvas = canvas ? &canvas->gameObject() : nullptr;
}

void MessageBox::Init() {
    if (!rectTransform) return;
    bounceEffect.Init(rectTransform->transform());
    rectTransform->gameObject().SetActive(false);
}

void MessageBox::Activate(const std::string& text, Vector3 position, int fontSize) {
    if (!rectTransform) return;
    if (messageText) {
        messageText->SetText(text);
        messageText->SetFontSize(fontSize);
    }
    rectTransform->gameObject().SetActive(true);
    // Brings the layout up to date with the new text before the pivot is read below.
    CanvasSystem::UpdateLayout();
    // The world height on screen; the box keeps its horizontal place.
    if (Camera* cam = Camera::main()) {
        const Vector3 s = cam->WorldToScreenPoint({0, position.y, 0});
        const Vector2 pivot = rectTransform->LocalToScreen({0, 0});
        rectTransform->MovePivotToScreen({pivot.x, s.y});
    }
    bounceEffect.Bounce();
}

void MessageBox::Disable() {
    if (rectTransform) rectTransform->gameObject().SetActive(false);
}

void MessageBox::ActivateTutorial() {
    if (!rectTransform) return;
    GameObject* canvas = tutorialCanvas.Get();
    if (!canvas) {
        Log::Warning("[Message Box]: there is no tutorial canvas to lift the box onto.");
        return;
    }
    rectTransform->transform().SetParent(&canvas->transform(), true);
}

}  // namespace Tallowick
