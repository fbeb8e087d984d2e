// All authored levels, read from content, and the rule that picks the level served for a displayed level
// number, including random play past the last authored level.
#pragma once

#include <string>
#include <vector>

#include "board/MoveRule.h"
#include "game/level/LevelData.h"
#include "game/level/LevelSave.h"

namespace Tallowick {

class JsonNode;

class LevelDatabase {
public:
    static constexpr const char* FILE_NAME = "levels.json";
    static constexpr float SAME_PLACE_DISTANCE = StageData::SAME_PLACE_DISTANCE;
    static constexpr float POSITION_LIMIT = StageData::POSITION_LIMIT;
    static constexpr int MAX_LEVELS = 100000;
    // Displayed levels go on past the database with random ones; a save beyond this is damaged.
    static constexpr int MAX_DISPLAY_INDEX = 999999;
    static constexpr int MAX_STAGES = 50;
    static constexpr int MAX_POWER_UP_REWARD = 1000;  // of one kind, per level
    static constexpr int MAX_COINS_REWARD = 1000000000;

    LevelDatabase() = default;
    explicit LevelDatabase(std::vector<LevelData> levels) : levels_(std::move(levels)) {}

    const std::vector<LevelData>& Levels() const { return levels_; }
    int AmountOfLevels() const { return static_cast<int>(levels_.size()); }
    // Null when the index is outside the database.
    const LevelData* GetLevel(int index) const;

    // d itself when inside the database; past it `last` when replaying, else a random level marked for the
    // randomizer (or `last`, marked or not). With nothing drawable it draws from every level and warns.
    // -1 for an empty database.
    int GetRandomLevelIndex(int displayLevelNumber, int lastPlayedLevelNumber, bool replayingLevel) const;

    // The database index to play for displayed index d, with the save updated. A replay of a random level
    // keeps its level; a saved index outside this database is not used (see docs/levels.md). -1 when empty.
    int ChooseLevel(LevelSave& save, int displayIndex) const;

    // The first-level tutorial moves the screw of base hole 1 into base hole 0 of level 1's first stage.
    bool FitsFirstLevelTutorial(std::string& problem) const;

    // Reads and checks every field and invariant; throws ContentError naming the file, level, stage, field.
    static LevelDatabase FromJson(const JsonNode& root);
    // On failure logs the one message, leaves `out` alone and returns false.
    static bool Load(const std::string& fileName, LevelDatabase& out, std::string* error = nullptr);
    // Starts reading the file on a worker thread; the next Load of the same file takes what it read (and
    // writes its log lines then) instead of reading again.
    static void Preload(const std::string& fileName);
    // Drops a read that no Load took (waiting for it to end).
    static void ForgetPreload();

private:
    int DrawRandomLevel(int last) const;

    std::vector<LevelData> levels_;
};

}  // namespace Tallowick
