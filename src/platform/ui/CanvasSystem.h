// Lays out and draws every canvas, and answers hit tests. One draw pass above the sprites draws all canvases
// by sort order; layout runs first in that pass, and again before a hit test, only when something changed.
#pragma once

#include <cstdint>

#include "platform/core/Math.h"

namespace Platform {

class Canvas;
class Graphic;
class GameObject;
class Renderer;

class CanvasSystem {
public:
    static constexpr int PASS_ORDER = 100;  // above the sprites, below the loading screen (1000)

    static void Register(Canvas* canvas);
    static void Unregister(Canvas* canvas);
    // Adds the draw pass to the current render system if it lacks it.
    static void EnsurePass();

    // Lays everything out when anything changed since the last layout.
    static void UpdateLayout();
    static void ForceLayout();
    static void Draw(Renderer& renderer);

    struct Hit {
        Graphic* graphic = nullptr;
        bool interactable = true;  // false: a group above forbids interaction; the press is still taken
    };
    // The top-most graphic under the point that takes presses.
    static Hit Raycast(Vector2 screen);

    static int nodeCount();
    static int layoutCount();  // layouts run so far (tests and the benchmark)
    // Grows with every layout pass and is never reset: a rectangle placed by the pass numbered so is on
    // screen now.
    static uint64_t layoutSerial();
    static void Reset();
};

}  // namespace Platform
