/*
 * Pumps SDL events, steps the App by measured time and waits out the rest of each frame period.
 * Each pass handles events first, then checks the quit request and the limits, then steps.
 * PollEvents turns window events into focus and pause calls and into two flags, which Run reads to
 * idle while minimised and to restart its clock afterwards. Mouse and finger positions both become
 * output pixels before they reach Input.
 */
#include "platform/loop/WindowedRunner.h"

#include <SDL.h>

#include <algorithm>

#include "platform/input/Input.h"
#include "platform/loop/App.h"
#include "platform/render/RenderSystem.h"
#include "platform/util/Log.h"

namespace Platform {

namespace {

// Window points to output pixels, with the origin moved to the bottom-left.
Vector2 ToScreen(SDL_Window* window, const Renderer& r, int x, int y) {
    int ww = 1;
    int wh = 1;
    SDL_GetWindowSize(window, &ww, &wh);
    const float sx = static_cast<float>(r.width()) / std::max(1, ww);
    const float sy = static_cast<float>(r.height()) / std::max(1, wh);
    // The half aims at the middle of the window point. With an 800x600 window and a 1600x1200
    // output, point (0, 0) becomes (1, 1199).
    return {(x + 0.5f) * sx, r.height() - (y + 0.5f) * sy};
}

Vector2 FingerToScreen(const Renderer& r, float nx, float ny) {
    // Fingers come as fractions of the window, so its size in points is not needed: (0.5, 0.25) on
    // 1600x1200 gives (800, 900).
    return {nx * r.width(), r.height() - ny * r.height()};
}

}  // namespace

void WindowedRunner::PollEvents() {
    Renderer& r = render_.renderer();
    SDL_Window* window = r.sdlWindow();
    SDL_Event e;
    while (SDL_PollEvent(&e)) {
        switch (e.type) {
            case SDL_QUIT:
                app_.Quit();
                break;
            case SDL_WINDOWEVENT:
                switch (e.window.event) {
                    case SDL_WINDOWEVENT_FOCUS_GAINED:
                        if (!app_.hasFocus()) app_.SetFocus(true);
                        break;
                    case SDL_WINDOWEVENT_FOCUS_LOST:
                        if (app_.hasFocus()) app_.SetFocus(false);
                        break;
                    case SDL_WINDOWEVENT_MINIMIZED:
                        if (!minimised_) app_.SetPaused(true);
                        minimised_ = true;
                        break;
                    case SDL_WINDOWEVENT_RESTORED:
                    case SDL_WINDOWEVENT_MAXIMIZED:
                        // Maximising a window that was not minimised also lands here and must not
                        // unpause the App.
                        if (minimised_) {
                            app_.SetPaused(false);
                            resumed_ = true;
                        }
                        minimised_ = false;
                        break;
                    case SDL_WINDOWEVENT_SIZE_CHANGED:
                        // ToScreen and FingerToScreen scale by the renderer's size, so it has to
                        // be current before later events are mapped.
                        r.RefreshSize();
                        break;
                    default:
                        break;
                }
                break;
            // Touches arrive as fingers; SDL's mouse copies of them would count each press twice.
            case SDL_MOUSEBUTTONDOWN:
                if (e.button.which != SDL_TOUCH_MOUSEID && e.button.button == SDL_BUTTON_LEFT)
                    Input::InjectPointerDown(ToScreen(window, r, e.button.x, e.button.y));
                break;
            case SDL_MOUSEBUTTONUP:
                if (e.button.which != SDL_TOUCH_MOUSEID && e.button.button == SDL_BUTTON_LEFT)
                    Input::InjectPointerUp(ToScreen(window, r, e.button.x, e.button.y));
                break;
            case SDL_MOUSEMOTION:
                if (e.motion.which != SDL_TOUCH_MOUSEID)
                    Input::InjectPointerMove(ToScreen(window, r, e.motion.x, e.motion.y));
                break;
            case SDL_FINGERDOWN:
                // The first finger owns the pointer and others are ignored until it lifts. Touches
                // that SDL makes from the mouse are dropped, since the mouse cases handle those
                // presses.
                if (e.tfinger.touchId != SDL_MOUSE_TOUCHID && !fingerDown_) {
                    fingerDown_ = true;
                    primaryFinger_ = e.tfinger.fingerId;
                    Input::InjectPointerDown(FingerToScreen(r, e.tfinger.x, e.tfinger.y));
                }
                break;
            case SDL_FINGERMOTION:
                if (fingerDown_ && e.tfinger.fingerId == primaryFinger_)
                    Input::InjectPointerMove(FingerToScreen(r, e.tfinger.x, e.tfinger.y));
                break;
            case SDL_FINGERUP:
                if (fingerDown_ && e.tfinger.fingerId == primaryFinger_) {
                    fingerDown_ = false;
                    Input::InjectPointerUp(FingerToScreen(r, e.tfinger.x, e.tfinger.y));
                }
                break;
            default:
                break;
        }
    }
}

int WindowedRunner::Run(const RunOptions& options, bool* ok) {
    if (!render_.renderer().windowed()) Log::Warning("WindowedRunner: the renderer has no window.");
    const double freq = static_cast<double>(SDL_GetPerformanceFrequency());
    auto now = [freq] { return static_cast<double>(SDL_GetPerformanceCounter()) / freq; };
    const double start = now();
    double last = start;
    double nextFrame = start;
    int stepped = 0;
    while (!app_.quitRequested()) {
        PollEvents();
        if (app_.quitRequested()) break;
        if (options.frames > 0 && stepped >= options.frames) break;
        if (options.seconds > 0 && now() - start >= options.seconds) break;
        if (minimised_) {
            // Events are still polled about every 50 ms. The time limit keeps counting meanwhile,
            // the frame limit does not.
            SDL_Delay(50);  // nothing to show; keep the process quiet
            continue;
        }
        double t = now();
        // Without the restart, real would hold the whole minimised spell and the pacing deadline
        // would lie far in the past.
        if (resumed_) {
            last = t;
            nextFrame = t;
            resumed_ = false;
        }
        // Only dt is capped: after a 2 s stall with a cap of 0.1, the App gets 0.1 as dt and 2.0
        // as real.
        const float dt = static_cast<float>(std::min(t - last, static_cast<double>(maxDelta_)));
        const auto real = static_cast<float>(t - last);
        last = t;
        app_.Step(dt, real);
        // A sleep time-out of -1 asks that the screen never dims while the game runs.
        const bool keepAwake = app_.sleepTimeout() == -1;
        if (keepAwake != screenKeptAwake_) {
            keepAwake ? SDL_DisableScreenSaver() : SDL_EnableScreenSaver();
            screenKeptAwake_ = keepAwake;
        }
        ++stepped;

        const int fps = app_.targetFrameRate();
        // Without a target rate the deadline stands still; once a rate is set, the check for
        // falling behind brings it up to date.
        if (fps <= 0) continue;
        const double period = 1.0 / fps;
        // Counted from the last deadline, not from now, so a small overshoot shortens the next
        // wait. At 50 fps, up to 20 ms of lateness is made up this way.
        nextFrame += period;
        t = now();
        if (t > nextFrame + period) nextFrame = t;  // fell behind: do not race to catch up
        // Sleep most of the wait, then yield the last millisecond or two for an exact deadline.
        while ((t = now()) < nextFrame) {
            const double left = nextFrame - t;
            // With 10.5 ms left this asks for 9 ms: one is held back and the fraction dropped. The
            // loop then measures again, as a sleep may run long.
            if (left > 0.002)
                SDL_Delay(static_cast<Uint32>((left - 0.001) * 1000.0));
            else
                SDL_Delay(0);
        }
    }
    const double wall = now() - start;
    Log::Info("WindowedRunner: {} frames in {:.2f} s ({:.1f} per second).", stepped, wall,
              wall > 0 ? stepped / wall : 0.0);
    bool written = true;
    if (!options.screenshot.empty()) written = render_.SaveScreenshot(options.screenshot);
    if (ok) *ok = written;
    return stepped;
}

}  // namespace Platform
