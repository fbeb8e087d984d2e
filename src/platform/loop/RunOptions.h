// How long a runner runs and what it leaves behind.
#pragma once

#include <string>

namespace Platform {

struct RunOptions {
    int frames = 0;          // 0: no frame limit
    float seconds = 0;       // 0: no time limit (headless: game time; windowed: wall time)
    float dt = 1.0f / 60;    // headless frame step
    std::string screenshot;  // PNG written after the last frame, when set
    // Headless: draw every frame, or only the one that is kept (the screenshot). Drawing in software is
    // the slow part of a headless run and nobody sees the frames in between.
    bool drawEveryFrame = false;
    // Headless: keep to the wall clock, one frame per dt (a recording of the sound mix needs it).
    bool realTime = false;
};

}  // namespace Platform
