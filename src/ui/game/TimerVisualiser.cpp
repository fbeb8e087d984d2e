// Following the gameplay timer and writing its time.
#include "ui/game/TimerVisualiser.h"

#include <fmt/format.h>

#include "platform/core/GameObject.h"
#include "platform/ui/Image.h"
#include "platform/ui/Text.h"

namespace Tallowick {

using namespace Platform;

std::string TimerVisualiser::Format(TimeSpan span) {
    const long long total = std::max<long long>(0, span.count() / 1000);
    return fmt::format("{:02}:{:02}", (total / 60) % 60, total % 60);
}

void TimerVisualiser::Show(GameplayTimer& timer) {
    Unsubscribe();
    timer_ = &timer;
    gameObject().SetActive(true);
    // The timer may outlive this display or go first at the end of the scene: the listener checks for it,
    // and a destroyed display leaves the timer alone.
    token_ = timer.OnTimeSpanChanged().Add([self = Handle<TimerVisualiser>(this)](TimeSpan span) {
        if (self) self->OnTimeChanged(span);
    });
    OnTimeChanged(timer.CurrentTimeSpan());
}

void TimerVisualiser::Hide() {
    gameObject().SetActive(false);
    Unsubscribe();
}

void TimerVisualiser::OnTimeChanged(TimeSpan span) {
    if (timerText) timerText->SetText(Format(span));
}

void TimerVisualiser::SetFreezeFillAmount(float t) {
    if (!fillImage) return;
    fillImage->SetFillAmount(t);
    fillImage->SetEnabled(t > 0);
}

void TimerVisualiser::Unsubscribe() {
    if (timer_ && token_) timer_->OnTimeSpanChanged().Remove(token_);
    timer_ = nullptr;
    token_ = 0;
}

void TimerVisualiser::OnDestroy() {
    timer_ = nullptr;
    token_ = 0;
}

}  // namespace Tallowick
