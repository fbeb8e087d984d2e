// Routes the primary pointer to the UI each frame: the top-most graphic that takes presses receives down, up,
// click and drags (through the handlers above it), and the board asks whether the UI took the press.
#pragma once

#include "platform/core/Math.h"
#include "platform/ui/PointerEvents.h"

namespace Platform {

class App;
class GameObject;

class EventSystem {
public:
    // Processes the pointer at the start of each of the app's frames, after the input is latched.
    static void AttachTo(App& app);
    // Routes this frame's pointer now (the frame hook calls it once per frame).
    static void Process();
    static void Reset();

    // The pointer is over a UI graphic that takes presses (an inert group's graphic counts: it blocks).
    static bool IsPointerOverUI();
    // This frame's press landed on the UI; the board must ignore it.
    static bool pressConsumedThisFrame();
    // The top-most UI object under a screen point that takes presses, or nullptr.
    static GameObject* RaycastObject(Vector2 screen);

    static GameObject* currentSelectedGameObject();
    static void SetSelectedGameObject(GameObject* object);
    // Sends a click to the object's click handler, as a tap would (a scripted press).
    static bool SendClick(GameObject& object);

    // Pixels the pointer must move before a press becomes a drag.
    static float dragThreshold();
    static void SetDragThreshold(float pixels);
    static bool enabled();
    static void SetEnabled(bool on);
};

}  // namespace Platform
