// Runs the App without a display at an exact frame step, for tests, replays and screenshots.
#pragma once

#include "platform/loop/RunOptions.h"

namespace Platform {

class App;
class RenderSystem;

class HeadlessRunner {
public:
    // render may be null: then nothing is drawn and no screenshot can be written.
    HeadlessRunner(App& app, RenderSystem* render) : app_(app), render_(render) {}

    // Steps until the frame or time limit (at least one frame when neither is set) or until the app quits.
    // Returns the number of frames stepped; false in ok when the screenshot could not be written.
    int Run(const RunOptions& options, bool* ok = nullptr);

private:
    App& app_;
    RenderSystem* render_;
};

}  // namespace Platform
