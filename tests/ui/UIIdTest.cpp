// Pressing by name: only an element shown, interactable and on top can be pressed, and the reason says
// which of these failed.
#include "../platform/ui/UiFixture.h"
#include "ui/UIId.h"

namespace UiTesting {

using namespace Tallowick;
using UIIdTest = UiFixture;

TEST_F(UIIdTest, OnlyAShownInteractableUncoveredElementIsPressable) {
    GameObject* canvas = MakeCanvas();
    Button* b = MakeButton(canvas, "B", {540, 960}, {300, 120});
    UIId::Add(b->gameObject(), "test/button");
    Frames(1);
    UIId* id = UIId::Find("test/button");
    ASSERT_TRUE(id);
    EXPECT_TRUE(id->CheckPress().pressable);
    EXPECT_EQ(UIId::Dump(), "test/button 390 900 300 120 pressable\n");

    b->SetInteractable(false);
    EXPECT_EQ(id->CheckPress().reason, "not interactable");
    b->SetInteractable(true);

    GameObject* top = MakeCanvas("Top", 5);
    Button* cover = MakeButton(top, "Cover", {540, 960}, {600, 600});
    UIId::Add(cover->gameObject(), "test/cover");
    Frames(1);
    EXPECT_EQ(id->CheckPress().reason, "covered by test/cover");
    top->SetActive(false);
    Frames(1);
    EXPECT_TRUE(id->CheckPress().pressable);

    b->gameObject().SetActive(false);
    EXPECT_EQ(id->CheckPress().reason, "hidden");
    EXPECT_EQ(UIId::Find("test/none"), nullptr);
}

}  // namespace UiTesting
