/*
 * Puts the level map and, on request, the fortune wheel on screen with log lines standing in for
 * the game's reactions. The map is built whatever the wheel argument says, and the wheel is
 * skipped when that is empty.
 */
#include "startup/MapWheelDemo.h"

#include "framework/tween/Tween.h"
#include "platform/core/GameObject.h"
#include "platform/ui/CanvasScaler.h"
#include "platform/util/Log.h"
#include "ui/map/MapBehavior.h"
#include "ui/map/MapBuilder.h"
#include "ui/map/MapLevelBehavior.h"
#include "ui/wheel/Demo.h"
#include "ui/wheel/FortuneSpinWheelController.h"
#include "ui/wheel/FortuneWheel.h"
#include "ui/wheel/SpinWheelBuilder.h"

namespace Tallowick {

void MapWheelDemo::Build(Platform::TextureLibrary& textures, int highestLevel, const std::string& wheel) {
    if (MapBehavior* map = MapBuilder::Build(textures)) {
        // Endless levels, so any highest level has its node.
        map->SetProgress({highestLevel - 1, 0, true});
        map->Show();
        // The callback gets a zero-based index, so index 4 is logged as level 5.
        MapLevelBehavior::OnLevelClicked.Add(
            [](int level) { Platform::Log::Info("[Map]: level {} tapped", level + 1); });
    }
    if (wheel.empty()) return;
    Platform::GameObject* ui = Platform::CanvasScaler::CreateScreenCanvas("Wheel UI", {1080, 1920});
    SpinWheelScreen screen = SpinWheelBuilder::Build(*ui);
    screen.demo->showInterstitial = [] { Platform::Log::Info("[Wheel]: interstitial requested"); };
    screen.controller->Open();
    // "open" leaves the wheel at rest; other non-empty values go on to the delayed spin.
    if (wheel == "open") return;
    Demo* demo = screen.demo;
    // Past the loading screen, so a screenshot a second later catches the wheel turning.
    Tween::DelayedCall(2.2f, [demo] { demo->OnSpinClicked(); });
}

}  // namespace Tallowick
