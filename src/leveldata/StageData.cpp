// Reading a stage from the level format's JSON.
#include "leveldata/StageData.h"

#include <fstream>
#include <sstream>

#include "framework/content/Content.h"
#include "platform/util/Log.h"

namespace Tallowick {

namespace {

Platform::Vector3 ReadVector(const JsonNode& n) {
    // [x, y] or [x, y, z], or {"x":..,"y":..,"z":..}; z defaults to 0.
    if (n.raw().is_array()) {
        if (n.Size() < 2 || n.Size() > 3) n.Fail("should hold 2 or 3 numbers");
        return {n[0].AsFloat(), n[1].AsFloat(), n.Size() == 3 ? n[2].AsFloat() : 0.0f};
    }
    if (!n.raw().is_object()) n.Fail("should be a vector: [x, y, z] or {\"x\": .., \"y\": ..}");
    return {n["x"].AsFloat(), n["y"].AsFloat(), n.Get("z", 0.0f)};
}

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

}  // namespace

StageData StageData::FromJson(const JsonNode& node) {
    StageData stage;
    for (const JsonNode& h : node["holePositions"].Items()) {
        stage.holePositions.emplace_back(ReadVector(h["position"]), h.Get("hasScrew", false));
    }
    for (const JsonNode& p : node["planksData"].Items()) {
        PlankLevelData d;
        d.plankType = ReadPlankType(p["plankType"]);
        d.plankLayer = p.Get("plankLayer", 0);
        if (d.plankLayer < 0)
            p["plankLayer"].Fail("should be 0 or more, found " + std::to_string(d.plankLayer));
        d.position = ReadVector(p["position"]);
        if (auto r = p.Find("rotation")) d.rotation = ReadVector(*r);
        if (auto s = p.Find("scale")) d.scale = ReadVector(*s);
        if (d.scale.x == 0 || d.scale.y == 0) p["scale"].Fail("should not be 0 in x or y");
        if (d.scale.z == 0) d.scale.z = 1;
        if (auto holes = p.Find("screwsPositions"))
            for (const JsonNode& s : holes->Items())
                d.screwsPositions.push_back(ReadVector(s));
        stage.planksData.push_back(std::move(d));
    }
    if (auto t = node.Find("timerOverride")) {
        stage.timerOverride.enabled = (*t)["enabled"].AsBool();
        stage.timerOverride.newValue = (*t)["newValue"].AsFloat();
    }
    return stage;
}

bool StageData::LoadFile(const std::string& path, StageData& out, Reader read) {
    try {
        // A path as given (the command line's), not one inside the content folder.
        std::ifstream in(path, std::ios::binary);
        if (!in) throw ContentError(path + ": cannot open the file");
        std::stringstream text;
        text << in.rdbuf();
        ContentFile file = ContentFile::Parse(text.str(), path);
        JsonNode root = file.Root();
        // A whole level is accepted too: its first stage is read.
        out = read(root.Has("stages") ? root["stages"][0] : root);
        return true;
    } catch (const ContentError& e) {
        Platform::Log::Error("[Stage]: {}", e.what());
        return false;
    }
}

}  // namespace Tallowick
