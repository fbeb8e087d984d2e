// Vibration on the device's motor. Patterns play segment by segment on the frame clock.
#pragma once

#include <memory>

#include "framework/haptic/BaseHapticWrapper.h"

namespace Platform {
class Vibrator;
}

namespace Tallowick {

class DeviceHapticWrapper : public BaseHapticWrapper {
public:
    // Null when the device has nothing to vibrate.
    static std::unique_ptr<BaseHapticWrapper> CreateIfAvailable();
    explicit DeviceHapticWrapper(std::unique_ptr<Platform::Vibrator> vibrator);
    ~DeviceHapticWrapper() override;
    void Play(float duration, float intensity) override;
    void Play(const std::string& patternID) override;

private:
    std::shared_ptr<Platform::Vibrator> vibrator_;  // shared with pending pattern segments
};

}  // namespace Tallowick
