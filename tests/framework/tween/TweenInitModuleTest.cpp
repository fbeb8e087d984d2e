/*
 * Builds the tween engine from inline startup settings and checks both outcomes. Good settings
 * pass from parsed content through the module to a host component on the startup object, and a bad
 * count raises an error that names its path. The engine is static, so the first test resets it
 * before and after use.
 */
#include <gtest/gtest.h>

#include "framework/tween/Ease.h"
#include "framework/tween/Tween.h"
#include "framework/tween/TweenHost.h"
#include "framework/tween/TweenInitModule.h"
#include "platform/loop/App.h"

using namespace Tallowick;

TEST(TweenInitModule, HostsTheEngineOnTheStartupObjectWithItsSettings) {
    Tween::Reset();
    Platform::App app;
    auto file = ContentFile::Parse(R"({"tweensUpdateCount": 120, "tweensFixedUpdateCount": 8,
        "customEasingFunctions": [{"name": "Half", "keys": [[0, 0, 0.5, 0.5], [2, 1, 0.5, 0.5]]}]})",
                                   "startup.json");
    auto module = TweenInitModule::FromContent(file.Root());
    EXPECT_EQ(module->ModuleName(), "Tween");

    auto* startup = Platform::GameObject::Create("Initializer");
    // CreateComponent finds its object through this static pointer, so it must be set first. It is
    // cleared straight afterwards so that it doesn't outlast the test.
    InitModule::SetStartupObject(startup);
    module->CreateComponent();
    InitModule::SetStartupObject(nullptr);

    ASSERT_NE(startup->GetComponent<TweenHost>(), nullptr);
    EXPECT_EQ(Tween::Host(), startup->GetComponent<TweenHost>());
    EXPECT_EQ(Tween::Capacity(UpdateMethod::Frame), 120);
    EXPECT_EQ(Tween::Capacity(UpdateMethod::Fixed), 8);
    // The settings name no count for late updates, so that capacity stays 0.
    EXPECT_EQ(Tween::Capacity(UpdateMethod::Late), 0);
    // The curve runs over its own two seconds, read as 0..1.
    EXPECT_NEAR(Ease::GetCustomEasingFunction("Half")->Interpolate(0.5f), 0.5f, 1e-5);
    Tween::Reset();
}

TEST(TweenInitModule, RejectsBadSettingsWithThePath) {
    auto file = ContentFile::Parse(R"({"tweensUpdateCount": -1})", "startup.json");
    try {
        TweenInitModule::FromContent(file.Root());
        // Reached only if the negative count was accepted.
        FAIL();
    } catch (const ContentError& e) {
        EXPECT_STREQ(e.what(), "startup.json: tweensUpdateCount should be within 0 and 100000, found -1");
    }
}
