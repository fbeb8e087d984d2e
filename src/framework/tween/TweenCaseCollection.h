// A group of cases with one callback for when all of them have completed.
#pragma once

#include <memory>
#include <vector>

#include "framework/tween/TweenCase.h"
#include "framework/utils/Callbacks.h"

namespace Tallowick {

class TweenCaseCollection;
// Each added case holds the collection through its completion listener until the engine removes the
// case, so a collection stays alive while any of its cases can still complete.
using TweenCaseCollectionRef = std::shared_ptr<TweenCaseCollection>;

class TweenCaseCollection : public std::enable_shared_from_this<TweenCaseCollection> {
    struct Key {};

public:
    // Always shared: the cases' listeners keep it.
    static TweenCaseCollectionRef Create() { return std::make_shared<TweenCaseCollection>(Key{}); }
    explicit TweenCaseCollection(Key) {}

    void AddTween(const TweenCaseRef& tweenCase);
    TweenCaseCollection& operator+=(const TweenCaseRef& tweenCase) {
        AddTween(tweenCase);
        return *this;
    }
    // True when every case has completed; true when empty.
    bool IsComplete() const;
    void Complete();
    void Kill();
    // Replaces the callback.
    void OnComplete(SimpleCallback::Listener callback);
    const std::vector<TweenCaseRef>& TweenCases() const { return tweenCases; }

private:
    void OnCaseCompleted();

    std::vector<TweenCaseRef> tweenCases;
    SimpleCallback tweensCompleted;
};

}  // namespace Tallowick
