/*
 * Sets up the loader's control mode and puts one system-message object in place, preferably from a
 * named template and otherwise from the built-in canvas. FromContent fills the two settings from
 * JSON, and CreateComponent acts on them when the start-up object runs its modules.
 */
#include "startup/InitializerInitModule.h"

#include "platform/core/Template.h"
#include "platform/loop/App.h"
#include "platform/util/Log.h"
#include "startup/GameLoading.h"
#include "ui/SystemMessage.h"

namespace Tallowick {

void InitializerInitModule::CreateComponent() {
    if (manualControlMode) GameLoading::EnableManualControlMode();

    Platform::GameObject* startup = StartupObject();
    Platform::Transform* parent = startup ? &startup->transform() : nullptr;
    if (!systemMessageTemplate.empty()) {
        const Platform::Template* tpl = Platform::Template::Find(systemMessageTemplate);
        if (tpl) {
            auto built = tpl->Build();
            if (built && built->GetComponent<SystemMessage>()) {
                built->SetName(tpl->name());
                // With a start-up object the built canvas becomes its child; without one it goes
                // to the active scene's root.
                Platform::GameObject::Adopt(
                    std::move(built), parent,
                    parent ? nullptr : Platform::App::Current()->scenes().activeScene());
                return;
            }
        }
        Platform::Log::Warning(
            "[Initializer]: System message template '{}' is missing or has no SystemMessage; "
            "using the built-in canvas.",
            systemMessageTemplate);
    }
    // Reached when no template is named, and also after the warning, so a bad template name costs
    // the custom look but not the messages.
    SystemMessage* message = SystemMessage::CreateObject(DEFAULT_CANVAS_NAME);
    if (parent) message->transform().SetParent(parent, false);
}

std::unique_ptr<InitModule> InitializerInitModule::FromContent(const JsonNode& settings) {
    auto m = std::make_unique<InitializerInitModule>();
    m->manualControlMode = settings.Get("manualControlMode", false);
    // A missing or null entry leaves the name empty, which selects the built-in canvas.
    if (auto t = settings.Find("systemMessageTemplate"); t && !t->IsNull())
        m->systemMessageTemplate = t->AsString();
    return m;
}

}  // namespace Tallowick
