#include "platform/input/Input.h"

#include "platform/loop/App.h"
#include "platform/loop/Time.h"

namespace Platform {

Input::State Input::s;

void Input::AttachTo(App& app) {
    // A new App counts frames from 1 again; the last latch belongs to the old one.
    s.latchedFrame = -1;
    app.OnBeginFrame([] { BeginFrame(); });
}

void Input::BeginFrame() {
    // Attached twice (two runners, a test fixture) must not latch twice and lose a press.
    if (s.latchedFrame == Time::frameCount()) return;
    s.latchedFrame = Time::frameCount();
    s.frameDown = s.pendingDown;
    s.frameUp = s.pendingUp;
    s.frameHeld = s.held;
    s.framePosition = s.position;
    s.frameDownPosition = s.downPosition;
    s.pendingDown = false;
    s.pendingUp = false;
}

void Input::Reset() {
    s = State{};
}

void Input::InjectPointerDown(Vector2 screen) {
    s.position = screen;
    if (s.held) return;  // a second press without a release is the same press
    s.held = true;
    s.pendingDown = true;
    s.downPosition = screen;
}

void Input::InjectPointerUp(Vector2 screen) {
    s.position = screen;
    if (!s.held) return;  // a release whose press we never saw (it began outside the window)
    s.held = false;
    s.pendingUp = true;
}

void Input::InjectPointerMove(Vector2 screen) {
    s.position = screen;
}

}  // namespace Platform
