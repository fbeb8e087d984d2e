// A board without the game around it: App, physics with the board's layers, tweens, a skin's pieces, the
// stage loader, a catcher below the view, a camera and the tap routing. The board tests, the solver and
// the benchmarks build their stages on it.
#pragma once

#include <memory>

#include "platform/core/Math.h"
#include "platform/loop/App.h"
#include "platform/physics/PhysicsWorld.h"

namespace Platform {
class BoxCollider2D;
class Camera;
}  // namespace Platform

namespace Tallowick {

struct GameData;
class RaycastController;
class SkinsManager;
class StageLoader;
class PlanksSkinData;

struct HeadlessBoardOptions {
    std::shared_ptr<const PlanksSkinData> skin;  // empty: DefaultArt()
    const GameData* settings = nullptr;          // empty: the built-in defaults
    float cameraSize = 7;                        // half the view's height, world units
    float catcherY = -12;
    int tweenCapacity = 300;
};

class HeadlessBoard {
public:
    static constexpr float FRAME = 1.0f / 60.0f;
    // The default skin's art with its default settings, built once per process.
    static std::shared_ptr<const PlanksSkinData> DefaultArt();

    explicit HeadlessBoard(const HeadlessBoardOptions& options = {});
    ~HeadlessBoard();
    HeadlessBoard(const HeadlessBoard&) = delete;
    HeadlessBoard& operator=(const HeadlessBoard&) = delete;

    // A tap at a world point through the injected pointer, and the frame that routes it.
    void Tap(Platform::Vector3 worldPoint);
    void Frames(int n) { app.StepFrames(n, FRAME); }
    void Run(float seconds) { app.StepSeconds(seconds, FRAME); }

    Platform::App app;
    Platform::PhysicsWorld world{app};
    std::unique_ptr<SkinsManager> skins;
    std::unique_ptr<StageLoader> loader;
    Platform::Camera* camera = nullptr;
    Platform::BoxCollider2D* catcher = nullptr;
    RaycastController* raycast = nullptr;
};

}  // namespace Tallowick
