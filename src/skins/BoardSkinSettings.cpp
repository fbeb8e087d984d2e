#include "skins/BoardSkinSettings.h"

#include <fmt/format.h>

#include <algorithm>

#include "framework/content/Content.h"
#include "platform/util/Log.h"

namespace Tallowick {

namespace {

// Above 0 and at most `max`.
void Positive(const JsonNode& node, std::string_view key, float& value, float max) {
    value = node.Get(key, value, 0.0f, max);
    if (!(value > 0)) node[key].Fail("should be more than 0");
}

void Ranged(const JsonNode& node, std::string_view key, float& value, float min, float max) {
    value = node.Get(key, value, min, max);
}

// The board's and the planks' art is rasterised at pixelsPerUnit: a texture side beyond this would ask
// for memory no phone has.
constexpr float MAX_ART_PIXELS = 4096;

}  // namespace

BoardSkinSettings BoardSkinSettings::FromJson(const JsonNode& node) {
    BoardSkinSettings s;
    s.palette = node.Get("palette", s.palette.c_str());
    Positive(node, "pixelsPerUnit", s.pixelsPerUnit, 400);
    if (auto size = node.Find("boardSize")) {
        if (size->Size() != 2) size->Fail("should hold 2 numbers");
        s.boardSize = {(*size)[0].AsFloat(0, 100), (*size)[1].AsFloat(0, 100)};
        if (s.boardSize.x <= 0 || s.boardSize.y <= 0) size->Fail("should be more than 0 in both");
        if (std::max(s.boardSize.x, s.boardSize.y) * s.pixelsPerUnit > MAX_ART_PIXELS)
            size->Fail(fmt::format("at {} pixels per unit would need art over {} pixels wide",
                                   s.pixelsPerUnit, MAX_ART_PIXELS));
    }
    if (auto body = node.Find("plankBody")) {
        Positive(*body, "mass", s.plankMass, 1000);
        Ranged(*body, "gravityScale", s.plankGravityScale, 0, 10);
        // Negative drag, friction or bounciness would feed energy into the board.
        Ranged(*body, "linearDrag", s.plankLinearDrag, 0, 100);
        Ranged(*body, "angularDrag", s.plankAngularDrag, 0, 100);
        Ranged(*body, "friction", s.plankFriction, 0, 10);
        Ranged(*body, "bounciness", s.plankBounciness, 0, 1);
    }
    Positive(node, "screwColliderRadius", s.screwColliderRadius, 2);
    Positive(node, "screwPickRadius", s.screwPickRadius, 2);
    Positive(node, "baseHoleColliderRadius", s.baseHoleColliderRadius, 2);
    Positive(node, "plankHoleColliderRadius", s.plankHoleColliderRadius, 2);
    if (auto a = node.Find("screwAnimation")) {
        Positive(*a, "liftTime", s.liftTime, 10);
        Positive(*a, "screwInTime", s.screwInTime, 10);
        Positive(*a, "removeTime", s.removeTime, 10);
        Ranged(*a, "liftHeight", s.liftHeight, -5, 5);
        Positive(*a, "liftScale", s.liftScale, 10);
        Ranged(*a, "liftTurn", s.liftTurn, -3600, 3600);
        Ranged(*a, "removeTurn", s.removeTurn, -3600, 3600);
    }
    // A screw that a tap can miss where its hole is found would let a tap move a screw onto it.
    if (s.screwPickRadius < s.baseHoleColliderRadius)
        node.Fail("has a screwPickRadius below its baseHoleColliderRadius");
    return s;
}

BoardSkinSettings BoardSkinSettings::Load(const std::string& path) {
    try {
        ContentFile file = ContentFile::Load(path);
        return FromJson(file.Root());
    } catch (const ContentError& e) {
        Platform::Log::Error("[Skins]: {}; using the built-in board skin settings.", e.what());
        return {};
    }
}

}  // namespace Tallowick
