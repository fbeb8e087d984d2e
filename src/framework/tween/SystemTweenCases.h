// Waits that end on an outside condition: a predicate that becomes true (e.g. a particle system that
// stopped), or an asynchronous operation whose progress reaches 1.
#pragma once

#include <functional>

#include "framework/tween/TweenCase.h"

namespace Tallowick {

struct SystemTweenCases {
    // Checks the predicate every step and completes once it holds.
    class WaitUntil : public TweenCase {
    public:
        explicit WaitUntil(std::function<bool()> done);
        bool Validate() override { return true; }
        void Invoke(float deltaTime) override;
        void DefaultComplete() override {}

    private:
        std::function<bool()> done_;
    };

    static TweenCaseRef WaitFor(std::function<bool()> done, bool unscaledTime = false,
                                UpdateMethod updateMethod = UpdateMethod::Frame);
    // Unscaled, in the frame phase; onCompleted is the completion callback.
    static TweenCaseRef OnCompleted(std::function<float()> progress, TweenCase::Callback onCompleted);
};

}  // namespace Tallowick
