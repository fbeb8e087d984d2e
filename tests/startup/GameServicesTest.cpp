// The service registry's order, and the game's registry bringing every service back to a fresh process.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/core/ServiceRegistry.h"
#include "platform/device/Screen.h"
#include "platform/loop/App.h"
#include "platform/ui/EventSystem.h"
#include "platform/util/Log.h"
#include "startup/GameLoading.h"
#include "startup/GameServices.h"

namespace {

using namespace Platform;
using namespace Tallowick;

TEST(ServiceRegistryTest, StartsInOrderTearsDownInReverseAndRefusesASecondName) {
    std::string trace;
    ServiceRegistry r;
    // Every service writes its name with a plus on start and a minus on teardown, so the trace
    // shows order and direction in one string.
    for (const char* name : {"a", "b", "c"})
        EXPECT_TRUE(r.Add(
            name, [&trace, name] { trace += std::string("+") + name; },
            [&trace, name] { trace += std::string("-") + name; }));
    LogCapture log;
    // The second "b" must leave the list as it was: the names below hold "b" once, and the trace
    // still shows its original steps.
    EXPECT_FALSE(r.Add("b", {}, {}));
    EXPECT_EQ(log.Count(LogLevel::Error), 1);
    // With both steps empty "d" is listed among the names but leaves no mark in the trace, so
    // starting and tearing down must cope with a missing step.
    EXPECT_TRUE(r.Add("d", {}, {})) << "either step may be left out";
    EXPECT_EQ(r.Names(), (std::vector<std::string>{"a", "b", "c", "d"}));

    r.InitAll();
    EXPECT_EQ(trace, "+a+b+c");
    trace.clear();
    r.TeardownAll();
    EXPECT_EQ(trace, "-c-b-a");
    trace.clear();
    // A reset is a full teardown in reverse followed by a start in order, which is why the trace
    // joins the two earlier ones.
    r.ResetAll();
    EXPECT_EQ(trace, "-c-b-a+a+b+c");
}

TEST(GameServicesTest, ResetForgetsWhatARunLeftAndIsSafeWithoutAnApp) {
    {
        App app;
        // Sets values that differ from the fresh ones, such as 99 against a drag threshold of 10,
        // so the checks after the reset cannot pass by accident.
        EventSystem::SetDragThreshold(99);
        Screen::SetSize(5, 5);
        GameLoading::Fail("levels.json: broken");
        GameServices::Teardown();
        GameServices::Teardown();  // twice: the end of a run may come from two places
    }
    GameServices::Reset();
    EXPECT_FLOAT_EQ(EventSystem::dragThreshold(), 10);
    EXPECT_NE(Screen::width(), 5);
    EXPECT_FALSE(GameLoading::Failed());
    GameServices::Teardown();
}

}  // namespace
