// A headless App with a tween engine and a screen of known size; helpers build canvases and rectangles.
#pragma once

#include <gtest/gtest.h>

#include "framework/tween/Tween.h"
#include "framework/tween/TweenHost.h"
#include "platform/core/GameObject.h"
#include "platform/device/Screen.h"
#include "platform/input/Input.h"
#include "platform/loop/App.h"
#include "platform/render/Font.h"
#include "platform/ui/Button.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/CanvasGroup.h"
#include "platform/ui/CanvasScaler.h"
#include "platform/ui/CanvasSystem.h"
#include "platform/ui/ContentSizeFitter.h"
#include "platform/ui/EventSystem.h"
#include "platform/ui/GraphicRaycaster.h"
#include "platform/ui/Image.h"
#include "platform/ui/LayoutElement.h"
#include "platform/ui/RectTransform.h"
#include "startup/GameServices.h"

namespace UiTesting {

using namespace Platform;

constexpr float DT = 1.0f / 60.0f;

class UiFixture : public ::testing::Test {
protected:
    void SetUp() override {
        Tallowick::GameServices::Reset();
        Screen::SetSize(1080, 1920);
        host = GameObject::Create("Tween")->AddComponent<Tallowick::TweenHost>();
        host->Init(200, 20, 20, false);
        EventSystem::AttachTo(app);
    }
    void TearDown() override { Tallowick::GameServices::Teardown(); }

public:
    void Step() { app.Step(DT); }

protected:
    void Frames(int n, float dt = DT) {
        for (int i = 0; i < n; ++i)
            app.Step(dt);
    }
    // A press at `from` moved to `to` over `steps` frames, then released; a frame for each.
    void Drag(Vector2 from, Vector2 to, int steps) {
        Input::InjectPointerDown(from);
        Frames(1);
        for (int i = 1; i <= steps; ++i) {
            Input::InjectPointerMove(Vector2::LerpUnclamped(from, to, float(i) / steps));
            Frames(1);
        }
        Input::InjectPointerUp(to);
        Frames(1);
    }
    // A screen-space canvas over the whole screen, one canvas unit per pixel unless scaled.
    GameObject* MakeCanvas(const char* name = "Canvas", int sortingOrder = 0, bool raycaster = true) {
        GameObject* o = GameObject::Create(name);
        o->AddComponent<RectTransform>();
        auto* c = o->AddComponent<Canvas>();
        c->SetSortingOrder(sortingOrder);
        if (raycaster) o->AddComponent<GraphicRaycaster>();
        return o;
    }
    static RectTransform* MakeRect(GameObject* parent, const char* name, Vector2 amin, Vector2 amax,
                                   Vector2 pos, Vector2 size, Vector2 pivot = {0.5f, 0.5f}) {
        return RectTransform::Create(parent, name, amin, amax, pos, size, pivot);
    }
    // A button of size w x h centred at (x, y) pixels from the bottom-left of the parent canvas.
    static Button* MakeButton(GameObject* parent, const char* name, Vector2 centre, Vector2 size) {
        RectTransform* r = MakeRect(parent, name, {0, 0}, {0, 0}, centre, size);
        r->gameObject().AddComponent<Image>();
        return r->gameObject().AddComponent<Button>();
    }
    static void Tap(Vector2 p) { Input::InjectTap(p); }

    App app;
    Tallowick::TweenHost* host = nullptr;
};

inline ::testing::AssertionResult RectNear(const Platform::Rect& a, const Platform::Rect& b,
                                           float eps = 0.01f) {
    if (std::fabs(a.x - b.x) <= eps && std::fabs(a.y - b.y) <= eps && std::fabs(a.width - b.width) <= eps &&
        std::fabs(a.height - b.height) <= eps)
        return ::testing::AssertionSuccess();
    return ::testing::AssertionFailure()
           << "(" << a.x << ", " << a.y << ", " << a.width << ", " << a.height << ") vs (" << b.x << ", "
           << b.y << ", " << b.width << ", " << b.height << ")";
}

}  // namespace UiTesting
