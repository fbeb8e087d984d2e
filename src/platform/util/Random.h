// The engine's shared random generator. Seed it to make a run repeatable.
#pragma once

#include <cstdint>

namespace Platform {

class Random {
public:
    static void InitState(uint64_t seed);
    // min <= r < max; min when max <= min.
    static int Range(int min, int max);
    // min <= r <= max.
    static float Range(float min, float max);
    // 0 <= r <= 1.
    static float value();
    static uint32_t NextUInt();

private:
    static inline uint64_t state_[2] = {0x9E3779B97F4A7C15ull, 0xD1B54A32D192ED03ull};
};

}  // namespace Platform
