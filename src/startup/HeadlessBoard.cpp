/*
 * Assembles a stage set-up in dependency order and takes it down again, starting with the stage
 * itself. The constructor resets the services, ties input and time to the app, then makes the
 * tween host, camera, catcher, skins, stage loader and tap routing. Callers load stages through
 * the loader and move time on with Tap, Frames or Run, which step the app by the same fixed frame.
 */
#include "startup/HeadlessBoard.h"

#include "board/BoardLayers.h"
#include "board/PlanksCatcherBehavior.h"
#include "board/RaycastController.h"
#include "board/StageLoader.h"
#include "framework/tween/TweenHost.h"
#include "game/LevelController.h"
#include "leveldata/GameData.h"
#include "platform/core/GameObject.h"
#include "platform/input/Input.h"
#include "platform/loop/Time.h"
#include "platform/physics/BoxCollider2D.h"
#include "platform/render/Camera.h"
#include "skins/BoardSkinSettings.h"
#include "skins/DefaultSkin.h"
#include "skins/SkinsManager.h"
#include "startup/GameServices.h"

namespace Tallowick {

using namespace Platform;

std::shared_ptr<const PlanksSkinData> HeadlessBoard::DefaultArt() {
    // The same for every board; making it once keeps a suite or a search quick.
    static std::shared_ptr<const PlanksSkinData> skin = DefaultSkin::Build(BoardSkinSettings{});
    return skin;
}

HeadlessBoard::HeadlessBoard(const HeadlessBoardOptions& options) {
    GameServices::Reset();
    if (options.settings) GameData::SetCurrent(*options.settings);
    Input::AttachTo(app);
    Time::SetFixedDeltaTime(FRAME);
    BoardLayers::Configure(world);
    GameObject::Create("Tween")->AddComponent<TweenHost>()->Init(options.tweenCapacity, 30, 30, false);

    GameObject* cam = GameObject::Create("Camera");
    cam->transform().SetPosition({0, 0, -10});
    camera = cam->AddComponent<Camera>();
    camera->SetOrthographicSize(options.cameraSize);
    camera->SetTargetSize(720, 1280);

    catcher = PlanksCatcherBehavior::Create(options.catcherY)->gameObject().GetComponent<BoxCollider2D>();

    skins = std::make_unique<SkinsManager>();
    skins->LoadSkin(options.skin ? options.skin : DefaultArt());
    loader = std::make_unique<StageLoader>(*skins);
    LevelController::SetStageLoader(loader.get());
    LevelController::SetLevelLoaded();
    raycast = GameObject::Create("Raycast Controller")->AddComponent<RaycastController>();
    raycast->Init();
    raycast->SetCamera(camera);
}

HeadlessBoard::~HeadlessBoard() {
    // The loader was built on a reference to *skins, so the stage and the loader go before the
    // skin is unloaded. The services are torn down last, after the destroyed objects have been
    // flushed.
    if (loader) loader->UnloadStage(false);
    loader.reset();
    if (skins) skins->UnloadSkin();
    app.FlushDestroyed();
    GameServices::Teardown();
}

void HeadlessBoard::Tap(Vector3 worldPoint) {
    // With the default camera the view is 14 units high on 1280 pixels, so the world point (1, 0)
    // lands about 91 pixels right of the centre, near x = 451.
    const Vector3 s = camera->WorldToScreenPoint(worldPoint);
    Input::InjectTap({s.x, s.y});
    app.Step(FRAME);
}

}  // namespace Tallowick
