// Start-up module "Tween": puts the tween engine's host on the start-up object and registers the custom
// easings.
#pragma once

#include <vector>

#include "framework/init/InitModule.h"
#include "framework/tween/CustomEasingFunction.h"

namespace Tallowick {

class TweenInitModule : public InitModule {
public:
    static constexpr RegisterModuleAttribute ATTRIBUTE{"Tween", true, 800};

    std::string ModuleName() const override { return "Tween"; }
    void CreateComponent() override;

    // Settings: {"customEasingFunctions": [{"name": "Pop", "keys": [[t, v, in, out], ...]}],
    //            "tweensUpdateCount": 300, ...}
    static std::unique_ptr<InitModule> FromContent(const JsonNode& settings);

    std::vector<CustomEasingFunction> customEasingFunctions;
    int tweensUpdateCount = 300;
    int tweensFixedUpdateCount = 30;
    int tweensLateUpdateCount = 0;
    bool verboseLogging = false;
};

}  // namespace Tallowick
