// Frame time of the running App: scaled and unscaled steps, the fixed step and the phase counters.
#pragma once

#include <cstdint>

namespace Platform {

struct TimeState {
    float deltaTime = 0;
    float unscaledDeltaTime = 0;
    double time = 0;
    double unscaledTime = 0;
    double realtime = 0;  // unscaled time without the cap on a long frame's delta
    float timeScale = 1;
    float fixedDeltaTime = 0.02f;
    float fixedUnscaledDeltaTime = 0.02f;
    double fixedTime = 0;
    float maximumDeltaTime = 1.0f / 3.0f;
    bool inFixed = false;
    int64_t frameCount = 0;
    int64_t fixedStepCount = 0;
    int64_t lateFrameCount = 0;
};

class Time {
public:
    // Inside a fixed step these report the fixed step, as game code expects.
    static float deltaTime() { return s.inFixed ? s.fixedDeltaTime : s.deltaTime; }
    static float unscaledDeltaTime() { return s.inFixed ? s.fixedUnscaledDeltaTime : s.unscaledDeltaTime; }
    static float time() { return s.inFixed ? static_cast<float>(s.fixedTime) : static_cast<float>(s.time); }
    static float unscaledTime() { return static_cast<float>(s.unscaledTime); }
    static float realtimeSinceStartup() { return static_cast<float>(s.realtime); }
    static float timeScale() { return s.timeScale; }
    static void SetTimeScale(float scale) { s.timeScale = scale < 0 ? 0 : scale; }

    static float fixedDeltaTime() { return s.fixedDeltaTime; }
    static void SetFixedDeltaTime(float step);
    static float fixedUnscaledDeltaTime() { return s.fixedUnscaledDeltaTime; }
    // The physics clock: scaled time that has been simulated in fixed steps.
    static float fixedTime() { return static_cast<float>(s.fixedTime); }
    static float maximumDeltaTime() { return s.maximumDeltaTime; }
    static void SetMaximumDeltaTime(float v) { s.maximumDeltaTime = v; }
    static bool inFixedTimeStep() { return s.inFixed; }

    static int64_t frameCount() { return s.frameCount; }
    static int64_t fixedStepCount() { return s.fixedStepCount; }
    static int64_t lateFrameCount() { return s.lateFrameCount; }

    static void Reset() { s = TimeState{}; }

private:
    friend class App;
    static inline TimeState s{};
};

inline void Time::SetFixedDeltaTime(float step) {
    if (step < 0.0001f) step = 0.0001f;
    s.fixedDeltaTime = step;
    s.fixedUnscaledDeltaTime = step;
}

}  // namespace Platform
