/*
 * Keeps the stock of each registered power-up and carries its use from tap to payment, with the
 * state in one static State reached through S(). Init must run first: it builds the behaviours
 * from the database and hooks them to the level events and the board's taps. A selected power-up
 * gets the next board tap through the interceptor, and a hit goes through Consumed to SetStock,
 * which writes the saved record and tells the listeners. UsePowerUp takes the same path without a
 * selection. Reset removes the hooks and empties the state, and a second Init calls it before
 * starting again.
 */
#include "powerups/PUController.h"

#include <algorithm>
#include <cstdint>
#include <map>

#include "board/ITapInterceptor.h"
#include "board/RaycastController.h"
#include "economy/CurrenciesController.h"
#include "framework/audio/AudioController.h"
#include "framework/save/SaveController.h"
#include "framework/utils/Events.h"
#include "game/GameController.h"
#include "game/GameEvents.h"
#include "game/LevelController.h"
#include "leveldata/PUPrice.h"
#include "platform/util/Log.h"
#include "powerups/PUDestroyPlankBehavior.h"
#include "powerups/PUEvents.h"
#include "powerups/PUExtraHoleBehavior.h"
#include "powerups/PURemoveScrewBehavior.h"
#include "powerups/PUTimerBehavior.h"
#include "powerups/PUUIController.h"

namespace Tallowick {

using Platform::Log;

namespace {

// The behaviours are owned by behaviors, while link and selected hold plain pointers to them, so
// no behaviour may be destroyed while either still refers to it.
struct State {
    // Init hands each behaviour the address of its entry in here, so the list must not grow or be
    // reordered afterwards.
    PUDatabase database;
    std::vector<std::unique_ptr<PUBehavior>> behaviors;
    std::map<PUType, PUBehavior*> link;
    PUUIController* panel = nullptr;
    PowerUpCallback used, unlocked;
    MulticastCallback<PUType, int> stockChanged;
    PUBehavior* selected = nullptr;
    Events<GameEvent::LevelCompleted>::Token rewarded = 0;
    SimpleCallback::Token loaded = 0, left = 0, completed = 0, failed = 0;
    bool initialised = false;
};
State& S() {
    static State s;
    return s;
}

const AudioClip ACTIVATE_SOUND{"powerUpActivate"};

// A board tap goes to the selected power-up instead of the screw logic.
struct TapTakerImpl final : ITapInterceptor {
    // Returns true even when the power-up refuses the piece, so a tap that misses does not reach
    // the screw logic as well.
    bool TakeTap(IClickableObject& piece, Platform::Vector3 at) override {
        if (!PUController::SelectedPU()) return false;
        PUController::ApplyToElement(&piece, at);
        return true;
    }
};
ITapInterceptor& TapTaker() {
    static TapTakerImpl taker;
    return taker;
}

PUBehavior* Lookup(PUType type) {
    auto it = S().link.find(type);
    if (it == S().link.end()) {
        Log::Warning("[Power Ups]: Power up with type {} isn't registered.", ToString(type));
        return nullptr;
    }
    return it->second;
}

// A type added to PUType needs a case here, because Init uses the result without testing it for
// null.
std::unique_ptr<PUBehavior> MakeBehavior(PUType type) {
    switch (type) {
        case PUType::DestroyPlank:
            return std::make_unique<PUDestroyPlankBehavior>();
        case PUType::AddExtraHole:
            return std::make_unique<PUExtraHoleBehavior>();
        case PUType::RemoveScrew:
            return std::make_unique<PURemoveScrewBehavior>();
        case PUType::Timer:
            return std::make_unique<PUTimerBehavior>();
    }
    return nullptr;
}

void RedrawButtons() {
    if (S().panel) S().panel->RedrawPanels();
}

// Every stock change is saved at the next save point and told to the listeners.
void SetStock(PUBehavior& b, int amount) {
    PUSave* save = b.Settings().save;
    if (!save) return;
    save->Amount = amount;
    b.SetDirty();
    SaveController::MarkAsSaveIsRequired();
    S().stockChanged.Invoke(b.Type(), amount);
    Events<PowerUpEvent::StockChanged>::Raise({b.Type(), amount});
}

// The panel and the listeners are called after the stock is lowered, so they read the new amount.
// A stock of 3 becomes 2, and the max keeps a stock of 0 at 0.
void Consumed(PUBehavior& b) {
    AudioController::PlaySound(ACTIVATE_SOUND);
    SetStock(b, std::max(0, b.Settings().Amount() - 1));
    if (S().panel) S().panel->OnPowerUpUsed(b);
    S().used.Invoke(b.Type());
    Events<PowerUpEvent::Used>::Raise({b.Type()});
}

}  // namespace

void PUController::Init(PUDatabase database, PUUIController* panel) {
    State& s = S();
    if (s.initialised) Reset();
    // Moved into the state before the loop, since the behaviours are given addresses of these
    // entries and the parameter is gone once Init returns.
    s.database = std::move(database);
    for (PUSettings& settings : s.database.powerUps) {
        if (s.link.count(settings.type)) {
            Log::Error("[Power Ups]: power up {} is listed twice; the first is kept.",
                       ToString(settings.type));
            continue;
        }
        settings.InitialiseSave();
        auto behavior = MakeBehavior(settings.type);
        behavior->InitialiseSettings(&settings);
        behavior->Init();
        s.link[settings.type] = behavior.get();
        s.behaviors.push_back(std::move(behavior));
    }
    s.panel = panel;
    if (panel) panel->Initialise();
    // The index counts from 0 and the panel is given a level counted from 1, so index 4 is passed
    // as level 5.
    s.loaded = LevelController::LevelLoaded().Add([] {
        if (S().panel) S().panel->OnLevelStarted(LevelController::DisplayedLevelIndex() + 1);
    });
    s.left = LevelController::LevelLeft().Add([] { ResetBehaviors(); });
    // A first completion's power-ups.
    s.rewarded = Events<GameEvent::LevelCompleted>::Subscribe([](const GameEvent::LevelCompleted& e) {
        for (const PUPrice& reward : e.powerUps)
            AddPowerUp(reward.powerUpType, reward.amount);
    });
    RaycastController::AddInterceptor(TapTaker(), TapOrder::PowerUp);
    auto finished = [] {
        if (S().panel)
            S().panel->OnLevelFinished();
        else
            ResetBehaviors();
    };
    s.completed = GameController::LevelCompletedShown().Add(finished);
    s.failed = GameController::LevelFailedShown().Add(finished);
    s.initialised = true;
}

void PUController::AttachPanel(PUUIController* panel) {
    S().panel = panel;
    if (panel) panel->Initialise();
}

bool PUController::IsInitialised() {
    return S().initialised;
}

bool PUController::PurchasePowerUp(PUType type) {
    PUBehavior* b = Lookup(type);
    // Checked before paying, because SetStock does nothing without a record and the price would be
    // lost.
    if (!b || !b->Settings().save) return false;
    const PUSettings& settings = b->Settings();
    // Coins and stock change together, before any save point can come between them.
    if (!CurrenciesController::Substract(settings.currencyType, settings.price)) return false;
    SetStock(*b, settings.Amount() + settings.purchaseAmount);
    RedrawButtons();
    return true;
}

void PUController::AddPowerUp(PUType type, int amount) {
    PUBehavior* b = Lookup(type);
    if (!b) return;
    // Added in 64 bits and then clamped: a stock of 2 with an amount of -5 gives 0, and 2147483647
    // plus 1 stays at 2147483647.
    const long long sum = static_cast<long long>(b->Settings().Amount()) + amount;
    SetStock(*b, static_cast<int>(std::clamp<long long>(sum, 0, INT32_MAX)));
    RedrawButtons();
}

void PUController::SetPowerUpAmount(PUType type, int amount) {
    if (PUBehavior* b = Lookup(type)) SetStock(*b, std::max(0, amount));
    RedrawButtons();
}

// Picking the selected power-up again switches it off and returns false, as do an unregistered
// type and a busy power-up.
bool PUController::SelectPowerUp(PUType type) {
    PUBehavior* b = Lookup(type);
    if (!b) return false;
    if (S().selected == b) {
        S().selected = nullptr;
        b->OnDeselected();
        return false;
    }
    if (b->IsBusy()) return false;
    UnselectPowerUp();
    S().selected = b;
    b->OnSelected();
    return true;
}

void PUController::UnselectPowerUp() {
    if (PUBehavior* b = S().selected) {
        S().selected = nullptr;
        b->OnDeselected();
    }
}

PUBehavior* PUController::SelectedPU() {
    return S().selected;
}

void PUController::ApplyToElement(IClickableObject* clickableObject, Platform::Vector3 clickPosition) {
    // Held locally: what the power-up sets off (a stage or level ending) may run anything in between.
    PUBehavior* b = S().selected;
    if (!b) return;
    if (b->ApplyToElement(clickableObject, clickPosition)) Consumed(*b);
    // The selection may have been cleared or changed by what ran above; the test keeps
    // OnDeselected from being called twice and a newer selection from being lost.
    if (S().selected == b) {
        S().selected = nullptr;
        b->OnDeselected();
    }
}

bool PUController::UsePowerUp(PUType type) {
    PUBehavior* b = Lookup(type);
    // Tested from left to right: a busy power-up is not activated, and a refused activation takes
    // no stock.
    if (!b || b->IsBusy() || !b->Activate()) return false;
    Consumed(*b);
    return true;
}

void PUController::ResetPowerUp(PUType type) {
    if (PUBehavior* b = Lookup(type)) SetStock(*b, 0);
    RedrawButtons();
}

void PUController::ResetPowerUps() {
    for (auto& b : S().behaviors)
        SetStock(*b, 0);
    RedrawButtons();
}

void PUController::UnlockPowerUp(PUType type) {
    // Searched directly and not through Lookup, so an unregistered type passes without a warning.
    auto it = S().link.find(type);
    if (it == S().link.end()) return;
    PUSave* save = it->second->Settings().save;
    if (!save || save->IsUnlocked) return;
    save->IsUnlocked = true;
    SaveController::MarkAsSaveIsRequired();
    S().unlocked.Invoke(type);
}

PUBehavior* PUController::GetPowerUpBehavior(PUType type) {
    return Lookup(type);
}

void PUController::ResetBehaviors() {
    for (auto& b : S().behaviors)
        b->ResetBehavior();
}

int PUController::Amount(PUType type) {
    auto it = S().link.find(type);
    return it == S().link.end() ? 0 : it->second->Settings().Amount();
}

const std::vector<std::unique_ptr<PUBehavior>>& PUController::ActivePowerUps() {
    return S().behaviors;
}
PUUIController* PUController::PowerUpsUIController() {
    return S().panel;
}
PowerUpCallback& PUController::Used() {
    return S().used;
}
PowerUpCallback& PUController::Unlocked() {
    return S().unlocked;
}
MulticastCallback<PUType, int>& PUController::StockChanged() {
    return S().stockChanged;
}

// The level, reward and tap hooks come off first, then the behaviours are reset while their
// settings still exist, and the state is replaced last. That also drops the panel and whoever
// subscribed to Used, Unlocked or StockChanged, so they have to be attached again.
void PUController::Reset() {
    State& s = S();
    LevelController::LevelLoaded().Remove(s.loaded);
    LevelController::LevelLeft().Remove(s.left);
    Events<GameEvent::LevelCompleted>::Unsubscribe(s.rewarded);
    RaycastController::RemoveInterceptor(TapTaker());
    GameController::LevelCompletedShown().Remove(s.completed);
    GameController::LevelFailedShown().Remove(s.failed);
    for (auto& b : s.behaviors)
        b->ResetBehavior();
    s = State{};
}

}  // namespace Tallowick
