// The tunables of the built-in board skin, read from a content file (content/skins/classic.json).
#pragma once

#include <string>

#include "platform/core/Math.h"

namespace Tallowick {

class JsonNode;

struct BoardSkinSettings {
    std::string palette = "Classic Wood";
    float pixelsPerUnit = 100;
    Platform::Vector2 boardSize{7.6f, 10.4f};

    // Every plank's rigid body.
    float plankMass = 1.0f;
    float plankGravityScale = 1.0f;
    float plankLinearDrag = 0.05f;
    float plankAngularDrag = 0.3f;
    float plankFriction = 0.4f;
    float plankBounciness = 0.05f;

    float screwColliderRadius = 0.2f;  // what a swinging plank bumps into
    float screwPickRadius = 0.3f;      // where a tap finds the screw
    float baseHoleColliderRadius = 0.22f;
    float plankHoleColliderRadius = 0.2f;

    // The screw's animations: lift-out, screw-in, and the power-up's removal.
    float liftTime = 0.18f;
    float screwInTime = 0.2f;
    float removeTime = 0.45f;
    float liftHeight = 0.08f;
    float liftScale = 1.18f;
    float liftTurn = 150.0f;
    float removeTurn = 540.0f;

    // Reads the members present; throws ContentError naming the field on a wrong one.
    static BoardSkinSettings FromJson(const JsonNode& node);
    // Reads the file; on any problem logs the one message and returns the defaults.
    static BoardSkinSettings Load(const std::string& path);
};

}  // namespace Tallowick
