/*
 * Plays the shared button click and hands out the level countdown only while the gameplay timer is
 * enabled, so callers must expect null.
 */
#include "ui/pages/PageCommon.h"

#include "framework/audio/AudioController.h"
#include "game/LevelController.h"
#include "leveldata/GameData.h"

namespace Tallowick::PageCommon {

void ButtonSound() {
    AudioController::PlaySound(AudioController::AudioClips().buttonSound);
}

LevelTimer* TimedCountdown() {
    return GameData::Current().GameplayTimerEnabled() ? LevelController::Countdown() : nullptr;
}

}  // namespace Tallowick::PageCommon
