// The coin balance as the coin pills read it, over the currency service.
#pragma once

#include "ui/game/ICoinBalance.h"

namespace Tallowick {

class CoinsBalance final : public ICoinBalance {
public:
    // Null until the currencies are up.
    static CoinsBalance* Shared();
    int Amount() const override;
    SimpleIntCallback& AmountChanged() override { return changed_; }

private:
    SimpleIntCallback changed_;
};

}  // namespace Tallowick
