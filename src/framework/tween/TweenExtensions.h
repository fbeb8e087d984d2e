// Null-safe checks and controls on cases the game keeps around (which may be null or long finished).
#pragma once

#include <span>

#include "framework/tween/TweenCase.h"
#include "framework/tween/TweenCaseCollection.h"

namespace Tallowick {

struct TweenExtensions {
    static bool ExistsAndActive(const TweenCaseRef& tweenCase);
    // Kills the case if it is set and active; true when it did.
    static bool KillActive(const TweenCaseRef& tweenCase);
    static void KillActive(std::span<const TweenCaseRef> tweenCases);
    // Kills the cases of a collection that has not completed; true when it did.
    static bool KillActive(const TweenCaseCollectionRef& collection);
    // Completes the case if it is set and not completed; true when it did.
    static bool CompleteActive(const TweenCaseRef& tweenCase);
    static void CompleteActive(std::span<const TweenCaseRef> tweenCases);
};

}  // namespace Tallowick
