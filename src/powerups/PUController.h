// The power-up service as the board and the level flow see it. Seam: the power-up issue fills in selection
// and the behaviours; until then nothing is ever selected and no tap is handed over.
#pragma once

#include <array>
#include <climits>
#include <optional>

#include "board/ITapInterceptor.h"
#include "board/RaycastController.h"
#include "framework/utils/Events.h"
#include "game/GameEvents.h"
#include "leveldata/PUType.h"
#include "platform/core/Math.h"

namespace Tallowick {

class IClickableObject;

class PUController {
public:
    // Takes taps for the selected power-up and hears of the power-ups a completed level grants.
    static void Init() {
        RaycastController::AddInterceptor(tapTaker_, TapOrder::PowerUp);
        if (!levelCompletedToken_)
            levelCompletedToken_ = Events<GameEvent::LevelCompleted>::Subscribe([](const auto& e) {
                for (const PUPrice& reward : e.powerUps)
                    AddPowerUp(reward.powerUpType, reward.amount);
            });
    }
    // The selected power-up, if any.
    static std::optional<PUType> SelectedPU() { return std::nullopt; }
    // Hands a tapped piece to the selected power-up; false when none took it.
    static bool ApplyToElement(IClickableObject* /*element*/, Platform::Vector3 /*clickPosition*/) {
        return false;
    }
    // Adds to the stock of one power-up. Until the stock is saved, the grants are only counted.
    static void AddPowerUp(PUType type, int amount) {
        // Saturates: a stock at the int limit stays there instead of wrapping negative.
        int& stock = granted_[static_cast<int>(type)];
        if (amount > 0) stock = amount > INT_MAX - stock ? INT_MAX : stock + amount;
    }
    static int Granted(PUType type) { return granted_[static_cast<int>(type)]; }
    static void Reset() {
        granted_ = {};
        RaycastController::RemoveInterceptor(tapTaker_);
        Events<GameEvent::LevelCompleted>::Unsubscribe(levelCompletedToken_);
    }

private:
    struct TapTaker final : ITapInterceptor {
        bool TakeTap(IClickableObject& piece, Platform::Vector3 at) override {
            if (!SelectedPU()) return false;
            ApplyToElement(&piece, at);
            return true;
        }
    };

    static inline std::array<int, 4> granted_{};
    static inline TapTaker tapTaker_{};
    static inline Events<GameEvent::LevelCompleted>::Token levelCompletedToken_ = 0;
};

}  // namespace Tallowick
