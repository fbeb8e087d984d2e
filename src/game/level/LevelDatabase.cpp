// Reading and checking the level file, and choosing which level serves a displayed level number.
#include "game/level/LevelDatabase.h"

#include <fmt/format.h>

#include <cmath>
#include <filesystem>
#include <future>
#include <optional>
#include <initializer_list>
#include <string_view>

#include "framework/content/Content.h"
#include "platform/util/Log.h"
#include "platform/util/Random.h"

namespace Tallowick {

namespace {

constexpr std::size_t MAX_REWARD_ENTRIES = 16;

// A power-up may be given by name or by integer, and both forms must map to a known type. Nothing
// is returned after the last Fail, so this relies on Fail never coming back to its caller.
PUType ReadPUType(const JsonNode& n) {
    PUType t{};
    if (n.raw().is_string()) {
        if (!TryParse(n.AsString(), t)) n.Fail("names no power-up: \"" + n.AsString() + "\"");
        return t;
    }
    const int v = n.AsInt();
    if (auto known = PUTypeFromInt(v)) return *known;
    n.Fail("is no power-up: " + std::to_string(v));
}

// The range of newValue is not checked here; ReadLevel does that, since the limit depends on what
// the toggle is for.
IntToggle ReadIntToggle(const JsonNode& n) {
    n.CheckKeys({"enabled", "newValue"});
    return IntToggle(n["enabled"].AsBool(), n["newValue"].AsInt());
}

// CheckKeys lists the keys a level may hold, so a new field has to be added there as well as read
// below. "comment" is accepted but not read. Fields fetched through Get or Find may be absent and
// then keep a default.
LevelData ReadLevel(const JsonNode& node) {
    node.CheckKeys({"stages", "invalidStageIndex", "presentHolesCount", "requiredHolesCount",
                    "useInRandomizer", "overrideLevelReward", "powerUpsReward", "comment"});
    LevelData level;
    level.invalidStageIndex = node.Get("invalidStageIndex", 0, 0, LevelDatabase::MAX_STAGES);
    level.presentHolesCount = node.Get("presentHolesCount", 0, 0, StageData::MAX_HOLES);
    level.requiredHolesCount = node.Get("requiredHolesCount", 0, 0, StageData::MAX_HOLES);
    level.useInRandomizer = node.Get("useInRandomizer", true);
    if (auto r = node.Find("overrideLevelReward")) {
        // The second read of newValue drops its result: it is there for the bounds alone, and they
        // apply even when the toggle is off.
        level.overrideLevelReward = ReadIntToggle(*r);
        (*r)["newValue"].AsInt(0, LevelDatabase::MAX_COINS_REWARD);
    }
    if (auto rewards = node.Find("powerUpsReward"))
        for (const JsonNode& r : rewards->Items(MAX_REWARD_ENTRIES)) {
            r.CheckKeys({"powerUpType", "amount"});
            PUPrice price{ReadPUType(r["powerUpType"]),
                          r["amount"].AsInt(1, LevelDatabase::MAX_POWER_UP_REWARD)};
            level.powerUpsReward.push_back(price);
        }
    const JsonNode stages = node["stages"];
    for (const JsonNode& s : stages.Items(LevelDatabase::MAX_STAGES))
        level.stages.push_back(StageData::FromJson(s));
    // Code that plays a level takes its first stage with front(), which needs a non-empty list.
    if (level.stages.empty()) stages.Fail("is empty: a level needs at least one stage");
    return level;
}

}  // namespace

// Any index outside the set gives nullptr, including the -1 that ChooseLevel returns for an empty
// database. The pointer leads into levels_, so it lasts only as long as that vector is left alone.
const LevelData* LevelDatabase::GetLevel(int index) const {
    if (index < 0 || index >= AmountOfLevels()) return nullptr;
    return &levels_[static_cast<std::size_t>(index)];
}

// Needs at least one level; GetRandomLevelIndex returns before calling it otherwise. The last
// played level counts as drawable even when unmarked, and the loop below accepts it on the same
// terms, which is what guarantees an end. With three levels, only index 1 marked and last = 2, a
// drawn 0 is redrawn while 1 or 2 is returned.
int LevelDatabase::DrawRandomLevel(int last) const {
    const int count = AmountOfLevels();
    bool drawable = last >= 0 && last < count;
    for (const LevelData& l : levels_)
        drawable = drawable || l.useInRandomizer;
    if (!drawable) {
        // Redrawing until a marked level comes up would never end.
        Platform::Log::Warning(
            "[Level Database]: No level is marked for the randomizer; drawing from all levels.");
        return Platform::Random::Range(0, count);
    }
    for (;;) {
        const int r = Platform::Random::Range(0, count);
        if (levels_[static_cast<std::size_t>(r)].useInRandomizer || r == last) return r;
    }
}

// Both numbers are 0-based indices despite their names. With 50 levels, 49 gives level 49 itself,
// while 50 is past the set and gives the last played level on a replay, or a draw.
int LevelDatabase::GetRandomLevelIndex(int displayLevelNumber, int lastPlayedLevelNumber,
                                       bool replayingLevel) const {
    const int count = AmountOfLevels();
    if (count == 0) return -1;
    if (displayLevelNumber >= 0 && displayLevelNumber < count) return displayLevelNumber;
    if (replayingLevel && lastPlayedLevelNumber >= 0 && lastPlayedLevelNumber < count)
        return lastPlayedLevelNumber;
    return DrawRandomLevel(lastPlayedLevelNumber);
}

// Records its choice in the save so that a random level stays the same until it is completed. With
// 50 levels, displayed index 60 may draw 12; loading 60 again returns 12 without a draw. The
// caller marks the save as changed.
int LevelDatabase::ChooseLevel(LevelSave& save, int displayIndex) const {
    const int count = AmountOfLevels();
    if (count == 0) return -1;
    if (displayIndex < 0) {
        Platform::Log::Warning(
            "[Level Database]: Displayed level index {} is negative; playing the first level.", displayIndex);
        displayIndex = 0;
    } else if (displayIndex > MAX_DISPLAY_INDEX) {
        Platform::Log::Warning("[Level Database]: Displayed level index {} is beyond {}; playing level {}.",
                               displayIndex, MAX_DISPLAY_INDEX, MAX_DISPLAY_INDEX + 1);
        displayIndex = MAX_DISPLAY_INDEX;
    }
    // This compares with the displayed index of the previous load, so the save's DisplayLevelIndex
    // must not be updated before this test.
    if (save.IsPlayingRandomLevel && displayIndex == save.DisplayLevelIndex && save.RealLevelIndex != -1) {
        if (save.RealLevelIndex >= 0 && save.RealLevelIndex < count) return save.RealLevelIndex;
        // An update shrank the database under a saved random level: choose as if none had been chosen.
        Platform::Log::Warning(
            "[Level Database]: Saved level index {} is outside the {} levels; choosing again.",
            save.RealLevelIndex, count);
    }
    const int r = GetRandomLevelIndex(displayIndex, save.LastPlayerLevelIndex, false);
    save.LastPlayerLevelIndex = r;
    save.RealLevelIndex = r;
    // A level of the set serves its own index, so the two differ only after a draw. The flag is
    // only raised here; LevelController clears it when the level is completed.
    if (r != displayIndex) save.IsPlayingRandomLevel = true;
    save.DisplayLevelIndex = displayIndex;
    return r;
}

bool LevelDatabase::FitsFirstLevelTutorial(std::string& problem) const {
    if (levels_.empty() || levels_[0].stages.empty()) {
        problem = "there is no first level";
        return false;
    }
    const auto& holes = levels_[0].stages[0].holePositions;
    // The size test comes first because the other two index the list.
    if (holes.size() < 2 || holes[0].hasScrew || !holes[1].hasScrew) {
        problem =
            "levels[0].stages[0].holePositions should start with a free hole and then a hole with a screw";
        return false;
    }
    return true;
}

LevelDatabase LevelDatabase::FromJson(const JsonNode& root) {
    root.CheckKeys({"levels", "comment"});
    const JsonNode list = root["levels"];
    std::vector<LevelData> levels;
    // The cap keeps an oversized list from deciding how much memory is reserved.
    levels.reserve(std::min<std::size_t>(list.Size(), MAX_LEVELS));
    for (const JsonNode& l : list.Items(MAX_LEVELS))
        levels.push_back(ReadLevel(l));
    if (levels.empty()) list.Fail("is empty: the game needs at least one level");
    return LevelDatabase(std::move(levels));
}

namespace {
struct ReadResult {
    bool ok = false;
    LevelDatabase db;
    std::string error;
    Platform::Log::HeldLines lines;  // written by a worker, to be written on the caller's thread
};

// Runs on the preload worker or on the caller's thread. A ContentError becomes text in the result,
// so Load reports a bad file the same way in both cases.
ReadResult ReadFile(const std::string& path, const std::string& fileName) {
    ReadResult r;
    try {
        ContentFile file = ContentFile::LoadPath(path, fileName);
        LevelDatabase db = LevelDatabase::FromJson(file.Root());
        bool anyRandom = false;
        for (const LevelData& l : db.Levels())
            anyRandom = anyRandom || l.useInRandomizer;
        if (!anyRandom)
            Platform::Log::Warning(
                "[Level Database]: {}: no level has \"useInRandomizer\"; random play draws "
                "from all levels.",
                fileName);
        r.db = std::move(db);
        r.ok = true;
    } catch (const ContentError& e) {
        r.error = fmt::format("[Level Database]: {}", e.what());
        Platform::Log::Error(r.error);
    }
    return r;
}

// What the file looked like when the read started: a file written since is read again.
struct Stamp {
    std::uintmax_t size = 0;
    std::filesystem::file_time_type written{};
    bool operator==(const Stamp&) const = default;
};
// The error_code overloads do not throw. A missing file yields fixed error values, so two stamps
// of it compare equal.
Stamp StampOf(const std::string& path) {
    std::error_code ec;
    Stamp s;
    s.size = std::filesystem::file_size(path, ec);
    s.written = std::filesystem::last_write_time(path, ec);
    return s;
}

struct Preloaded {
    std::string path, fileName;
    Stamp stamp;
    std::future<ReadResult> result;
};
// The single slot has no lock; the worker never touches it, so Preload, ForgetPreload and Load
// belong on one thread.
std::optional<Preloaded>& Pending() {
    static std::optional<Preloaded> pending;
    return pending;
}
}  // namespace

void LevelDatabase::Preload(const std::string& fileName) {
    std::string path = ContentPaths::Resolve(fileName);
    // Taken before the worker starts, so a write during the read makes the stamps differ in Load.
    Stamp stamp = StampOf(path);
    // The strings are captured by copy because the worker may outlive the caller's argument, and
    // path is moved from below.
    std::future<ReadResult> result = std::async(std::launch::async, [path, fileName] {
        Platform::Log::HeldLines lines;
        Platform::Log::HoldThisThread(&lines);
        ReadResult r = ReadFile(path, fileName);
        // Holding must end before lines is moved away and destroyed.
        Platform::Log::HoldThisThread(nullptr);
        r.lines = std::move(lines);
        return r;
    });
    // Replacing an earlier preload that is still running blocks here, as a future from std::async
    // waits for its task when released.
    Pending() = Preloaded{std::move(path), fileName, stamp, std::move(result)};
}

void LevelDatabase::ForgetPreload() {
    std::optional<Preloaded>& pending = Pending();
    // A future already consumed by get() is not valid, and waiting on it would be undefined.
    if (pending && pending->result.valid()) pending->result.wait();
    pending.reset();
}

// On failure out is left as it was, and error, if given, receives the message.
bool LevelDatabase::Load(const std::string& fileName, LevelDatabase& out, std::string* error) {
    const std::string path = ContentPaths::Resolve(fileName);
    std::optional<Preloaded>& pending = Pending();
    ReadResult r;
    if (pending && pending->path == path && pending->fileName == fileName && pending->stamp == StampOf(path)) {
        // Blocks until the worker is done. The future is spent afterwards, so the slot is emptied
        // and a later Load reads the file anew.
        r = pending->result.get();
        pending.reset();
        for (const auto& [level, line] : r.lines)
            Platform::Log::Write(level, line);
    } else {
        ForgetPreload();
        r = ReadFile(path, fileName);
    }
    if (!r.ok) {
        if (error) *error = r.error;
        return false;
    }
    out = std::move(r.db);
    return true;
}

}  // namespace Tallowick
