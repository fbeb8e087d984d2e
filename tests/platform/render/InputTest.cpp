// The injected pointer: edges last one frame, quick taps are not lost, double attachment is harmless.
#include <gtest/gtest.h>

#include "platform/input/Input.h"
#include "platform/loop/App.h"

using namespace Platform;

namespace {

// Input keeps its state outside the fixture, so it is reset both before and after a test;
// otherwise a press left held by one test would show up in the next.
class InputTest : public ::testing::Test {
protected:
    void SetUp() override {
        Input::Reset();
        Input::AttachTo(app);
    }
    void TearDown() override { Input::Reset(); }
    // Injected events only become visible through a step, so a test injects first, calls this, and
    // then reads.
    void Frame() { app.Step(1.0f / 60); }
    App app;
};

struct Seen {
    bool down, up, held;
    bool operator==(const Seen&) const = default;
};
Seen Now() {
    return {Input::GetPointerDown(), Input::GetPointerUp(), Input::GetPointer()};
}

}  // namespace

TEST_F(InputTest, PressAndReleaseEachLastExactlyOneFrame) {
    Input::InjectPointerDown({100, 200});
    EXPECT_EQ(Now(), (Seen{false, false, false})) << "nothing shows before the frame begins";
    Frame();
    EXPECT_EQ(Now(), (Seen{true, false, true}));
    EXPECT_EQ(Input::pointerPosition(), (Vector2{100, 200}));
    Frame();
    EXPECT_EQ(Now(), (Seen{false, false, true}));
    Input::InjectPointerMove({110, 190});
    Frame();
    EXPECT_EQ(Input::pointerPosition(), (Vector2{110, 190}));
    // The press position stays where the press began while the pointer moves on, so a drag can be
    // measured as the difference: here (10, -10).
    EXPECT_EQ(Input::pointerDownPosition(), (Vector2{100, 200}));
    Input::InjectPointerUp({120, 180});
    Frame();
    EXPECT_EQ(Now(), (Seen{false, true, false}));
    Frame();
    EXPECT_EQ(Now(), (Seen{false, false, false}));
}

TEST_F(InputTest, QuickTapBetweenFramesShowsBothEdgesInOneFrame) {
    Input::InjectTap({5, 6});
    Frame();
    // Both events arrive before the frame, so both edges show together, while held gives the state
    // after the last event: already released.
    EXPECT_EQ(Now(), (Seen{true, true, false}));
    EXPECT_EQ(Input::pointerDownPosition(), (Vector2{5, 6}));
    Frame();
    EXPECT_EQ(Now(), (Seen{false, false, false}));
}

TEST_F(InputTest, StrayEventsAndDoubleAttachmentDoNotInventOrLosePresses) {
    Input::InjectPointerUp({1, 1});  // its press began elsewhere
    Frame();
    EXPECT_EQ(Now(), (Seen{false, false, false}));

    Input::AttachTo(app);  // a second hook on the same frames
    Input::InjectPointerDown({2, 2});
    Input::InjectPointerDown({3, 3});  // the same press, not a second one
    Frame();
    EXPECT_EQ(Now(), (Seen{true, false, true}));
    EXPECT_EQ(Input::pointerDownPosition(), (Vector2{2, 2}));
    // With two hooks on the app, a frame must still count as one, and the down edge ends here as
    // usual.
    Frame();
    EXPECT_EQ(Now(), (Seen{false, false, true}));
}
