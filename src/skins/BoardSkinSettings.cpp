#include "skins/BoardSkinSettings.h"

#include "framework/content/Content.h"
#include "platform/util/Log.h"

namespace Tallowick {

namespace {

void Positive(const JsonNode& node, std::string_view key, float& value) {
    value = node.Get(key, value);
    if (!(value > 0)) node[key].Fail("should be more than 0");
}

}  // namespace

BoardSkinSettings BoardSkinSettings::FromJson(const JsonNode& node) {
    BoardSkinSettings s;
    s.palette = node.Get("palette", s.palette.c_str());
    Positive(node, "pixelsPerUnit", s.pixelsPerUnit);
    if (auto size = node.Find("boardSize")) {
        if (size->Size() != 2) size->Fail("should hold 2 numbers");
        s.boardSize = {(*size)[0].AsFloat(), (*size)[1].AsFloat()};
        if (s.boardSize.x <= 0 || s.boardSize.y <= 0) size->Fail("should be more than 0 in both");
    }
    if (auto body = node.Find("plankBody")) {
        Positive(*body, "mass", s.plankMass);
        s.plankGravityScale = body->Get("gravityScale", s.plankGravityScale);
        s.plankLinearDrag = body->Get("linearDrag", s.plankLinearDrag);
        s.plankAngularDrag = body->Get("angularDrag", s.plankAngularDrag);
        s.plankFriction = body->Get("friction", s.plankFriction);
        s.plankBounciness = body->Get("bounciness", s.plankBounciness);
    }
    Positive(node, "screwColliderRadius", s.screwColliderRadius);
    Positive(node, "screwPickRadius", s.screwPickRadius);
    Positive(node, "baseHoleColliderRadius", s.baseHoleColliderRadius);
    Positive(node, "plankHoleColliderRadius", s.plankHoleColliderRadius);
    if (auto a = node.Find("screwAnimation")) {
        Positive(*a, "liftTime", s.liftTime);
        Positive(*a, "screwInTime", s.screwInTime);
        Positive(*a, "removeTime", s.removeTime);
        s.liftHeight = a->Get("liftHeight", s.liftHeight);
        Positive(*a, "liftScale", s.liftScale);
        s.liftTurn = a->Get("liftTurn", s.liftTurn);
        s.removeTurn = a->Get("removeTurn", s.removeTurn);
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
