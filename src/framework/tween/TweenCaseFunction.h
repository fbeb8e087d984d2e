// Base of the value animations: the animated object, and the values the animation runs between.
#pragma once

#include <utility>

#include "framework/tween/TweenCase.h"

namespace Tallowick {

template <class TObject, class TValue>
class TweenCaseFunction : public TweenCase {
public:
    TweenCaseFunction(TObject tweenObject, TValue resultValue)
        : tweenObject(std::move(tweenObject)), resultValue(std::move(resultValue)) {}

    const TValue& StartValue() const { return startValue; }
    const TValue& ResultValue() const { return resultValue; }

protected:
    TObject tweenObject;
    TValue startValue{};
    TValue resultValue;
};

}  // namespace Tallowick
