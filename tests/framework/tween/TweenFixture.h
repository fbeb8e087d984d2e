// A headless App with an initialised tween engine; every test starts from a clean engine.
#pragma once

#include <gtest/gtest.h>

#include "framework/tween/Tween.h"
#include "framework/tween/TweenHost.h"
#include "platform/core/GameObject.h"
#include "platform/loop/App.h"
#include "platform/loop/Time.h"
#include "platform/util/Log.h"

namespace TweenTesting {

constexpr float DT = 1.0f / 60.0f;

class TweenFixture : public ::testing::Test {
protected:
    void SetUp() override {
        // Clears what an earlier test may have left in the engine before this test's own host is
        // initialised.
        Tallowick::Tween::Reset();
        hostObject = Platform::GameObject::Create("Tween");
        host = hostObject->AddComponent<Tallowick::TweenHost>();
        host->Init(300, 30, 30, false);
    }
    void TearDown() override { Tallowick::Tween::Reset(); }

    // Steps the app n times by dt seconds each. With the default step, Frames(30) advances half a
    // second, and one extra frame is enough to get past a rounding error at the end of a tween.
    void Frames(int n, float dt = DT) {
        for (int i = 0; i < n; ++i)
            app.Step(dt);
    }

    Platform::App app;
    Platform::GameObject* hostObject = nullptr;
    Tallowick::TweenHost* host = nullptr;
};

}  // namespace TweenTesting
