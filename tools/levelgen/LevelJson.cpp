// Writing stages in the level format.
#include "LevelJson.h"

#include <cmath>

namespace Tallowick::LevelGen {

namespace {

// The limit covers indent, key and inline text together. The comma that Write adds after an item
// is not counted, so a full line can reach 111 characters.
constexpr size_t LINE = 110;

Json Number(float v) {
    double r = std::round(static_cast<double>(v) * 1000) / 1000;
    if (r == std::round(r)) return static_cast<int>(r);
    return r;
}

Json Vec(Platform::Vector3 v) {
    return Json::array({Number(v.x), Number(v.y)});
}

// One-line text with a space after every comma and colon, the way the hand-written files read.
std::string Inline(const Json& v) {
    if (v.is_object()) {
        std::string out = "{";
        bool first = true;
        for (const auto& [k, item] : v.items()) {
            out += (first ? "" : ", ") + Json(k).dump() + ": " + Inline(item);
            first = false;
        }
        return out + "}";
    }
    if (v.is_array()) {
        std::string out = "[";
        for (size_t i = 0; i < v.size(); ++i)
            out += (i ? ", " : "") + Inline(v[i]);
        return out + "]";
    }
    return v.dump();
}

// Appends v to out, after the caller has written the padding and any key. `used` is the number of
// columns those take and counts against LINE; `indent` is the column of the closing bracket, and
// children sit two deeper.
void Write(const Json& v, size_t indent, size_t used, std::string& out) {
    std::string one = Inline(v);
    bool container = v.is_object() || v.is_array();
    // Plank and hole records stay on one line, so a stage reads one piece a line; the big containers open.
    bool record = v.is_object() && (v.contains("plankType") || v.contains("hasScrew"));
    // These objects open even when they would fit, so a stage without planks still spreads over
    // several lines. A record is tested first and stays inline whatever its length.
    bool opens = v.is_object() && (v.contains("stages") || v.contains("planksData") || v.contains("levels"));
    bool keepInline = !container || record || (used + one.size() <= LINE && !opens);
    if (keepInline) {
        out += one;
        return;
    }
    std::string pad(indent + 2, ' ');
    if (v.is_object()) {
        out += "{\n";
        size_t i = 0;
        for (const auto& [k, item] : v.items()) {
            std::string key = Json(k).dump() + ": ";
            out += pad + key;
            Write(item, indent + 2, indent + 2 + key.size(), out);
            // The last member gets no comma, since JSON does not allow a trailing one.
            out += ++i < v.size() ? ",\n" : "\n";
        }
        out += std::string(indent, ' ') + "}";
        return;
    }
    out += "[\n";
    for (size_t i = 0; i < v.size(); ++i) {
        out += pad;
        Write(v[i], indent + 2, indent + 2, out);
        out += i + 1 < v.size() ? ",\n" : "\n";
    }
    out += std::string(indent, ' ') + "]";
}

}  // namespace

// Keys come out in the order they are set here, because Json is an ordered map. Comment, rotation,
// scale and timer override are left out when they would say nothing.
Json StageToJson(const StageData& stage, const std::string& comment) {
    Json s = Json::object();
    if (!comment.empty()) s["comment"] = comment;
    Json holes = Json::array();
    for (const HoleData& h : stage.holePositions)
        holes.push_back(Json{{"position", Vec(h.position)}, {"hasScrew", h.hasScrew}});
    s["holePositions"] = holes;
    Json planks = Json::array();
    for (const PlankLevelData& p : stage.planksData) {
        Json j{{"plankType", std::string(ToString(p.plankType))},
               {"plankLayer", p.plankLayer},
               {"position", Vec(p.position)}};
        // Only the turn about z is kept; x and y are written as 0.
        if (p.rotation.z != 0) j["rotation"] = Json::array({0, 0, Number(p.rotation.z)});
        if (p.scale.x != 1 || p.scale.y != 1)
            j["scale"] = Json::array({Number(p.scale.x), Number(p.scale.y), 1});
        Json offsets = Json::array();
        for (const auto& o : p.screwsPositions)
            offsets.push_back(Vec(o));
        j["screwsPositions"] = offsets;
        planks.push_back(j);
    }
    s["planksData"] = planks;
    if (stage.timerOverride.enabled)
        s["timerOverride"] = Json{{"enabled", true}, {"newValue", Number(stage.timerOverride.newValue)}};
    return s;
}

std::string FormatJson(const Json& value) {
    std::string out;
    Write(value, 0, 0, out);
    return out + "\n";
}

}  // namespace Tallowick::LevelGen
