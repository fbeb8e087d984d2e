// The power-ups: stock, purchase, selection and use, in database order. The board hands a tap to the
// selected power-up; the stock is consumed only when the tap hit something the power-up acts on.
#pragma once

#include <memory>
#include <vector>

#include "framework/utils/Callbacks.h"
#include "platform/core/Math.h"
#include "powerups/PUBehavior.h"
#include "powerups/PUSettings.h"

namespace Tallowick {

class IClickableObject;
class PUUIController;

using PowerUpCallback = MulticastCallback<PUType>;

class PUController {
public:
    // Attaches the saved records and makes one behaviour per entry; the panel, when given, gets its buttons.
    // Subscribes to the level flow's start and end.
    static void Init(PUDatabase database, PUUIController* panel = nullptr);
    static bool IsInitialised();

    static bool PurchasePowerUp(PUType type);
    static void AddPowerUp(PUType type, int amount);
    static void SetPowerUpAmount(PUType type, int amount);
    static bool SelectPowerUp(PUType type);
    static void UnselectPowerUp();
    // The board's tap routing calls these two; they need nothing linked, so the board and the tools built
    // on it do not depend on the power-ups.
    static PUBehavior* SelectedPU() { return selected_; }
    static void ApplyToElement(IClickableObject* clickableObject, Platform::Vector3 clickPosition) {
        if (applyHook_) applyHook_(clickableObject, clickPosition);
    }
    static bool UsePowerUp(PUType type);
    static void ResetPowerUp(PUType type);
    static void ResetPowerUps();
    static void UnlockPowerUp(PUType type);
    // Null (with the warning) for a type that is not registered.
    static PUBehavior* GetPowerUpBehavior(PUType type);
    static void ResetBehaviors();
    static int Amount(PUType type);

    static const std::vector<std::unique_ptr<PUBehavior>>& ActivePowerUps();
    static PUUIController* PowerUpsUIController();

    static PowerUpCallback& Used();
    static PowerUpCallback& Unlocked();
    // Raised with the new stock after every change (the replay transcript's "powerup-stock TYPE N").
    static MulticastCallback<PUType, int>& StockChanged();

    // Forgets everything (end of process, tests).
    static void Reset();

private:
    static void Apply(IClickableObject* clickableObject, Platform::Vector3 clickPosition);
    static inline PUBehavior* selected_ = nullptr;
    static inline void (*applyHook_)(IClickableObject*, Platform::Vector3) = nullptr;
};

}  // namespace Tallowick
