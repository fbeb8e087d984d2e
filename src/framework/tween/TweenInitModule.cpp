#include "framework/tween/TweenInitModule.h"

#include <fmt/format.h>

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
    // The engine allocates its case arrays up front; a game runs with a few hundred at most.
    auto capacity = [&](const char* key, int fallback) {
        return settings.Get(key, fallback, 0, MAX_CAPACITY);
    };
    m->tweensUpdateCount = capacity("tweensUpdateCount", m->tweensUpdateCount);
    m->tweensFixedUpdateCount = capacity("tweensFixedUpdateCount", m->tweensFixedUpdateCount);
    m->tweensLateUpdateCount = capacity("tweensLateUpdateCount", m->tweensLateUpdateCount);
    m->verboseLogging = settings.Get("verboseLogging", false);
    if (auto list = settings.Find("customEasingFunctions")) {
        for (const JsonNode& e : list->Items(MAX_EASING_FUNCTIONS)) {
            std::string name = e["name"].AsString();
            // Only the first of two equal names could ever be used: the second is a mistake.
            for (const CustomEasingFunction& f : m->customEasingFunctions)
                if (f.name == name) e["name"].Fail(fmt::format("repeats the easing name \"{}\"", name));
            m->customEasingFunctions.emplace_back(std::move(name), ReadAnimationCurve(e["keys"]));
        }
    }
    return m;
}

}  // namespace Tallowick
