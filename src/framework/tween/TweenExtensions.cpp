/*
 * Filters kill and complete requests before they reach a case or collection, so that null or
 * finished handles give false instead of a call. The span overloads apply a check to each element
 * and report nothing back.
 */
#include "framework/tween/TweenExtensions.h"

namespace Tallowick {

bool TweenExtensions::ExistsAndActive(const TweenCaseRef& tweenCase) {
    return tweenCase && tweenCase->IsActive();
}

bool TweenExtensions::KillActive(const TweenCaseRef& tweenCase) {
    if (!ExistsAndActive(tweenCase)) return false;
    tweenCase->Kill();
    return true;
}

void TweenExtensions::KillActive(std::span<const TweenCaseRef> tweenCases) {
    for (const TweenCaseRef& c : tweenCases)
        KillActive(c);
}

bool TweenExtensions::KillActive(const TweenCaseCollectionRef& collection) {
    // An empty collection counts as complete, so it returns false here as well.
    if (!collection || collection->IsComplete()) return false;
    collection->Kill();
    return true;
}

bool TweenExtensions::CompleteActive(const TweenCaseRef& tweenCase) {
    // Tests completion, not activity: a case that is inactive but not completed still gets the
    // call, whereas the span overload skips it.
    if (!tweenCase || tweenCase->IsCompleted()) return false;
    tweenCase->Complete();
    return true;
}

void TweenExtensions::CompleteActive(std::span<const TweenCaseRef> tweenCases) {
    for (const TweenCaseRef& c : tweenCases)
        if (ExistsAndActive(c)) c->Complete();
}

}  // namespace Tallowick
