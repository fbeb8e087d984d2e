// The toast banner: the built canvas, message timing, a tap, a second canvas and a message before any canvas.
#include <gtest/gtest.h>

#include "../platform/ui/UiFixture.h"
#include "platform/ui/Text.h"
#include "platform/util/Log.h"
#include "ui/SystemMessage.h"

namespace UiTesting {

using Tallowick::SystemMessage;

// Fixture whose helper builds the banner through its own factory and runs one frame before handing
// it out. The tests then go through the static ShowMessage, as game code would, and read the
// result from the returned object.
class SystemMessageTest : public UiFixture {
protected:
    SystemMessage* Make() {
        SystemMessage* m = SystemMessage::CreateObject("[SYSTEM CANVAS]");
        Frames(1);
        return m;
    }
};

TEST_F(SystemMessageTest, TheCanvasIsBuiltAsTheBannerNeeds) {
    SystemMessage* m = Make();
    GameObject& root = m->gameObject();
    auto* canvas = root.GetComponent<Canvas>();
    EXPECT_EQ(canvas->sortingOrder(), 999);
    auto* scaler = root.GetComponent<CanvasScaler>();
    EXPECT_EQ(scaler->referenceResolution, (Vector2{1080, 1920}));
    EXPECT_FLOAT_EQ(scaler->matchWidthOrHeight(), 0) << "a 9:16 screen matches width";
    ASSERT_NE(m->panel(), nullptr);
    EXPECT_EQ(m->panel()->gameObject().name(), "Panel");
    EXPECT_FALSE(m->isShown()) << "hidden until a message comes";
    EXPECT_EQ(m->messageText()->fontSize(), 52);
    EXPECT_EQ(m->messageText()->gameObject().parent()->name(), "Offset");
    EXPECT_EQ(SystemMessage::Instance(), m);
}

// Frames are 1/60 s. The first message would run out at frame 60; the second starts at frame 50
// and so holds until frame 110. At frame 100 full alpha is only possible if the second call
// restarted the timer.
TEST_F(SystemMessageTest, MessagesShowFadeAndReplaceEachOther) {
    SystemMessage* m = Make();
    SystemMessage::ShowMessage("First", 1.0f);
    EXPECT_TRUE(m->isShown());
    EXPECT_FLOAT_EQ(m->panelCanvasGroup()->alpha(), 1);
    Frames(50);
    SystemMessage::ShowMessage("Second", 1.0f);
    EXPECT_EQ(m->message(), "Second");
    Frames(50);  // the first message's time is up, the second's is not
    EXPECT_TRUE(m->isShown());
    EXPECT_FLOAT_EQ(m->panelCanvasGroup()->alpha(), 1) << "the second message keeps its own duration";
    Frames(15);  // 1.08 s: fading over 0.5 s
    EXPECT_LT(m->panelCanvasGroup()->alpha(), 1);
    EXPECT_TRUE(m->isShown());
    // Now 95 frames, about 1.58 s, after the second message: past its 1 s plus the 0.5 s fade.
    Frames(30);
    EXPECT_FALSE(m->isShown());
}

TEST_F(SystemMessageTest, TappingTheBannerFadesItFaster) {
    SystemMessage* m = Make();
    // The 5 s duration is far longer than the test, so only the tap can explain the banner going
    // away.
    SystemMessage::ShowMessage("Tap me", 5.0f);
    Frames(1);
    const Rect b = m->messageText()->rectTransform()->ScreenBounds();
    Tap({b.x + b.width / 2, b.y + b.height / 2});
    Frames(1);
    EXPECT_TRUE(EventSystem::pressConsumedThisFrame());
    Frames(17);  // 0.3 s after the tap
    // The faster fade ends right around this frame, so either hidden or almost transparent passes;
    // two frames later it must be hidden.
    EXPECT_TRUE(m->isShown() == false || m->panelCanvasGroup()->alpha() < 0.05f);
    Frames(2);
    EXPECT_FALSE(m->isShown());
}

TEST_F(SystemMessageTest, ASecondCanvasStaysInert) {
    SystemMessage* first = Make();
    SystemMessage* second = Make();
    EXPECT_EQ(SystemMessage::Instance(), first);
    SystemMessage::ShowMessage("Hello", 1);
    EXPECT_TRUE(first->isShown());
    EXPECT_FALSE(second->isShown());
}

TEST_F(SystemMessageTest, WithoutACanvasTheMessageGoesToTheLog) {
    LogCapture log;
    // No Make() in this test, so there is no instance to show the text. It must still reach the
    // log as Info, with a separate Error about the setup.
    SystemMessage::ShowMessage("Lost", 1);
    EXPECT_TRUE(log.Contains("[System Message]: Lost", LogLevel::Info));
    EXPECT_TRUE(
        log.Contains("[System Message]: ShowMessage() method has called, but module isn't initialized! Add "
                     "Floating Message to Init scene.",
                     LogLevel::Error));
}

}  // namespace UiTesting
