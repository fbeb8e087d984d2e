// What the board simulation and the headless game board must agree on, so that a line found on one holds
// on the other: when a board is at rest, when two boards count as one, and the order a search tries moves.
#pragma once

#include <cmath>
#include <cstddef>
#include <cstdint>
#include <vector>

#include "platform/core/Math.h"

namespace Tallowick::BoardRules {

// Poses closer than this count as one (world units, degrees).
constexpr float POSITION_QUANTUM = 0.1f;
constexpr float ANGLE_QUANTUM = 6.0f;
// At rest: slower than this (units/s, degrees/s) for this many frames in a row.
constexpr float REST_SPEED = 0.05f;
constexpr float REST_TURN = 3.0f;
constexpr int REST_FRAMES = 12;
// Box2D puts a body to sleep after half a second below far lower speeds than the rest speeds
// (b2_timeToSleep, b2_linearSleepTolerance); a restored world starts that count again. A plank at rest
// but awake may still creep, and where it falls asleep decides whether it stays on a screw: the wait for
// it to sleep is bounded by this.
constexpr int MAX_SLEEP_FRAMES = 120;

// Whether a plank still awake is at rest, so soon to fall asleep (units/s, degrees/s).
inline bool RestingAwake(float speed, float degreesPerSecond) {
    return speed <= REST_SPEED && std::fabs(degreesPerSecond) <= REST_TURN;
}

inline int Quantise(float v, float q) {
    return static_cast<int>(std::lround(v / q));
}

// A remaining plank in a board's key: its index and quantised pose, the angle folded into one turn.
inline void AppendPlank(std::vector<int>& key, int plank, Platform::Vector2 at, float degrees) {
    float angle = std::fmod(degrees, 360.0f);
    if (angle < 0) angle += 360.0f;
    key.push_back(plank);
    key.push_back(Quantise(at.x, POSITION_QUANTUM));
    key.push_back(Quantise(at.y, POSITION_QUANTUM));
    key.push_back(Quantise(angle, ANGLE_QUANTUM) % Quantise(360.0f, ANGLE_QUANTUM));
}

inline uint64_t HashKey(const std::vector<int>& key) {
    uint64_t h = 1469598103934665603ull;
    for (int v : key) {
        h ^= static_cast<uint32_t>(v);
        h *= 1099511628211ull;
    }
    return h;
}

struct KeyHash {
    std::size_t operator()(const std::vector<int>& key) const { return static_cast<std::size_t>(HashKey(key)); }
};

// A move waiting to be tried from a board already reached.
struct Candidate {
    int parent = 0;
    int from = 0, to = 0;
    int planksLeft = 0, depth = 0;
    long seq = 0;
    // For a max-heap: fewest planks first, then the shallowest (short solutions), then the oldest.
    bool operator<(const Candidate& o) const {
        if (planksLeft != o.planksLeft) return planksLeft > o.planksLeft;
        if (depth != o.depth) return depth > o.depth;
        return seq > o.seq;
    }
};

// Steps `minFrames`, then one frame at a time until `settled()` or `maxFrames` in all; true when settled.
template <class Step, class Settled>
bool Settle(int minFrames, int maxFrames, Step&& step, Settled&& settled) {
    step(minFrames);
    for (int i = minFrames; i < maxFrames; ++i) {
        if (settled()) return true;
        step(1);
    }
    return settled();
}

}  // namespace Tallowick::BoardRules
