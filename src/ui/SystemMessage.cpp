#include "ui/SystemMessage.h"

#include "platform/core/GameObject.h"
#include "platform/loop/Time.h"
#include "platform/util/Log.h"

namespace Tallowick {

SystemMessage* SystemMessage::CreateObject(const std::string& name) {
    auto* root = Platform::GameObject::Create(name);
    return root->AddComponent<SystemMessage>();
}

void SystemMessage::Awake() {
    if (!floatingMessage_) floatingMessage_ = this;
}

void SystemMessage::OnDestroy() {
    if (floatingMessage_.Get() == this) floatingMessage_.Reset();
}

void SystemMessage::ShowMessage(const std::string& message, float duration) {
    SystemMessage* m = floatingMessage_.Get();
    if (!m) {
        Platform::Log::Warning("[System Message]: no message canvas to show \"{}\"", message);
        return;
    }
    m->message_ = message;
    m->timeLeft_ = duration > 0 ? duration : 0;
    Platform::Log::Info("[System Message]: {}", message);
}

void SystemMessage::Update(float) {
    // Counts real time: a message stays readable while the game is paused.
    if (timeLeft_ > 0) timeLeft_ -= Platform::Time::unscaledDeltaTime();
}

}  // namespace Tallowick
