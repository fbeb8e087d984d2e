// The flying coins: the hit runs once, on the first arrival, and runs at once when there is nothing to fly;
// the icons are reused by the next burst.
#include "../platform/ui/UiFixture.h"
#include "economy/FloatingCloud.h"
#include "platform/util/Log.h"

namespace UiTesting {

using namespace Tallowick;

class FloatingCloudTest : public UiFixture {
protected:
    // The base fixture goes up first because MakeCanvas and MakeRect build on it.
    void SetUp() override {
        UiFixture::SetUp();
        canvas = MakeCanvas();
        start = MakeRect(canvas, "Start", {0, 0}, {0, 0}, {540, 500}, {100, 100});
        target = MakeRect(canvas, "Target", {0, 0}, {0, 0}, {100, 1800}, {100, 100});
        Frames(1);
    }
    void TearDown() override {
        // The cloud is reached through static calls and outlives a test, so it is emptied while
        // the fixture's objects still exist.
        FloatingCloud::Clear();
        UiFixture::TearDown();
    }
    // Looks exactly two levels below `parent` and counts active objects only. An icon put away for
    // reuse is therefore not counted, which is how the count falls to 0 after a flight.
    int IconsUnder(RectTransform* parent) const {
        int n = 0;
        for (auto& child : parent->gameObject().children())
            for (auto& icon : child->children())
                n += icon->activeSelf() ? 1 : 0;
        return n;
    }
    GameObject* canvas = nullptr;
    RectTransform* start = nullptr;
    RectTransform* target = nullptr;
};

TEST_F(FloatingCloudTest, TheHitRunsOnceOnTheFirstArrival) {
    FloatingCloud::RegisterCase("Coins", Sprite{}, {100, 100});
    int hits = 0;
    FloatingCloud::SpawnCurrency("Coins", *start, *target, 10, [&] { ++hits; });
    EXPECT_EQ(IconsUnder(canvas->GetComponent<RectTransform>()), 10);
    // 30 and then 60 frames make 90, so the first arrival falls after frame 30 and by frame 90.
    // The second burst waits the same 90 in one go.
    Frames(30);
    EXPECT_EQ(hits, 0) << "still bursting";
    Frames(60);
    EXPECT_EQ(hits, 1);
    EXPECT_EQ(FloatingCloud::ActiveCount(), 0);
    EXPECT_EQ(IconsUnder(canvas->GetComponent<RectTransform>()), 0);

    // The next burst reuses the icons.
    const size_t objects = canvas->children().size();
    // `hits` is not reset, so 2 at the end means this burst ran its own hit exactly once.
    FloatingCloud::SpawnCurrency("Coins", *start, *target, 10, [&] { ++hits; });
    EXPECT_EQ(canvas->children().size(), objects);
    Frames(90);
    EXPECT_EQ(hits, 2);
}

TEST_F(FloatingCloudTest, NothingToFlyStillPays) {
    Platform::LogCapture log;
    int hits = 0;
    FloatingCloud::SpawnCurrency("Gems", *start, *target, 10, [&] { ++hits; });
    EXPECT_EQ(hits, 1) << "an unknown case";
    EXPECT_EQ(log.Count(Platform::LogLevel::Error), 1);
    FloatingCloud::RegisterCase("Coins", Sprite{}, {100, 100});
    FloatingCloud::SpawnCurrency("Coins", *start, *target, 0, [&] { ++hits; });
    EXPECT_EQ(hits, 2) << "no icons";
    // Cleared mid-flight: the hit runs then, not never.
    FloatingCloud::SpawnCurrency("Coins", *start, *target, 3, [&] { ++hits; });
    // No frame has run since the spawn, so the three icons cannot have arrived and only Clear can
    // raise `hits` from 2 to 3.
    FloatingCloud::Clear();
    EXPECT_EQ(hits, 3);
}

}  // namespace UiTesting
