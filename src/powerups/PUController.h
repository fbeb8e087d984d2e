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
    // The game page's row: it gets one button per power-up and hears of every change from now on.
    static void AttachPanel(PUUIController* panel);

    static bool PurchasePowerUp(PUType type);
    static void AddPowerUp(PUType type, int amount);
    static void SetPowerUpAmount(PUType type, int amount);
    static bool SelectPowerUp(PUType type);
    static void UnselectPowerUp();
    static PUBehavior* SelectedPU();
    // A board tap for the selected power-up (the board hands it over through the power-up's tap
    // interceptor); the selection ends whether it hit or not.
    static void ApplyToElement(IClickableObject* clickableObject, Platform::Vector3 clickPosition);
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
    // Raised with the new stock after every change.
    static MulticastCallback<PUType, int>& StockChanged();

    // Forgets everything (end of process, tests).
    static void Reset();
};

}  // namespace Tallowick
