// The toast banner near the top of the screen. The canvas and its looks arrive with the UI toolkit; until
// then the object exists, keeps the last message and its time left, so the start-up path and callers are
// real.
#pragma once

#include <string>

#include "platform/core/Component.h"

namespace Platform {
class GameObject;
}

namespace Tallowick {

class SystemMessage : public Platform::Component {
public:
    // Builds the message canvas in code under the given name.
    static SystemMessage* CreateObject(const std::string& name);
    static void ShowMessage(const std::string& message, float duration);
    static SystemMessage* Instance() { return floatingMessage_.Get(); }

    const std::string& message() const { return message_; }
    bool isShown() const { return timeLeft_ > 0; }
    void OnPanelClick() { timeLeft_ = 0; }

protected:
    void Awake() override;
    void Update(float dt) override;
    void OnDestroy() override;

private:
    static inline Platform::Handle<SystemMessage> floatingMessage_{};
    std::string message_;
    float timeLeft_ = 0;
};

}  // namespace Tallowick
