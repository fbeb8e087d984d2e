// What the coin display reads: the balance and its change. The currency service implements it; until then
// the display shows an empty balance.
#pragma once

#include "framework/utils/Callbacks.h"

namespace Tallowick {

class ICoinBalance {
public:
    virtual ~ICoinBalance() = default;
    virtual int Amount() const = 0;
    // Raised with the new amount after it changed.
    virtual SimpleIntCallback& AmountChanged() = 0;
};

}  // namespace Tallowick
