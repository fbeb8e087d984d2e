// Start-up module "Initializer Settings": the loader's control mode and the system-message canvas.
#pragma once

#include "framework/init/InitModule.h"

namespace Tallowick {

class InitializerInitModule : public InitModule {
public:
    static constexpr RegisterModuleAttribute ATTRIBUTE{"Initializer Settings", true, 999};
    static constexpr const char* DEFAULT_CANVAS_NAME = "[SYSTEM CANVAS]";

    std::string ModuleName() const override { return "Initializer Settings"; }
    void CreateComponent() override;

    static std::unique_ptr<InitModule> FromContent(const JsonNode& settings);

    bool manualControlMode = false;
    // Name of a registered template that carries the system-message component; empty for the built-in canvas.
    std::string systemMessageTemplate;
};

}  // namespace Tallowick
