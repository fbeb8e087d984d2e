// The device's vibration motor through SDL's haptic support: the phone's vibrator, or a rumble-capable
// controller on a desktop. Absent when there is neither.
#pragma once

#include <memory>
#include <string>

namespace Platform {

class Vibrator {
public:
    // Null when no haptic device with rumble is present.
    static std::unique_ptr<Vibrator> Open();
    ~Vibrator();
    Vibrator(const Vibrator&) = delete;
    Vibrator& operator=(const Vibrator&) = delete;

    // strength 0..1. False with the reason when the device refused.
    bool Rumble(float strength, int milliseconds, std::string& error);
    void Stop();
    const std::string& name() const { return name_; }

private:
    Vibrator() = default;
    void* haptic_ = nullptr;  // SDL_Haptic
    std::string name_;
};

}  // namespace Platform
