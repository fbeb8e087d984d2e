/*
 * Keeps one settings record in a function-local static, built with defaults on first use;
 * SetCurrent overwrites it in place, so references from Current() see the new values.
 */
#include "game/GameData.h"

namespace Tallowick {

namespace {
GameData& Data() {
    static GameData data;
    return data;
}
}  // namespace

const GameData& GameData::Current() {
    return Data();
}

void GameData::SetCurrent(const GameData& data) {
    Data() = data;
}

}  // namespace Tallowick
