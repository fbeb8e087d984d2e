/*
 * Turns haptic patterns into motor segments and keeps them by the hash of their ID, so that
 * playing by name is a lookup rather than a conversion. RegisterPattern converts once through
 * Convert, and a backend's Play fetches the result with Find. The recording backend at the end
 * stores what it would have played instead of driving a motor.
 */
#include "framework/haptic/BaseHapticWrapper.h"

#include <algorithm>
#include <exception>

#include "framework/utils/NameHash.h"
#include "platform/util/Log.h"

namespace Tallowick {

void BaseHapticWrapper::RegisterPattern(const HapticPattern& pattern) {
    const int32_t hash = NameHash(pattern.ID);
    // The first registration wins: a later pattern with the same ID, or with another ID of equal
    // hash, is dropped.
    if (registeredPatterns_.contains(hash)) return;
    registeredPatterns_[hash] = Convert(pattern);
}

const MotorPattern* BaseHapticWrapper::Find(const std::string& patternID) const {
    auto it = registeredPatterns_.find(NameHash(patternID));
    return it == registeredPatterns_.end() ? nullptr : &it->second;
}

void BaseHapticWrapper::Log(const std::string& message) const {
    if (verbose_) Platform::Log::Info("[Haptic]: {}", message);
}

void BaseHapticWrapper::Try(const std::function<void()>& action, const std::string& errorMessage) const {
    try {
        action();
    } catch (const std::exception& e) {
        Platform::Log::Error("[Haptic]: {}", errorMessage);
        Platform::Log::Error(e.what());
    } catch (...) {
        Platform::Log::Error("[Haptic]: {}", errorMessage);
    }
}

int32_t BaseHapticWrapper::Amplitude(float intensity) {
    if (!(intensity == intensity)) intensity = 0;  // NaN
    // Adding 1 keeps 0 free to mean a pause: intensity 0 gives 1, 0.5 gives 128 and 1 gives 255.
    return static_cast<int32_t>(std::clamp(intensity, 0.0f, 1.0f) * 254) + 1;
}

int64_t BaseHapticWrapper::Milliseconds(float seconds) {
    // Written as a negation so that NaN gives 0 too.
    if (!(seconds > 0)) return 0;
    // The one-hour cap gives at most 3600000, which still fits the int the device backend casts
    // to.
    return static_cast<int64_t>(std::min(seconds, 3600.0f) * 1000);
}

MotorPattern BaseHapticWrapper::Convert(const HapticPattern& pattern) {
    MotorPattern out;
    float cursor = 0;
    for (const HapticEvent& e : pattern.Pattern) {
        // The cursor is the end of the previous event, and only a gap after it becomes a pause.
        // Full-strength events at 0 s and 0.5 s, each 0.25 s long, give timings 250, 250, 250 and
        // amplitudes 255, 0, 255.
        if (e.StartTime > cursor) {
            out.timings.push_back(Milliseconds(e.StartTime - cursor));
            out.amplitudes.push_back(0);
        }
        out.timings.push_back(Milliseconds(e.Duration));
        out.amplitudes.push_back(Amplitude(e.Intensity));
        cursor = e.StartTime + e.Duration;
    }
    return out;
}

void RecordingHapticWrapper::Play(float duration, float intensity) {
    calls.push_back({{Milliseconds(duration)}, {Amplitude(intensity)}, {}});
}

void RecordingHapticWrapper::Play(const std::string& patternID) {
    if (const MotorPattern* p = Find(patternID)) calls.push_back({p->timings, p->amplitudes, patternID});
}

}  // namespace Tallowick
