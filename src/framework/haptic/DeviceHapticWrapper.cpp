/*
 * Plays vibrations on a Platform::Vibrator, which the wrapper shares with the delayed parts of its
 * patterns. A one-shot is a single Rumble call, while a pattern is walked once and each vibration
 * in it is started at its own offset. Both run inside Try, so an exception thrown while starting
 * them ends in the log.
 */
#include "framework/haptic/DeviceHapticWrapper.h"

#include <fmt/format.h>

#include <stdexcept>

#include "framework/tween/Tween.h"
#include "platform/device/Vibrator.h"

namespace Tallowick {

std::unique_ptr<BaseHapticWrapper> DeviceHapticWrapper::CreateIfAvailable() {
    auto v = Platform::Vibrator::Open();
    if (!v) return nullptr;
    return std::make_unique<DeviceHapticWrapper>(std::move(v));
}

DeviceHapticWrapper::DeviceHapticWrapper(std::unique_ptr<Platform::Vibrator> vibrator)
    : vibrator_(std::move(vibrator)) {}

DeviceHapticWrapper::~DeviceHapticWrapper() = default;

void DeviceHapticWrapper::Play(float duration, float intensity) {
    Try([&] {
        std::string error;
        // The motor takes a strength; the amplitude steps keep the same scale as the patterns.
        const float strength = static_cast<float>(Amplitude(intensity)) / 255.0f;
        // A refusal comes back as false, so it is turned into an exception to take the same
        // logging path in Try.
        if (!vibrator_->Rumble(strength, static_cast<int>(Milliseconds(duration)), error))
            throw std::runtime_error(error);
    }, "Failed to play haptic!");
}

void DeviceHapticWrapper::Play(const std::string& patternID) {
    const MotorPattern* p = Find(patternID);
    if (!p) return;
    Try([&] {
        float at = 0;
        // The offset grows by pauses and vibrations alike, but only vibrations start the motor.
        // Timings 250, 250, 250 with a pause in the middle start it at 0 s and at 0.5 s.
        for (std::size_t i = 0; i < p->timings.size(); ++i) {
            const float seconds = static_cast<float>(p->timings[i]) / 1000.0f;
            if (p->amplitudes[i] > 0) {
                const float strength = static_cast<float>(p->amplitudes[i]) / 255.0f;
                const int ms = static_cast<int>(p->timings[i]);
                // A delayed segment may run after this wrapper is gone. The weak pointer then
                // yields nothing, and waiting segments don't keep the vibrator open. Strength and
                // length are copied, so the stored pattern isn't needed later either.
                std::weak_ptr<Platform::Vibrator> weak = vibrator_;
                auto segment = [weak, strength, ms] {
                    std::string error;
                    if (auto v = weak.lock()) v->Rumble(strength, ms, error);
                };
                if (at <= 0) segment();
                else Tween::DelayedCall(at, segment, true);
            }
            at += seconds;
        }
    }, fmt::format("Failed to play pattern with ID: {}!", patternID));
}

}  // namespace Tallowick
