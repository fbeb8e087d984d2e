/*
 * Holds the process-wide vibration state and passes play requests on to one backend. Init loads
 * the saved switch, settles the backend and registers the light pattern; until it has succeeded,
 * Play does nothing. The backend is either handed in through SetWrapper or opened on first need by
 * Wrap. Changing the switch writes it to the save object and tells the StateChanged listeners.
 */
#include "framework/haptic/Haptic.h"

#include "framework/haptic/DeviceHapticWrapper.h"
#include "framework/save/SaveController.h"
#include "framework/save/SimpleSaves.h"
#include "platform/util/Log.h"

namespace Tallowick {

namespace {
struct State {
    bool active = false;
    bool initialized = false;
    bool verbose = false;
    // Set once the device has been tried, even without success, so that a machine with no vibrator
    // isn't probed on every call.
    bool wrapperChosen = false;
    std::unique_ptr<BaseHapticWrapper> wrapper;
    SimpleBoolSave* save = nullptr;
    MulticastCallback<bool> stateChanged;
};
State& S() {
    // Created on first use, so callers don't depend on the order in which static objects are
    // built.
    static State s;
    return s;
}
BaseHapticWrapper* Wrap() {
    State& s = S();
    if (!s.wrapperChosen) {
        s.wrapperChosen = true;
        if (!s.wrapper) s.wrapper = DeviceHapticWrapper::CreateIfAvailable();
    }
    return s.wrapper.get();
}
}  // namespace

const HapticPattern& Haptic::PATTERN_LIGHT() {
    static const HapticPattern p{"light", {HapticEvent{1.0f, 0.0f, 0.0f, 0.3f}}};
    return p;
}

void Haptic::Init() {
    State& s = S();
    s.save = SaveController::GetSaveObject<SimpleBoolSave>("haptic");
    // A missing save object counts as switched off.
    s.active = s.save && s.save->value;
    BaseHapticWrapper* w = Wrap();
    if (!w) {
        Platform::Log::Warning("[Haptic]: Unsupported platform");
        return;
    }
    s.initialized = true;
    w->SetVerbose(s.verbose);
    w->Init();
    w->RegisterPattern(PATTERN_LIGHT());
}

bool Haptic::IsActive() { return S().active; }

void Haptic::SetActive(bool active) {
    State& s = S();
    s.active = active;
    // Before Init there is no save object, so the change stays in memory and Init replaces it with
    // the saved value.
    if (s.save) {
        s.save->value = active;
        SaveController::MarkAsSaveIsRequired();
    }
    if (s.verbose) Platform::Log::Info("[Haptic]: Haptic state changed: {}", active ? "Active" : "Disabled");
    s.stateChanged.Invoke(active);
}

bool Haptic::IsInitialized() { return S().initialized; }
bool Haptic::VerboseLogging() { return S().verbose; }

void Haptic::EnableVerboseLogging() {
    S().verbose = true;
    if (S().wrapper) S().wrapper->SetVerbose(true);
}

void Haptic::Play(const HapticData& data) { Play(data.Duration, data.Intensity); }

void Haptic::Play(float duration, float intensity) {
    State& s = S();
    // The negated test rejects a NaN duration as well. Intensity isn't checked, because 0 is still
    // the weakest vibration, as HAPTIC_LIGHT uses it.
    if (!s.active || !s.initialized || !s.wrapper || !(duration > 0)) return;
    s.wrapper->Play(duration, intensity);
}

// Only the ID is used, so the pattern must have been registered first.
void Haptic::Play(const HapticPattern& pattern) { Play(pattern.ID); }

void Haptic::Play(const std::string& patternID) {
    State& s = S();
    if (!s.active || !s.initialized || !s.wrapper) return;
    s.wrapper->Play(patternID);
}

void Haptic::RegisterPattern(const HapticPattern& pattern) {
    // Goes through Wrap rather than the stored pointer, so patterns can be registered before Init.
    if (BaseHapticWrapper* w = Wrap()) w->RegisterPattern(pattern);
}

MulticastCallback<bool>& Haptic::StateChanged() { return S().stateChanged; }

void Haptic::SetWrapper(std::unique_ptr<BaseHapticWrapper> wrapper) {
    State& s = S();
    s.wrapper = std::move(wrapper);
    // Passing null lets Wrap look for the device again. Either way Init must run once more before
    // anything plays, and patterns registered with the old backend go with it.
    s.wrapperChosen = s.wrapper != nullptr;
    s.initialized = false;
}

BaseHapticWrapper* Haptic::Wrapper() { return S().wrapper.get(); }

void Haptic::Reset() { S() = State{}; }

}  // namespace Tallowick
