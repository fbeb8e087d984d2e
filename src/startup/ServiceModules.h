// Start-up modules of the audio, currency and haptic services.
#pragma once

#include <optional>
#include <string>

#include "economy/CurrenciesController.h"
#include "framework/audio/AudioClips.h"
#include "framework/init/InitModule.h"
#include "platform/util/AnimationCurve.h"

namespace Tallowick {

class AudioInitModule : public InitModule {
public:
    static constexpr RegisterModuleAttribute ATTRIBUTE{"Audio Controller", true, 0};
    std::string ModuleName() const override { return "Audio Controller"; }
    void CreateComponent() override;
    static std::unique_ptr<InitModule> FromContent(const JsonNode& settings);

    std::string audioSettings;  // content file of the clip set
    std::optional<AudioClips> clips;  // read from it; none when the module names no file
    int audioSourcesPoolSize = 4;
    float maxDistance = 30;
    float spread = 180;
    Platform::AnimationCurve rolloffCurve = Platform::AnimationCurve::Linear(0, 1, 1, 0);
    bool created = false;
};

class CurrencyInitModule : public InitModule {
public:
    static constexpr RegisterModuleAttribute ATTRIBUTE{"Currencies", false, 0};
    std::string ModuleName() const override { return "Currencies"; }
    void CreateComponent() override;
    // Reads the database too, so that a broken one stops start-up with its message.
    static std::unique_ptr<InitModule> FromContent(const JsonNode& settings);

    std::string currenciesDatabase;  // content file
    CurrenciesDatabase database;
    bool created = false;
};

class HapticInitModule : public InitModule {
public:
    static constexpr RegisterModuleAttribute ATTRIBUTE{"Haptic", false, 0};
    std::string ModuleName() const override { return "Haptic"; }
    void CreateComponent() override;
    static std::unique_ptr<InitModule> FromContent(const JsonNode& settings);

    bool verboseLogging = false;
    bool created = false;
};

}  // namespace Tallowick
