// The level countdown on the game page, with the fill that shows how much of a freeze is left.
#pragma once

#include <string>

#include "game/timer/GameplayTimer.h"
#include "platform/core/Component.h"

namespace Platform {
class Image;
class Text;
}  // namespace Platform

namespace Tallowick {

class TimerVisualiser : public Platform::Component {
public:
    Platform::Text* timerText = nullptr;
    Platform::Image* fillImage = nullptr;

    // Shows the display and follows the timer until Hide.
    void Show(GameplayTimer& timer);
    void Hide();
    void OnTimeChanged(TimeSpan span);
    // 0 hides the freeze fill, 1 fills it.
    void SetFreezeFillAmount(float t);

    bool IsFollowing() const { return timer_ != nullptr; }
    // Minutes and seconds, two digits each.
    static std::string Format(TimeSpan span);

protected:
    void OnDestroy() override;

private:
    void Unsubscribe();
    GameplayTimer* timer_ = nullptr;
    TimeSpanCallback::Token token_ = 0;
};

}  // namespace Tallowick
