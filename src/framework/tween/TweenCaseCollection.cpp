// Completion of a group of cases.
#include "framework/tween/TweenCaseCollection.h"

namespace Tallowick {

void TweenCaseCollection::AddTween(const TweenCaseRef& tweenCase) {
    if (!tweenCase) return;
    tweenCases.push_back(tweenCase);
    // The listener captures a shared pointer to this collection, so the collection must already be
    // owned by a shared_ptr, as Create guarantees; shared_from_this fails otherwise.
    tweenCase->OnComplete([self = shared_from_this()] { self->OnCaseCompleted(); });
}

bool TweenCaseCollection::IsComplete() const {
    for (const TweenCaseRef& c : tweenCases)
        if (!c->IsCompleted()) return false;
    return true;
}

void TweenCaseCollection::Complete() {
    for (const TweenCaseRef& c : tweenCases)
        c->Complete();
}

void TweenCaseCollection::Kill() {
    for (const TweenCaseRef& c : tweenCases)
        c->Kill();
}

void TweenCaseCollection::OnComplete(SimpleCallback::Listener callback) {
    // Add appends to a multicast list, so without this the earlier listener would run too.
    tweensCompleted.Clear();
    tweensCompleted.Add(std::move(callback));
}

// Runs for each completing case. With three cases, a completion that still finds another
// unfinished does nothing.
void TweenCaseCollection::OnCaseCompleted() {
    if (IsComplete() && tweensCompleted) tweensCompleted.Invoke();
}

}  // namespace Tallowick
