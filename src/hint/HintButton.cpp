// The hint's button, drawn like the power-up buttons beside it (canvas units of a 1080 x 1920 screen), and
// the pulse ring and hand over the board.
#include "hint/HintController.h"

#include <array>

#include "platform/core/GameObject.h"
#include "platform/render/SvgBuilder.h"
#include "platform/ui/Button.h"
#include "platform/ui/Image.h"
#include "platform/ui/LayoutElement.h"
#include "platform/ui/LayoutGroup.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/Text.h"
#include "powerups/PUArt.h"
#include "powerups/PUUIController.h"
#include "tutorials/TutorialCanvasController.h"
#include "ui/UIId.h"
#include "ui/UIPalette.h"
#include "ui/game/GamePageArt.h"
#include "ui/game/UIGame.h"

namespace Tallowick {

using namespace Platform;
using namespace UIPalette;

namespace {

constexpr Color FACE = Color::FromHex(0xFFF0B3);
constexpr Color DIM{0.12f, 0.07f, 0.03f, 0.6f};
constexpr Color LOCK_GREY = Color::FromHex(0x9A8F86);
constexpr Color RING = Color::FromHex(0xFFD43B);
// The power-up row is laid out for four buttons; with the hint's it keeps within the screen's margins.
constexpr float ROW_SPACING = 24;

// White on purpose: Build tints it with RING through the image colour. The stroke reaches 56 + 5 =
// 61 units from the centre, so it stays inside the 64 of the texture's half width.
Sprite Ring() {
    SvgBuilder svg(128, 128);
    svg.Circle(64, 64, 56, SvgStyle::Fill(Color{1, 1, 1, 0}).Stroke(Color::White(), 10));
    return Sprite::Create(svg.BuildTexture("hint/ring"));
}

// Scales the whole row instead of shrinking its buttons, so their proportions and gaps stay alike.
// Four buttons need 4 * 200 + 3 * 24 = 872 and keep scale 1; five need 1096 against a room of 980
// and get about 0.89. The 200 here must match the width that Build gives the hint's button.
void FitRow(RectTransform& row, int buttons) {
    auto* h = row.gameObject().GetComponent<HorizontalLayoutGroup>();
    if (!h) return;
    h->SetSpacing(ROW_SPACING);
    const float needed = buttons * 200.0f + (buttons - 1) * ROW_SPACING;
    const float room = 1080 - 100;
    const float s = needed > room ? room / needed : 1.0f;
    row.transform().SetLocalScale({s, s, 1});
}

}  // namespace

// Shapes are painted in the order they are added, so the base covers the lower edge of the glass,
// and the filament and the highlight lie over both.
Sprite HintIcon() {
    constexpr Color OUTLINE = Color::FromHex(0x5A3A22);
    SvgBuilder svg(128, 128);
    // Rays, the glass, its screw base and the filament.
    for (auto [x1, y1, x2, y2] : {std::array<float, 4>{64, 4, 64, 16}, {18, 22, 27, 31}, {110, 22, 101, 31},
                                  {6, 58, 18, 58}, {122, 58, 110, 58}})
        svg.Polygon({{x1 - 3, y1}, {x1 + 3, y1}, {x2 + 3, y2}, {x2 - 3, y2}}, SvgStyle::Fill(RING));
    svg.Circle(64, 56, 34, SvgStyle::Fill(Color::FromHex(0xFFE066)).Stroke(OUTLINE, 5));
    svg.RoundedRect(46, 84, 36, 14, 4, SvgStyle::Fill(Color::FromHex(0x9AA7B4)).Stroke(OUTLINE, 5));
    svg.RoundedRect(49, 98, 30, 12, 4, SvgStyle::Fill(Color::FromHex(0x9AA7B4)).Stroke(OUTLINE, 5));
    svg.RoundedRect(56, 110, 16, 8, 3, SvgStyle::Fill(OUTLINE));
    SvgPath filament;
    filament.MoveTo(56, 84).LineTo(56, 66).CubicTo(56, 50, 72, 50, 72, 66).LineTo(72, 84);
    SvgStyle wire;
    // SVG fills an open path as if it were closed; without this the filament could become a solid
    // patch instead of a wire.
    wire.fill = SvgPaint::None();
    svg.Path(filament, wire.Stroke(Color::FromHex(0xE07B1F), 5));
    svg.Ellipse(52, 44, 8, 12, SvgStyle::Fill(Color{1, 1, 1, 0.7f}));
    return Sprite::Create(svg.BuildTexture("hint/bulb"));
}

// Builds the overlay first and the button second, because the button needs the power-up row and
// the overlay does not. Without a row the controller is still returned, with its button fields
// null, which is why its methods check them before use. Nothing here connects the click: Init does
// that.
HintController* HintController::Build(UIGame& page) {
    GameObject& pageObject = page.gameObject();
    RectTransform* overlay = RectTransform::Create(&pageObject, "Hint", {0, 0}, {1, 1}, {}, {});
    auto* hint = overlay->gameObject().AddComponent<HintController>();
    hint->page = &page;

    RectTransform* ring = RectTransform::Centred(overlay->gameObject(), "Pulse", {0, 0}, {150, 150});
    Image::AddIcon(*ring, Ring())->SetColor(RING);
    // Hidden until ShowMove places it over a screw.
    ring->gameObject().SetActive(false);
    hint->pulseRing = ring;
    hint->pointer = TutorialPointer::Create(overlay->gameObject());
    // Under the popups that the page holds: the hint lies over the board only.
    if (GameObject* first = pageObject.FindChild("Purchase Popup"))
        overlay->transform().SetSiblingIndex(first->transform().GetSiblingIndex());

    PUUIController* row = page.PowerUpsUIController();
    if (!row || !row->containerTransform) return hint;
    GameObject& rowObject = row->containerTransform->gameObject();
    RectTransform* r = RectTransform::Centred(rowObject, "Hint Button", {0, 0}, {200, 200});
    // The preferred size tells the row's layout group how much room to leave for this button
    // beside the others.
    auto* e = r->gameObject().AddComponent<LayoutElement>();
    e->SetPreferredWidth(200);
    e->SetPreferredHeight(200);
    hint->buttonObject = &r->gameObject();
    // The one added is the hint's own button, which is not among the power-up row's behaviours.
    FitRow(*row->containerTransform, static_cast<int>(row->UIBehaviors().size()) + 1);

    // The face takes the presses and carries the Button, while its parent is the object that
    // RefreshButton shows or hides and that the press animation scales.
    RectTransform* face = RectTransform::Centred(r->gameObject(), "Face", {0, 0}, {200, 200});
    AddShape(*face, FACE, Image::Shape::Rounded, 54, 10)->raycastTarget = true;
    hint->button = face->gameObject().AddComponent<Button>();
    UIId::Add(face->gameObject(), "game/hint");
    Image::AddIcon(*RectTransform::Centred(face->gameObject(), "Icon", {0, 10}, {150, 150}), HintIcon());

    // Centred at -82 and 62 high, the badge spans -113 to -51, so it hangs 13 units below the
    // face, whose lower edge is at -100.
    RectTransform* price = RectTransform::Centred(face->gameObject(), "Price", {0, -82}, {150, 62});
    AddShape(*price, ORANGE, Image::Shape::Pill, 0, 4);
    Image::AddIcon(*RectTransform::Centred(price->gameObject(), "Coin", {-42, 2}, {56, 56}),
                   GamePageArt::Coin());
    hint->priceText = Text::AddLabel(*RectTransform::Centred(price->gameObject(), "Text", {20, 2}, {90, 62}),
                                     "0", 42, Color::White());
    hint->priceText->SetBold(true);
    hint->priceBadge = &price->gameObject();

    // Takes the same place as the price badge. RefreshButton shows one of the two, or neither
    // while the button is locked.
    RectTransform* free = RectTransform::Centred(face->gameObject(), "Free", {0, -82}, {150, 62});
    AddShape(*free, GREEN, Image::Shape::Pill, 0, 4);
    Text::AddLabel(*RectTransform::Centred(free->gameObject(), "Text", {0, 2}, {150, 62}), "FREE", 40,
                   Color::White())
        ->SetBold(true);
    hint->freeBadge = &free->gameObject();

    // Added after the icon and the badges so that it dims them all while a search runs or waits
    // for the board to rest.
    RectTransform* busy = RectTransform::Centred(face->gameObject(), "Busy", {0, 0}, {200, 200});
    AddShape(*busy, DIM, Image::Shape::Rounded, 54, 0);
    Text::AddLabel(*RectTransform::Centred(busy->gameObject(), "Dots", {0, 8}, {200, 120}), "...", 90,
                   Color::White())
        ->SetBold(true);
    hint->busyObject = &busy->gameObject();
    busy->gameObject().SetActive(false);

    // The last child of the face, so it lies over everything else on it, the busy cover included.
    // The level in its text is replaced by RefreshButton when the lock shows.
    RectTransform* lock = RectTransform::Centred(face->gameObject(), "Lock", {0, 0}, {200, 200});
    AddShape(*lock, LOCK_GREY, Image::Shape::Rounded, 54, 0);
    Image::AddIcon(*RectTransform::Centred(lock->gameObject(), "Padlock", {0, 26}, {100, 100}),
                   PUArt::Lock());
    hint->lockText = Text::AddLabel(*RectTransform::Centred(lock->gameObject(), "Text", {0, -58}, {200, 60}),
                                    "LEVEL 1", 40, Color::White());
    hint->lockText->SetBold(true);
    hint->lockObject = &lock->gameObject();
    lock->gameObject().SetActive(false);
    return hint;
}

}  // namespace Tallowick
