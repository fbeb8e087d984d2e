// Freeze: the level countdown stops for the power-up's duration.
#pragma once

#include <memory>

#include "powerups/PUBehavior.h"

namespace Tallowick {

class PUTimerBehavior : public PUBehavior {
public:
    bool IsActive() const override;
    bool Activate() override;
    const PUTimer* GetTimer() const override { return timer_.get(); }
    void ResetBehavior() override;

private:
    void EndFreeze();
    std::unique_ptr<PUTimer> timer_;
};

}  // namespace Tallowick
