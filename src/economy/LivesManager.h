// The player's lives: spent on starting and replaying levels, regenerating one per interval on the wall
// clock up to the maximum (also while the game is closed), and infinite for a rewarded period. Keeps every
// registered badge and popup current, four times a second.
#pragma once

#include <cstdint>

#include "economy/LivesData.h"
#include "economy/LivesDisplays.h"

namespace Tallowick {

class LivesSave;

class LivesManager {
public:
    static constexpr float REFRESH_INTERVAL = 0.25f;

    // Needs the save system loaded; takes the record "Lives" and catches up the time the game was closed.
    static void Init(LivesData data);
    static bool IsInitialised();
    static void Shutdown();
    // Real (unscaled) seconds; runs the routines every REFRESH_INTERVAL.
    static void Update(float unscaledDeltaTime);

    static const LivesData& Data();
    static int Lives();
    static void SetLifes(int count);
    static bool IsMaxLives();
    static bool IsInfinite();
    static void AddLife();
    static void RemoveLife();
    static void StartInfiniteLives(float seconds);
    // Seconds until the next life, or until the infinite period ends; 0 when full.
    static int64_t RemainingSeconds();

    // A life spent `delay` seconds from now, at most once: settled early when the level is left or the
    // game saves in between, so leaving or quitting inside the delay still spends it.
    static void RemoveLifeLater(float delay);
    static void SettlePendingLife();
    static bool HasPendingLife();

    // Each display is kept once; registering refreshes it at once.
    static void AddIndicator(ILivesIndicator* indicator);
    static void RemoveIndicator(ILivesIndicator* indicator);
    static void AddPanel(ILivesPanel* panel);
    static void RemovePanel(ILivesPanel* panel);

    static LivesSave* Save();

private:
    static void Step();
};

}  // namespace Tallowick
