// Start-up module "Screen Settings": keeps the screen awake and sets the target frame rate.
#pragma once

#include "framework/init/InitModule.h"

namespace Tallowick {

class ScreenSettings : public InitModule {
public:
    enum class AllowedFrameRates { Rate30 = 30, Rate60 = 60, Rate90 = 90, Rate120 = 120 };
    static constexpr RegisterModuleAttribute ATTRIBUTE{"Screen Settings", false, 0};

    std::string ModuleName() const override { return "Screen Settings"; }
    void CreateComponent() override;

    static std::unique_ptr<InitModule> FromContent(const JsonNode& settings);

    bool setFrameRateAutomatically = false;
    AllowedFrameRates defaultFrameRate = AllowedFrameRates::Rate60;
    AllowedFrameRates batterySaveFrameRate = AllowedFrameRates::Rate30;
    int sleepTimeout = -1;
};

}  // namespace Tallowick
