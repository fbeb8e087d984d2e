/*
 * Opens the first haptic device that can rumble and plays rumbles on it through SDL. A Vibrator
 * comes only from Open, which returns null when no device fits, so the other methods can count on
 * an open device.
 */
#include "platform/device/Vibrator.h"

#include <SDL.h>

#include <algorithm>

namespace Platform {

std::unique_ptr<Vibrator> Vibrator::Open() {
    if (SDL_WasInit(SDL_INIT_HAPTIC) == 0 && SDL_InitSubSystem(SDL_INIT_HAPTIC) != 0) return nullptr;
    for (int i = 0; i < SDL_NumHaptics(); ++i) {
        SDL_Haptic* h = SDL_HapticOpen(i);
        if (!h) continue;
        // SDL requires the rumble to be initialized before it can play. A device that fails here
        // is closed and the search goes on.
        if (SDL_HapticRumbleSupported(h) == SDL_TRUE && SDL_HapticRumbleInit(h) == 0) {
            std::unique_ptr<Vibrator> v(new Vibrator());
            v->haptic_ = h;
            const char* n = SDL_HapticName(i);
            v->name_ = n ? n : "";
            return v;
        }
        SDL_HapticClose(h);
    }
    SDL_QuitSubSystem(SDL_INIT_HAPTIC);
    return nullptr;
}

Vibrator::~Vibrator() {
    if (haptic_) {
        SDL_HapticClose(static_cast<SDL_Haptic*>(haptic_));
        SDL_QuitSubSystem(SDL_INIT_HAPTIC);
    }
}

bool Vibrator::Rumble(float strength, int milliseconds, std::string& error) {
    // Strength 1.5 plays as 1. A negative duration becomes 0, since the unsigned cast would turn
    // it into a very long one.
    if (SDL_HapticRumblePlay(static_cast<SDL_Haptic*>(haptic_), std::clamp(strength, 0.0f, 1.0f),
                             static_cast<Uint32>(std::max(0, milliseconds))) != 0) {
        error = SDL_GetError();
        return false;
    }
    return true;
}

void Vibrator::Stop() { SDL_HapticRumbleStop(static_cast<SDL_Haptic*>(haptic_)); }

}  // namespace Platform
