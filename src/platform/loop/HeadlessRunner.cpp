/*
 * Turns the frame and time limits into one frame count, then steps the App that many times with a
 * constant dt unless it quits sooner. Drawing is suspended meanwhile unless every frame is wanted,
 * and the screenshot is saved after the loop.
 */
#include "platform/loop/HeadlessRunner.h"

#include <algorithm>
#include <chrono>
#include <cmath>
#include <thread>

#include "platform/loop/App.h"
#include "platform/render/RenderSystem.h"
#include "platform/util/Log.h"

namespace Platform {

int HeadlessRunner::Run(const RunOptions& options, bool* ok) {
    const float dt = options.dt > 0 ? options.dt : 1.0f / 60;
    int frames = options.frames;
    if (options.seconds > 0) {
        // Clamped before the cast: a huge time must not wrap into a negative frame count.
        const double wanted = std::min(static_cast<double>(options.seconds) / dt, 2.0e9);
        // Rounded, not truncated: 0.5 s over a float 1/60 comes out just under 30, and truncation
        // would lose a frame.
        const int bySeconds = static_cast<int>(std::llround(wanted));
        frames = frames > 0 ? std::min(frames, bySeconds) : bySeconds;
    }
    if (frames <= 0) frames = 1;
    const bool wasSuspended = render_ && render_->suspended();
    if (render_ && !options.drawEveryFrame) render_->SetSuspended(true);
    int stepped = 0;
    const auto start = std::chrono::steady_clock::now();
    while (stepped < frames && !app_.quitRequested()) {
        app_.Step(dt);
        ++stepped;
        // The deadline counts from start, so oversleeping one frame does not add up over the run.
        if (options.realTime)
            std::this_thread::sleep_until(start + std::chrono::duration<double>(static_cast<double>(dt) * stepped));
    }
    if (render_) render_->SetSuspended(wasSuspended);
    bool written = true;
    if (!options.screenshot.empty()) {
        if (render_) {
            written = render_->SaveScreenshot(options.screenshot);
        } else {
            Log::Error("HeadlessRunner: no renderer, so no screenshot '{}'.", options.screenshot);
            written = false;
        }
    }
    if (ok) *ok = written;
    return stepped;
}

}  // namespace Platform
