// Reading and checking the level file, and choosing which level serves a displayed level number.
#include "game/level/LevelDatabase.h"

#include <fmt/format.h>

#include <cmath>
#include <initializer_list>
#include <string_view>

#include "framework/content/Content.h"
#include "platform/util/Log.h"
#include "platform/util/Random.h"

namespace Tallowick {

namespace {

constexpr float ROTATION_LIMIT = 3600.0f;

// A misspelt optional field would otherwise be dropped silently and its default used.
void CheckKeys(const JsonNode& n, std::initializer_list<std::string_view> known) {
    if (!n.raw().is_object()) return;  // the reader reports the wrong type
    for (auto it = n.raw().begin(); it != n.raw().end(); ++it) {
        bool ok = false;
        for (std::string_view k : known)
            ok = ok || it.key() == k;
        if (!ok) n.Fail(fmt::format("has an unknown field \"{}\"", it.key()));
    }
}

void CheckNumber(const JsonNode& n, double limit) {
    const double v = n.AsDouble();
    if (!(std::abs(v) <= limit))
        n.Fail(fmt::format("should lie within -{} and {}, found {}", limit, limit, v));
}

// Vectors come as [x, y], [x, y, z] or {"x": .., "y": .., "z": ..}.
void CheckVector(const JsonNode& n, double limit) {
    if (n.raw().is_array()) {
        for (const JsonNode& c : n.Items())
            CheckNumber(c, limit);
        return;
    }
    CheckKeys(n, {"x", "y", "z"});
    for (const char* axis : {"x", "y", "z"})
        if (auto c = n.Find(axis)) CheckNumber(*c, limit);
}

void CheckVectorKeys(const JsonNode& n) {
    if (n.raw().is_object()) CheckKeys(n, {"x", "y", "z"});
}

float Distance2D(const Platform::Vector3& a, const Platform::Vector3& b) {
    return std::hypot(a.x - b.x, a.y - b.y);
}

// Names the earlier entry that an entry sits on, if any.
template <class Pos>
void CheckApart(const JsonNode& list, std::size_t count, Pos pos, const char* member, const char* what) {
    const std::string& path = list.path();
    const std::string listName = path.substr(path.rfind('.') + 1);
    for (std::size_t i = 1; i < count; ++i)
        for (std::size_t j = 0; j < i; ++j)
            if (Distance2D(pos(i), pos(j)) < LevelDatabase::SAME_PLACE_DISTANCE) {
                JsonNode n = member ? list[i][member] : list[i];
                n.Fail(fmt::format("lies on {}[{}]: {} must be at least {} apart", listName, j, what,
                                   LevelDatabase::SAME_PLACE_DISTANCE));
            }
}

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

IntToggle ReadIntToggle(const JsonNode& n) {
    CheckKeys(n, {"enabled", "newValue"});
    return IntToggle(n["enabled"].AsBool(), n["newValue"].AsInt());
}

void CheckStageFields(const JsonNode& stage) {
    CheckKeys(stage, {"holePositions", "planksData", "timerOverride", "comment"});
    if (auto holes = stage.Find("holePositions"); holes && holes->raw().is_array())
        for (const JsonNode& h : holes->Items()) {
            CheckKeys(h, {"position", "hasScrew"});
            if (auto p = h.Find("position")) CheckVectorKeys(*p);
        }
    if (auto planks = stage.Find("planksData"); planks && planks->raw().is_array())
        for (const JsonNode& p : planks->Items()) {
            CheckKeys(p, {"plankType", "plankLayer", "position", "rotation", "scale", "screwsPositions",
                          "comment"});
            for (const char* v : {"position", "rotation", "scale"})
                if (auto n = p.Find(v)) CheckVectorKeys(*n);
            if (auto s = p.Find("screwsPositions"); s && s->raw().is_array())
                for (const JsonNode& o : s->Items())
                    CheckVectorKeys(o);
        }
    if (auto t = stage.Find("timerOverride")) CheckKeys(*t, {"enabled", "newValue"});
}

// What the stage reader leaves open: number ranges, places that coincide, stages that cannot be played.
void CheckStage(const JsonNode& node, const StageData& stage) {
    const JsonNode holes = node["holePositions"];
    const JsonNode planks = node["planksData"];
    for (std::size_t i = 0; i < stage.holePositions.size(); ++i)
        CheckVector(holes[i]["position"], LevelDatabase::POSITION_LIMIT);
    for (std::size_t i = 0; i < stage.planksData.size(); ++i) {
        const JsonNode p = planks[i];
        CheckVector(p["position"], LevelDatabase::POSITION_LIMIT);
        if (auto r = p.Find("rotation")) CheckVector(*r, ROTATION_LIMIT);
        if (auto s = p.Find("scale")) CheckVector(*s, LevelDatabase::POSITION_LIMIT);
        const auto& offsets = stage.planksData[i].screwsPositions;
        if (offsets.empty()) continue;
        const JsonNode list = p["screwsPositions"];
        for (std::size_t k = 0; k < offsets.size(); ++k)
            CheckVector(list[k], LevelDatabase::POSITION_LIMIT);
        // A plank turning towards a screw about a pivot that coincides with the turning hole never settles.
        CheckApart(
            list, offsets.size(), [&](std::size_t k) { return offsets[k]; }, nullptr,
            "the holes of one plank");
    }
    CheckApart(
        holes, stage.holePositions.size(), [&](std::size_t k) { return stage.holePositions[k].position; },
        "position", "base holes");

    if (stage.planksData.empty()) planks.Fail("is empty: a stage without planks can never be completed");
    int screws = 0;
    for (const HoleData& h : stage.holePositions)
        screws += h.hasScrew ? 1 : 0;
    if (screws == 0) holes.Fail("has no hole with \"hasScrew\": a stage needs at least one screw");
    if (screws == static_cast<int>(stage.holePositions.size()))
        holes.Fail("has no free hole: no screw could ever move");
    if (stage.timerOverride.enabled && !(stage.timerOverride.newValue > 0))
        node["timerOverride"]["newValue"].Fail(
            fmt::format("should be more than 0 when enabled, found {}", stage.timerOverride.newValue));
}

LevelData ReadLevel(const JsonNode& node) {
    CheckKeys(node, {"stages", "invalidStageIndex", "presentHolesCount", "requiredHolesCount",
                     "useInRandomizer", "overrideLevelReward", "powerUpsReward", "comment"});
    LevelData level;
    level.invalidStageIndex = node.Get("invalidStageIndex", 0);
    level.presentHolesCount = node.Get("presentHolesCount", 0);
    level.requiredHolesCount = node.Get("requiredHolesCount", 0);
    level.useInRandomizer = node.Get("useInRandomizer", true);
    if (auto r = node.Find("overrideLevelReward")) {
        level.overrideLevelReward = ReadIntToggle(*r);
        if (level.overrideLevelReward.newValue < 0)
            (*r)["newValue"].Fail(
                fmt::format("should be 0 or more, found {}", level.overrideLevelReward.newValue));
    }
    if (auto rewards = node.Find("powerUpsReward"))
        for (const JsonNode& r : rewards->Items()) {
            CheckKeys(r, {"powerUpType", "amount"});
            PUPrice price{ReadPUType(r["powerUpType"]), r["amount"].AsInt()};
            if (price.amount <= 0)
                r["amount"].Fail(fmt::format("should be 1 or more, found {}", price.amount));
            level.powerUpsReward.push_back(price);
        }
    const JsonNode stages = node["stages"];
    for (const JsonNode& s : stages.Items()) {
        CheckStageFields(s);
        StageData stage = StageData::FromJson(s);
        CheckStage(s, stage);
        level.stages.push_back(std::move(stage));
    }
    if (level.stages.empty()) stages.Fail("is empty: a level needs at least one stage");
    return level;
}

}  // namespace

const LevelData* LevelDatabase::GetLevel(int index) const {
    if (index < 0 || index >= AmountOfLevels()) return nullptr;
    return &levels_[static_cast<std::size_t>(index)];
}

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

int LevelDatabase::GetRandomLevelIndex(int displayLevelNumber, int lastPlayedLevelNumber,
                                       bool replayingLevel) const {
    const int count = AmountOfLevels();
    if (count == 0) return -1;
    if (displayLevelNumber >= 0 && displayLevelNumber < count) return displayLevelNumber;
    if (replayingLevel && lastPlayedLevelNumber >= 0 && lastPlayedLevelNumber < count)
        return lastPlayedLevelNumber;
    return DrawRandomLevel(lastPlayedLevelNumber);
}

int LevelDatabase::ChooseLevel(LevelSave& save, int displayIndex) const {
    const int count = AmountOfLevels();
    if (count == 0) return -1;
    if (displayIndex < 0) {
        Platform::Log::Warning(
            "[Level Database]: Displayed level index {} is negative; playing the first level.", displayIndex);
        displayIndex = 0;
    }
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
    if (holes.size() < 2 || holes[0].hasScrew || !holes[1].hasScrew) {
        problem =
            "levels[0].stages[0].holePositions should start with a free hole and then a hole with a screw";
        return false;
    }
    return true;
}

StageData LevelDatabase::ReadStage(const JsonNode& node) {
    CheckStageFields(node);
    StageData stage = StageData::FromJson(node);
    CheckStage(node, stage);
    return stage;
}

LevelDatabase LevelDatabase::FromJson(const JsonNode& root) {
    CheckKeys(root, {"levels", "comment"});
    const JsonNode list = root["levels"];
    std::vector<LevelData> levels;
    levels.reserve(list.Size());
    for (const JsonNode& l : list.Items())
        levels.push_back(ReadLevel(l));
    if (levels.empty()) list.Fail("is empty: the game needs at least one level");
    return LevelDatabase(std::move(levels));
}

bool LevelDatabase::Load(const std::string& fileName, LevelDatabase& out) {
    try {
        ContentFile file = ContentFile::Load(fileName);
        LevelDatabase db = FromJson(file.Root());
        bool anyRandom = false;
        for (const LevelData& l : db.levels_)
            anyRandom = anyRandom || l.useInRandomizer;
        if (!anyRandom)
            Platform::Log::Warning(
                "[Level Database]: {}: no level has \"useInRandomizer\"; random play draws "
                "from all levels.",
                fileName);
        out = std::move(db);
        return true;
    } catch (const ContentError& e) {
        Platform::Log::Error("[Level Database]: {}", e.what());
        return false;
    }
}

}  // namespace Tallowick
