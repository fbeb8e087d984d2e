// The primary pointer (mouse or first finger): held, pressed and released this frame, and its position.
//
// Positions are screen pixels, origin at the bottom-left, y up (see Camera.h). Events that arrive between
// frames are latched at the start of the next frame and then hold for exactly that frame. A press and a
// release between two frames (a quick tap) both show in that one frame.
#pragma once

#include <cstdint>

#include "platform/core/Math.h"

namespace Platform {

class App;

class Input {
public:
    // Latches pending events at the start of each of the app's frames.
    static void AttachTo(App& app);
    // Latches pending events now; the frame hook calls it (only once per frame, however often attached).
    static void BeginFrame();
    // Forgets all state, pending or latched (tests, and between runs in one process).
    static void Reset();

    static bool GetPointerDown() { return s.frameDown; }  // pressed this frame
    static bool GetPointerUp() { return s.frameUp; }      // released this frame
    static bool GetPointer() { return s.frameHeld; }      // held at the end of this frame's events
    static Vector2 pointerPosition() { return s.framePosition; }
    // Position where the latched press happened (the last one, if several arrived).
    static Vector2 pointerDownPosition() { return s.frameDownPosition; }

    // The windowed loop feeds real events through these too; tests and replays call them directly.
    static void InjectPointerDown(Vector2 screen);
    static void InjectPointerUp(Vector2 screen);
    static void InjectPointerMove(Vector2 screen);
    // A press and its release, both seen by the next frame.
    static void InjectTap(Vector2 screen) {
        InjectPointerDown(screen);
        InjectPointerUp(screen);
    }

private:
    struct State {
        // accumulated since the last latch
        bool pendingDown = false;
        bool pendingUp = false;
        bool held = false;
        Vector2 position;
        Vector2 downPosition;
        // what this frame sees
        bool frameDown = false;
        bool frameUp = false;
        bool frameHeld = false;
        Vector2 framePosition;
        Vector2 frameDownPosition;
        int64_t latchedFrame = -1;
    };
    static State s;
};

}  // namespace Platform
