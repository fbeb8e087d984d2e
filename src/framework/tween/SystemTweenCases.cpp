/*
 * Builds waits out of tween cases that animate nothing: each step tests a predicate and completes
 * the case once it holds.
 */
#include "framework/tween/SystemTweenCases.h"

#include <cfloat>
#include <utility>

namespace Tallowick {

SystemTweenCases::WaitUntil::WaitUntil(std::function<bool()> done) : done_(std::move(done)) {
    // Keeps elapsed time from ending the wait in practice; the predicate does.
    duration = FLT_MAX;
}

void SystemTweenCases::WaitUntil::Invoke(float) {
    // An empty function counts as done, since calling it would throw.
    if (!done_ || done_()) Complete();
}

TweenCaseRef SystemTweenCases::WaitFor(std::function<bool()> done, bool unscaledTime,
                                       UpdateMethod updateMethod) {
    TweenCaseRef c = MakeTween<WaitUntil>(std::move(done));
    c->SetUnscaledMode(unscaledTime);
    c->SetUpdateMethod(updateMethod);
    return c->StartTween();
}

TweenCaseRef SystemTweenCases::OnCompleted(std::function<float()> progress, TweenCase::Callback onCompleted) {
    // The lambda itself is never empty, so WaitUntil's own check cannot catch a missing progress
    // function; it is tested here.
    TweenCaseRef c =
        MakeTween<WaitUntil>([progress = std::move(progress)] { return !progress || progress() >= 1.0f; });
    c->SetUnscaledMode(true);
    c->SetUpdateMethod(UpdateMethod::Frame);
    c->OnComplete(std::move(onCompleted));
    return c->StartTween();
}

}  // namespace Tallowick
