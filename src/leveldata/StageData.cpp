// Reading a stage from the level format's JSON.
#include "leveldata/StageData.h"

#include <fmt/format.h>

#include <cmath>

#include "framework/content/Content.h"
#include "platform/util/Log.h"

namespace Tallowick {

namespace {

// Builds a StageData from JSON in three passes, run in order by FromJson. CheckStageFields refuses
// unknown keys, Read converts the nodes into typed records, and CheckStage walks the JSON and the
// finished records side by side. Entry i of a record list comes from entry i of its JSON list, so
// a rule tested on the typed value can still fail on the exact node; anything that reorders or
// skips entries in Read would break that. Failures leave as ContentError, which only LoadFile
// catches.
Platform::Vector3 ReadVector(const JsonNode& n) {
    // [x, y] or [x, y, z], or {"x":..,"y":..,"z":..}; z defaults to 0.
    if (n.raw().is_array()) {
        if (n.Size() < 2 || n.Size() > 3) n.Fail("should hold 2 or 3 numbers");
        return {n[0].AsFloat(), n[1].AsFloat(), n.Size() == 3 ? n[2].AsFloat() : 0.0f};
    }
    if (!n.raw().is_object()) n.Fail("should be a vector: [x, y, z] or {\"x\": .., \"y\": ..}");
    return {n["x"].AsFloat(), n["y"].AsFloat(), n.Get("z", 0.0f)};
}

// Accepts the type's name or its number. There is no return after the last Fail because Fail
// throws.
PlankType ReadPlankType(const JsonNode& n) {
    PlankType t{};
    if (n.raw().is_string()) {
        if (!TryParse(n.AsString(), t)) n.Fail("names no plank type: \"" + n.AsString() + "\"");
        return t;
    }
    const int v = n.AsInt();
    if (auto known = PlankTypeFromInt(v)) return *known;
    n.Fail("is no plank type: " + std::to_string(v));
}

// In degrees, so ten full turns either way.
constexpr float ROTATION_LIMIT = 3600.0f;

void CheckNumber(const JsonNode& n, double limit) {
    const double v = n.AsDouble();
    // Written as a negated test so that NaN fails as well. The limit itself is allowed: with 100,
    // both 100 and -100 pass and 100.5 does not.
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
    n.CheckKeys({"x", "y", "z"});
    for (const char* axis : {"x", "y", "z"})
        if (auto c = n.Find(axis)) CheckNumber(*c, limit);
}

// Arrays and wrong types pass through untouched; ReadVector judges those.
void CheckVectorKeys(const JsonNode& n) {
    if (n.raw().is_object()) n.CheckKeys({"x", "y", "z"});
}

float Distance2D(const Platform::Vector3& a, const Platform::Vector3& b) {
    return std::hypot(a.x - b.x, a.y - b.y);
}

// Names the earlier entry that an entry sits on, if any.
template <class Pos>
void CheckApart(const JsonNode& list, std::size_t count, Pos pos, const char* member, const char* what) {
    const std::string& path = list.path();
    // Keeps the last part of the path: "planksData[2].screwsPositions" gives "screwsPositions".
    // Without a dot, rfind returns npos, and adding 1 wraps to 0, which keeps the whole path.
    const std::string listName = path.substr(path.rfind('.') + 1);
    // Compares each entry with the ones before it, so the later one takes the blame: if holes 0
    // and 3 coincide, entry 3 is reported as lying on entry 0. The work is quadratic, which the
    // count limits keep small: 200 holes make 19900 pairs.
    for (std::size_t i = 1; i < count; ++i)
        for (std::size_t j = 0; j < i; ++j)
            if (Distance2D(pos(i), pos(j)) < StageData::SAME_PLACE_DISTANCE) {
                // Base holes keep their place in a member, while a plank's offsets are themselves
                // the vectors and pass a null member.
                JsonNode n = member ? list[i][member] : list[i];
                n.Fail(fmt::format("lies on {}[{}]: {} must be at least {} apart", listName, j, what,
                                   StageData::SAME_PLACE_DISTANCE));
            }
}

// Looks at key names only. Lists that are missing or of the wrong type are stepped over here and
// left for Read.
void CheckStageFields(const JsonNode& stage) {
    stage.CheckKeys({"holePositions", "planksData", "timerOverride", "comment"});
    if (auto holes = stage.Find("holePositions"); holes && holes->raw().is_array())
        for (const JsonNode& h : holes->Items(StageData::MAX_HOLES)) {
            h.CheckKeys({"position", "hasScrew"});
            if (auto p = h.Find("position")) CheckVectorKeys(*p);
        }
    if (auto planks = stage.Find("planksData"); planks && planks->raw().is_array())
        for (const JsonNode& p : planks->Items(StageData::MAX_PLANKS)) {
            p.CheckKeys(
                {"plankType", "plankLayer", "position", "rotation", "scale", "screwsPositions", "comment"});
            for (const char* v : {"position", "rotation", "scale"})
                if (auto n = p.Find(v)) CheckVectorKeys(*n);
            if (auto s = p.Find("screwsPositions"); s && s->raw().is_array())
                for (const JsonNode& o : s->Items(StageData::MAX_PLANK_HOLES))
                    CheckVectorKeys(o);
        }
    if (auto t = stage.Find("timerOverride")) t->CheckKeys({"enabled", "newValue"});
}

// What the stage reader leaves open: number ranges, places that coincide, stages that cannot be played.
void CheckStage(const JsonNode& node, const StageData& stage) {
    const JsonNode holes = node["holePositions"];
    const JsonNode planks = node["planksData"];
    for (std::size_t i = 0; i < stage.holePositions.size(); ++i)
        CheckVector(holes[i]["position"], StageData::POSITION_LIMIT);
    for (std::size_t i = 0; i < stage.planksData.size(); ++i) {
        const JsonNode p = planks[i];
        CheckVector(p["position"], StageData::POSITION_LIMIT);
        if (auto r = p.Find("rotation")) CheckVector(*r, ROTATION_LIMIT);
        if (auto s = p.Find("scale")) CheckVector(*s, StageData::POSITION_LIMIT);
        const auto& offsets = stage.planksData[i].screwsPositions;
        // The offsets are optional, so this also avoids asking for a screwsPositions list the
        // plank may not have.
        if (offsets.empty()) continue;
        const JsonNode list = p["screwsPositions"];
        for (std::size_t k = 0; k < offsets.size(); ++k)
            CheckVector(list[k], StageData::POSITION_LIMIT);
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
    // Tested before the free-hole rule, because a stage with no holes has 0 screws in 0 holes and
    // would otherwise be reported as full.
    if (screws == 0) holes.Fail("has no hole with \"hasScrew\": a stage needs at least one screw");
    // One hole with one screw is refused here; two holes with one screw pass.
    if (screws == static_cast<int>(stage.holePositions.size()))
        holes.Fail("has no free hole: no screw could ever move");
    // A switched-off override may hold 0 or less, since TimerOverride then returns 0 whatever the
    // value is.
    if (stage.timerOverride.enabled && !(stage.timerOverride.newValue > 0))
        node["timerOverride"]["newValue"].Fail(
            fmt::format("should be more than 0 when enabled, found {}", stage.timerOverride.newValue));
    // This upper bound applies even when the override is off. The negated test refuses NaN too.
    if (!(stage.timerOverride.newValue <= StageData::MAX_SECONDS))
        node["timerOverride"]["newValue"].Fail(fmt::format(
            "should be at most {} seconds, found {}", StageData::MAX_SECONDS, stage.timerOverride.newValue));
}

StageData Read(const JsonNode& node) {
    StageData stage;
    for (const JsonNode& h : node["holePositions"].Items(StageData::MAX_HOLES)) {
        stage.holePositions.emplace_back(ReadVector(h["position"]), h.Get("hasScrew", false));
    }
    for (const JsonNode& p : node["planksData"].Items(StageData::MAX_PLANKS)) {
        PlankLevelData d;
        d.plankType = ReadPlankType(p["plankType"]);
        d.plankLayer = p.Get("plankLayer", 0, 0, StageData::MAX_LAYER);
        d.position = ReadVector(p["position"]);
        if (auto r = p.Find("rotation")) d.rotation = ReadVector(*r);
        if (auto s = p.Find("scale")) {
            // Only x and y are range-checked below, by absolute value: -2 passes and 0.05 does
            // not.
            d.scale = ReadVector(*s);
            // A vanishing or huge plank is no plank the physics can hold; a negative scale mirrors it.
            for (float v : {d.scale.x, d.scale.y})
                if (!(std::fabs(v) >= StageData::MIN_SCALE && std::fabs(v) <= StageData::MAX_SCALE))
                    s->Fail(fmt::format("should lie within {} and {} in size in x and y, found {}",
                                        StageData::MIN_SCALE, StageData::MAX_SCALE, v));
        }
        // A scale written as [2, 2] comes out of ReadVector with z 0, which would flatten the
        // plank; it becomes 1, as does a z of 0 written out.
        if (d.scale.z == 0) d.scale.z = 1;
        if (auto holes = p.Find("screwsPositions"))
            for (const JsonNode& s : holes->Items(StageData::MAX_PLANK_HOLES))
                d.screwsPositions.push_back(ReadVector(s));
        stage.planksData.push_back(std::move(d));
    }
    if (auto t = node.Find("timerOverride")) {
        stage.timerOverride.enabled = (*t)["enabled"].AsBool();
        stage.timerOverride.newValue = (*t)["newValue"].AsFloat();
    }
    return stage;
}

}  // namespace

StageData StageData::FromJson(const JsonNode& node) {
    // Runs first so that a misspelt key is reported by its own name and not as a missing field.
    CheckStageFields(node);
    StageData stage = Read(node);
    // Has to follow Read, whose list sizes drive its loops.
    CheckStage(node, stage);
    return stage;
}

bool StageData::LoadFile(const std::string& path, StageData& out) {
    try {
        // A path as given (the command line's), not one inside the content folder.
        ContentFile file = ContentFile::LoadPath(path, path);
        JsonNode root = file.Root();
        // A whole level file is accepted too: its first stage is read.
        out = FromJson(root.Has("stages") ? root["stages"][0] : root);
        return true;
    } catch (const ContentError& e) {
        Platform::Log::Error("[Stage]: {}", e.what());
        return false;
    }
}

}  // namespace Tallowick
