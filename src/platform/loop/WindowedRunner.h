// The desktop frame loop: window events in, the App stepped by the measured frame time, frames paced.
#pragma once

#include <cstdint>

#include "platform/loop/RunOptions.h"

namespace Platform {

class App;
class RenderSystem;

class WindowedRunner {
public:
    // render must draw into a window (Renderer::CreateWindowed).
    WindowedRunner(App& app, RenderSystem& render) : app_(app), render_(render) {}

    // A long stall (a dragged window, a breakpoint) is stepped as this much time at most.
    void SetMaxFrameDelta(float seconds) { maxDelta_ = seconds > 0 ? seconds : 0.1f; }

    // Runs until the window is closed, the app quits, or a limit is reached. Returns the frames stepped;
    // false in ok when the screenshot could not be written.
    int Run(const RunOptions& options, bool* ok = nullptr);

private:
    void PollEvents();

    App& app_;
    RenderSystem& render_;
    float maxDelta_ = 0.1f;
    bool minimised_ = false;
    bool resumed_ = false;  // the clock must restart after a minimised spell
    bool fingerDown_ = false;
    int64_t primaryFinger_ = 0;  // the finger that drives the pointer until it lifts
    bool screenKeptAwake_ = false;
};

}  // namespace Platform
