#include "framework/tween/TweenInitModule.h"

#include "framework/tween/Ease.h"
#include "framework/tween/TweenHost.h"
#include "platform/util/Log.h"

namespace Tallowick {

void TweenInitModule::CreateComponent() {
    Platform::GameObject* host = StartupObject();
    if (!host) {
        // Without the start-up object (tools, tests) the engine gets an object of its own.
        host = Platform::GameObject::Create("[TWEEN]");
    }
    host->AddComponent<TweenHost>()->Init(tweensUpdateCount, tweensFixedUpdateCount, tweensLateUpdateCount,
                                          verboseLogging);
    Ease::Init(customEasingFunctions);
}

std::unique_ptr<InitModule> TweenInitModule::FromContent(const JsonNode& settings) {
    auto m = std::make_unique<TweenInitModule>();
    auto capacity = [&](const char* key, int fallback) {
        int v = settings.Get(key, fallback);
        if (v < 0) settings[key].Fail("should not be negative");
        return v;
    };
    m->tweensUpdateCount = capacity("tweensUpdateCount", m->tweensUpdateCount);
    m->tweensFixedUpdateCount = capacity("tweensFixedUpdateCount", m->tweensFixedUpdateCount);
    m->tweensLateUpdateCount = capacity("tweensLateUpdateCount", m->tweensLateUpdateCount);
    m->verboseLogging = settings.Get("verboseLogging", false);
    if (auto list = settings.Find("customEasingFunctions")) {
        for (const JsonNode& e : list->Items())
            m->customEasingFunctions.emplace_back(e["name"].AsString(), ReadAnimationCurve(e["keys"]));
    }
    return m;
}

}  // namespace Tallowick
