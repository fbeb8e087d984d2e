/*
 * Draws repeatable pseudo-random numbers from one shared 128-bit state, which each NextUInt call
 * advances; the integer and float helpers scale its output.
 */
#include "platform/util/Random.h"

namespace Platform {

static uint64_t SplitMix(uint64_t& x) {
    uint64_t z = (x += 0x9E3779B97F4A7C15ull);
    z = (z ^ (z >> 30)) * 0xBF58476D1CE4E5B9ull;
    z = (z ^ (z >> 27)) * 0x94D049BB133111EBull;
    return z ^ (z >> 31);
}

void Random::InitState(uint64_t seed) {
    state_[0] = SplitMix(seed);
    state_[1] = SplitMix(seed);
    // An all-zero state would produce zeros forever.
    if (state_[0] == 0 && state_[1] == 0) state_[1] = 1;
}

uint32_t Random::NextUInt() {
    // xorshift128+
    uint64_t s1 = state_[0];
    const uint64_t s0 = state_[1];
    state_[0] = s0;
    s1 ^= s1 << 23;
    state_[1] = s1 ^ s0 ^ (s1 >> 17) ^ (s0 >> 26);
    return static_cast<uint32_t>((state_[1] + s0) >> 32);
}

int Random::Range(int min, int max) {
    if (max <= min) return min;
    // Widened before subtracting, since max - min can overflow an int.
    const uint64_t span = static_cast<uint64_t>(static_cast<int64_t>(max) - min);
    // Lemire's multiply-shift: uniform enough for spans far below 2^32 and free of modulo bias steps.
    const uint64_t r = (static_cast<uint64_t>(NextUInt()) * span) >> 32;
    // With min 10, max 16 and a draw of 2^31, r is 3 and the result 13.
    return static_cast<int>(min + static_cast<int64_t>(r));
}

float Random::value() {
    // 24 bits fit a float exactly; dividing by 2^24 - 1 makes 1 reachable.
    return static_cast<float>(NextUInt() >> 8) / static_cast<float>((1u << 24) - 1);
}

float Random::Range(float min, float max) {
    return min + (max - min) * value();
}

}  // namespace Platform
