// Board tests on the headless board kit; stages are built in code.
#pragma once

#include <gtest/gtest.h>

#include <cmath>

#include <memory>
#include <string>
#include <vector>

#include "board/BaseBehavior.h"
#include "board/BaseHoleBehavior.h"
#include "board/BoardLayers.h"
#include "board/PlankBehavior.h"
#include "board/PlankHoleBehavior.h"
#include "board/PlanksCatcherBehavior.h"
#include "board/RaycastController.h"
#include "board/ScrewBehavior.h"
#include "board/StageLoader.h"
#include "framework/audio/AudioController.h"
#include "framework/particles/ParticlesController.h"
#include "framework/pool/PoolManager.h"
#include "framework/tween/Tween.h"
#include "framework/tween/TweenHost.h"
#include "game/LevelController.h"
#include "leveldata/GameData.h"
#include "platform/core/GameObject.h"
#include "platform/input/Input.h"
#include "platform/loop/App.h"
#include "platform/loop/Time.h"
#include "platform/physics/BoxCollider2D.h"
#include "platform/physics/Physics2D.h"
#include "platform/physics/PhysicsWorld.h"
#include "platform/physics/Rigidbody2D.h"
#include "platform/render/Camera.h"
#include "platform/render/SpriteRenderer.h"
#include "platform/util/Log.h"
#include "platform/util/Random.h"
#include "skins/DefaultSkin.h"
#include "skins/SkinsManager.h"
#include "startup/HeadlessBoard.h"
#include "ui/UIController.h"

namespace BoardTest {

using namespace Platform;
using namespace Tallowick;

constexpr float FRAME = 1.0f / 60.0f;

inline std::shared_ptr<const PlanksSkinData> SharedSkin() {
    return HeadlessBoard::DefaultArt();
}

// Describes one plank in stage data; nothing is created until Load hands the stage to the loader.
// The angle is in degrees about z.
inline PlankLevelData Plank(PlankType type, int layer, Vector3 at, std::vector<Vector3> holes,
                            float angle = 0) {
    PlankLevelData d;
    d.plankType = type;
    d.plankLayer = layer;
    d.position = at;
    d.rotation = {0, 0, angle};
    d.screwsPositions = std::move(holes);
    return d;
}

// A test fills stage, calls Load, acts through Tap or MoveScrew, lets time pass with Run or
// Frames, and then looks up holes and screws by position.
class BoardFixture : public ::testing::Test {
protected:
    // Before the board: taking the board down still plays sounds and logs.
    LogCapture log{true};
    std::vector<std::string> sounds;
    HeadlessBoard board;
    // Shortcuts into board, so they must be declared after it. skins and loader refer to the
    // board's own unique_ptrs and follow a replacement, while camera, catcher and raycast are
    // pointers copied once at construction.
    App& app = board.app;
    PhysicsWorld& world = board.world;
    std::unique_ptr<SkinsManager>& skins = board.skins;
    std::unique_ptr<StageLoader>& loader = board.loader;
    Camera* camera = board.camera;
    BoxCollider2D* catcher = board.catcher;
    RaycastController* raycast = board.raycast;

    void SetUp() override {
        Random::InitState(7);  // the swing's kick has a random sign
        // Keeps the names in playing order for Count. Nothing here clears the list, so sounds made
        // while loading are counted too.
        AudioController::SoundPlayed().Add([this](const AudioClip& clip) { sounds.push_back(clip.name); });
    }

    void Run(float seconds) { board.Run(seconds); }
    void Frames(int n) { board.Frames(n); }

    // Builds the stage and lets the start delay pass, so physics and screw colliders are live.
    StageData stage;
    // Pass false to look at the stage before the start delay has run. A failed load ends only this
    // function, and the test body carries on after it.
    void Load(bool settle = true) {
        ASSERT_TRUE(loader->LoadStage(stage));
        if (settle) Run(0.3f);
    }

    void Tap(Vector3 worldPoint) { board.Tap(worldPoint); }

    // Positions are compared within 0.01 units and the first match is returned, or null when no
    // hole is there.
    BaseHoleBehavior* HoleAt(Vector2 p) const {
        for (BaseHoleBehavior* h : loader->BaseHoles())
            if (Vector2::Distance(h->Position().XY(), p) < 0.01f) return h;
        return nullptr;
    }
    // Goes by where the screw is now, so after a move it is found at its new place and no longer
    // at the old one.
    ScrewBehavior* ScrewAt(Vector2 p) const {
        for (ScrewBehavior* s : loader->Screws())
            if (Vector2::Distance(s->Position().XY(), p) < 0.01f) return s;
        return nullptr;
    }
    // Takes a screw out to a free hole through the same call a tap ends in.
    void MoveScrew(ScrewBehavior* screw, BaseHoleBehavior* to) {
        // Selecting comes first, as the first tap on a screw would do, and the change of holes
        // then acts on a selected screw.
        screw->Select();
        // The list holds the target base hole alone, so this helper does not cover a move that
        // also passes through plank holes.
        HoleBehavior* holes[] = {to};
        screw->ChangeHoles(holes);
    }
    int Count(const std::string& sound) const {
        int n = 0;
        for (const auto& s : sounds)
            n += s == sound;
        return n;
    }
    // Maps an angle from 0 to 360 into a signed tilt, so that 350 reads as -10 and a test can
    // compare the direction by sign; exactly 180 stays 180.
    static float ZDegrees(const Transform& t) {
        float z = t.eulerAngles().z;
        return z > 180 ? z - 360 : z;
    }
};

}  // namespace BoardTest
