// Start-up module "Tween": puts the tween engine's host on the start-up object and registers the custom
// easings.
#pragma once

#include <cstddef>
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
    static constexpr int MAX_CAPACITY = 100000;
    static constexpr std::size_t MAX_EASING_FUNCTIONS = 256;

    int tweensUpdateCount = 300;
    int tweensFixedUpdateCount = 30;
    int tweensLateUpdateCount = 0;
    bool verboseLogging = false;
};

}  // namespace Tallowick
