/*
 * Paints the wheel face and the pointer as vector pictures, lays out the screen in code, and then
 * adds the components that run it to the root. One list of pieces feeds the painted slices, the
 * labels over them and the FortuneWheel that spins, so all three must count clockwise from the top
 * in list order. The views come first because the components are handed pointers to them. Back
 * goes to the controller, collect to the reward screen, and the spin button to Demo, whose Setup
 * runs once everything is connected.
 */
#include "ui/wheel/SpinWheelBuilder.h"

#include <fmt/format.h>

#include <cmath>

#include "framework/audio/AudioController.h"
#include "platform/core/GameObject.h"
#include "platform/core/Transform.h"
#include "platform/render/Sprite.h"
#include "platform/render/SvgBuilder.h"
#include "platform/ui/Button.h"
#include "platform/ui/Image.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/Text.h"
#include "ui/UIId.h"
#include "ui/UIPalette.h"
#include "ui/game/GamePageArt.h"
#include "ui/wheel/Demo.h"
#include "ui/wheel/FortuneSpinWheelController.h"
#include "ui/wheel/SpinWheelRewardScreen.h"
#include "ui/wheel/WheelScreenMove.h"

namespace Tallowick {

using namespace Platform;

namespace {

// Resolution of the painted face only. The picture is shown at WHEEL_SIZE, so one pixel here
// covers 860 / 720, about 1.19 canvas units, and the slice radius of 330 pixels comes out near 394
// units.
constexpr int WHEEL_PX = 720;
constexpr float WHEEL_SIZE = 860;  // canvas units

// Angles are in radians with y growing downwards, so they increase clockwise, and subtracting a
// quarter turn puts zero at the top. With 8 pieces a step is 45 degrees: piece 0 spans -112.5 to
// -67.5 degrees and piece 2 is centred on the right. An empty list draws only the rims and the
// hub.
Sprite WheelFace(const std::vector<WheelPiece>& pieces) {
    SvgBuilder svg(WHEEL_PX, WHEEL_PX);
    const float c = WHEEL_PX * 0.5f, r = c - 30;
    const Color colours[] = {Color::FromHex(0xFF6B6B), Color::FromHex(0xFFC93C), Color::FromHex(0x4DA3FF),
                             Color::FromHex(0x5CCB5F), Color::FromHex(0xB07CFF), Color::FromHex(0xFF9F43)};
    // Painted from back to front: the discs of radius 348 and 338 show only as thin rings round
    // the slices, which reach 330.
    svg.CircleShadow(c, c, c - 14, 0, 10, 14, {0, 0, 0, 0.35f});
    svg.Circle(c, c, c - 12, SvgStyle::Fill(Color::FromHex(0x7A3E1D)));
    svg.Circle(c, c, c - 22, SvgStyle::Fill(Color::FromHex(0xF7D46B)));
    const int n = static_cast<int>(pieces.size());
    const float step = 6.2831853f / n;
    for (int i = 0; i < n; ++i) {
        // Piece i is centred at i steps clockwise from the top.
        const float a0 = (i - 0.5f) * step - 1.5707963f, a1 = (i + 0.5f) * step - 1.5707963f;
        // A slice is the centre plus 25 points along its arc. The 24 chords between them are short
        // enough to pass for a curve; for 8 pieces each covers under 2 degrees.
        std::vector<Vector2> pts{{c, c}};
        for (int k = 0; k <= 24; ++k) {
            const float a = a0 + (a1 - a0) * k / 24;
            pts.push_back({c + r * std::cos(a), c + r * std::sin(a)});
        }
        Color col = colours[i % 6];
        // The six colours repeat, so with 7 or 13 pieces the last would get colour 0 and touch
        // piece 0, which has it too. Colour 2 differs from both neighbours there, colours 5 and 0.
        // Other counts from 2 up never meet this clash.
        if (n % 6 == 1 && i == n - 1) col = colours[2];  // no two neighbours alike
        svg.Polygon(pts, SvgStyle::Fill(col).Stroke(Color::White(), 4));
    }
    // One stud on each boundary, half a step before the centre of piece i. They get a loop of
    // their own after the slices, because a later slice would otherwise paint over half of an
    // earlier stud.
    for (int i = 0; i < n; ++i) {
        const float a = (i - 0.5f) * step - 1.5707963f;
        svg.Circle(c + (r + 8) * std::cos(a), c + (r + 8) * std::sin(a), 8, SvgStyle::Fill(Color::White()));
    }
    // The hub covers the point where all the slices meet.
    svg.Circle(c, c, 62, SvgStyle::Fill(Color::FromHex(0x7A3E1D)));
    svg.Circle(c, c, 50, SvgStyle::Fill(Color::FromHex(0xFFE08A)).Stroke(Color::FromHex(0xE8A50F), 5));
    return Sprite::Create(svg.BuildTexture("wheel/face"));
}

// The tip is at (60, 140), near the lower edge of the 120 x 150 picture, so the marker points down
// into the wheel without being rotated.
Sprite Pointer() {
    SvgBuilder svg(120, 150);
    SvgPath p;
    p.MoveTo(60, 140).LineTo(14, 30).QuadTo(60, -10, 106, 30).Close();
    svg.PathShadow(p, 0, 6, 8, {0, 0, 0, 0.3f});
    svg.Path(p, SvgStyle::Fill(Color::FromHex(0xE8443A)).Stroke(Color::White(), 6));
    svg.Circle(60, 42, 14, SvgStyle::Fill(Color::White()));
    return Sprite::Create(svg.BuildTexture("wheel/pointer"));
}

// Makes r itself the button: the pill shape takes the presses and the Button sits on the same
// object, with the caption as a stretched child. The caller adds the click listener. Pass label to
// get the caption's Text back for later changes, or null when the caption stays fixed.
Button* PillButton(RectTransform* r, const std::string& caption, Color colour, int size, Text** label) {
    UIPalette::AddShape(*r, colour, Image::Shape::Pill, 0, 10)->raycastTarget = true;
    auto* b = r->gameObject().AddComponent<Button>();
    auto* t = RectTransform::Create(&r->gameObject(), "Label", {0, 0}, {1, 1}, {0, 6}, {0, 0});
    Text* text = Text::AddLabel(*t, caption, size, Color::White());
    text->SetBold(true);
    if (label) *label = text;
    return b;
}

}  // namespace

// Index matches the position in the list. The weights add up to 100, so each reads directly as a
// percentage, and a spin is worth 50.9 on average, of which the 500 piece alone gives 15. When
// changing a weight, adjust another to keep the total.
std::vector<WheelPiece> SpinWheelBuilder::DefaultPieces() {
    return {{0, "10", 10, 22},  {1, "50", 50, 14},  {2, "20", 20, 20}, {3, "250", 250, 3},
            {4, "30", 30, 18},  {5, "100", 100, 8}, {6, "15", 15, 12}, {7, "500", 500, 3}};
}

// The pointers in the result are plain references into the tree under root and are valid only
// while that tree lives.
SpinWheelScreen SpinWheelBuilder::Build(GameObject& parent, std::vector<WheelPiece> pieces) {
    SpinWheelScreen out;
    // Anchors from {0, 0} to {1, 1} stretch a rectangle over its parent, so the size given last is
    // an addition to the parent's size, here none. The labels inside the pills use the same
    // pattern.
    auto* screen = RectTransform::Create(&parent, "Spin Wheel", {0, 0}, {1, 1},
                                         {FortuneSpinWheelController::AWAY_TO_MENU, 0}, {0, 0});
    out.root = &screen->gameObject();
    auto* backdrop = screen->gameObject().AddComponent<Image>();
    backdrop->SetColor(Color::FromHex(0x3B2A6B));  // takes the presses meant for the menu behind
    auto* glow = RectTransform::Create(out.root, "Glow", {0.5f, 0.5f}, {0.5f, 0.5f}, {0, 80}, {1300, 1300});
    auto* glowImage = glow->gameObject().AddComponent<Image>();
    glowImage->shape = Image::Shape::Circle;
    glowImage->SetColor({0.55f, 0.42f, 0.95f, 0.35f});

    auto* title = RectTransform::Create(out.root, "Title", {0.5f, 1}, {0.5f, 1}, {0, -330}, {760, 150});
    UIPalette::AddShape(*title, UIPalette::ORANGE, Image::Shape::Pill, 0, 10);
    Text::AddLabel(*RectTransform::Create(&title->gameObject(), "Label", {0, 0}, {1, 1}, {0, 6}, {0, 0}),
                   "LUCKY WHEEL", 76, Color::White())
        ->SetBold(true);

    auto* coins = RectTransform::Create(out.root, "Coins", {1, 1}, {1, 1}, {-40, -140}, {300, 100}, {1, 1});
    UIPalette::AddShape(*coins, {0, 0, 0, 0.3f}, Image::Shape::Pill, 0, 0);
    auto* coinIcon = RectTransform::Create(&coins->gameObject(), "Icon", {0, 0.5f}, {0, 0.5f}, {50, 0}, {72, 72});
    auto* coinImage = coinIcon->gameObject().AddComponent<Image>();
    coinImage->SetSprite(GamePageArt::Coin());
    coinImage->preserveAspect = true;
    Text* total = Text::AddLabel(
        *RectTransform::Create(&coins->gameObject(), "Amount", {0.3f, 0}, {1, 1}, {0, 2}, {-20, 0}), "0", 54,
        Color::White());

    auto* back = RectTransform::Create(out.root, "Back", {0, 1}, {0, 1}, {40, -140}, {200, 100}, {0, 1});
    Button* backButton = PillButton(back, "BACK", UIPalette::BLUE, 48, nullptr);
    UIId::Add(back->gameObject(), "wheel/back");

    // The wheel, its labels turning with it, and the fixed pointer over its top.
    auto* wheelRect = RectTransform::Create(out.root, "Wheel", {0.5f, 0.5f}, {0.5f, 0.5f}, {0, 80},
                                            {WHEEL_SIZE, WHEEL_SIZE});
    wheelRect->gameObject().AddComponent<Image>()->SetSprite(WheelFace(pieces));
    const float step = 360.0f / pieces.size();
    for (std::size_t i = 0; i < pieces.size(); ++i) {
        // Clockwise from the top again, now with y growing upwards, which is why x takes the sine
        // and y the cosine. Piece 2 of 8 is at 90 degrees and lands at (283.8, 0), on the right,
        // over the slice WheelFace painted there.
        const float a = i * step * 0.0174533f;
        const float rr = WHEEL_SIZE * 0.33f;
        auto* l = RectTransform::Create(&wheelRect->gameObject(), "Piece " + pieces[i].Label, {0.5f, 0.5f},
                                        {0.5f, 0.5f}, {rr * std::sin(a), rr * std::cos(a)}, {200, 90});
        l->transform().SetLocalRotation(Quaternion::Euler({0, 0, -i * step}));
        Text::AddLabel(*l, pieces[i].Label, 64, Color::White())->SetBold(true);
    }
    // A child of the root and not of the wheel, so it stays still while the wheel turns. Its
    // height is 80 + 430 - 20 = 490, which is 20 under the wheel's top edge at 510; a change of
    // the wheel's own offset of 80 has to be made here too.
    auto* pointer = RectTransform::Create(out.root, "Pointer", {0.5f, 0.5f}, {0.5f, 0.5f},
                                          {0, 80 + WHEEL_SIZE * 0.5f - 20}, {120, 150});
    pointer->gameObject().AddComponent<Image>()->SetSprite(Pointer());

    auto* spin = RectTransform::Create(out.root, "Spin", {0.5f, 0}, {0.5f, 0}, {0, 330}, {560, 170});
    Text* spinText = nullptr;
    Button* spinButton = PillButton(spin, "SPIN", UIPalette::GREEN, 72, &spinText);
    UIId::Add(spin->gameObject(), "wheel/spin");
    auto* remaining = RectTransform::Create(out.root, "Remaining", {0.5f, 0}, {0.5f, 0}, {0, 200}, {800, 80});
    Text* remainingText = Text::AddLabel(*remaining, "", 48, Color::FromHex(0xE9E0FF));

    // The reward screen, over everything else on the wheel screen.
    auto* reward = RectTransform::Create(out.root, "Reward Screen", {0, 0}, {1, 1}, {0, 0}, {0, 0});
    reward->gameObject().AddComponent<Image>()->SetColor({0.08f, 0.04f, 0.16f, 0.75f});
    auto* card = RectTransform::Create(&reward->gameObject(), "Card", {0.5f, 0.5f}, {0.5f, 0.5f}, {0, 40},
                                       {820, 760});
    UIPalette::AddShape(*card, UIPalette::CREAM, Image::Shape::Rounded, 56, 12)->raycastTarget = true;
    auto* ribbon = RectTransform::Create(&card->gameObject(), "Ribbon", {0.5f, 1}, {0.5f, 1}, {0, 0}, {620, 150});
    UIPalette::AddShape(*ribbon, UIPalette::ORANGE, Image::Shape::Pill, 0, 8);
    Text::AddLabel(*RectTransform::Create(&ribbon->gameObject(), "Label", {0, 0}, {1, 1}, {0, 6}, {0, 0}),
                   "YOU WON", 72, Color::White())
        ->SetBold(true);
    auto* bigCoin = RectTransform::Create(&card->gameObject(), "Coin", {0.5f, 0.5f}, {0.5f, 0.5f}, {0, 90},
                                          {200, 200});
    auto* bigCoinImage = bigCoin->gameObject().AddComponent<Image>();
    bigCoinImage->SetSprite(GamePageArt::Coin());
    bigCoinImage->preserveAspect = true;
    auto* amount = RectTransform::Create(&card->gameObject(), "Amount", {0.5f, 0.5f}, {0.5f, 0.5f}, {0, -90},
                                         {700, 110});
    auto* rewardScreen = reward->gameObject().AddComponent<SpinWheelRewardScreen>();
    // Left empty here, since the reward screen fills it from the store whenever it is enabled.
    rewardScreen->RewardCoinsAmount = Text::AddLabel(*amount, "", 80, UIPalette::INK);
    rewardScreen->RewardCoinsAmount->SetBold(true);
    auto* collect = RectTransform::Create(&card->gameObject(), "Collect", {0.5f, 0}, {0.5f, 0}, {0, 80},
                                          {440, 150}, {0.5f, 0});
    Button* collectButton = PillButton(collect, "COLLECT", UIPalette::GREEN, 64, nullptr);
    UIId::Add(collect->gameObject(), "wheel/collect");
    collectButton->onClick.AddListener([rewardScreen] { rewardScreen->CollectBtn(); });
    // Hidden until a spin has a result. Turning it on runs OnEnable, which reads the amount
    // afresh, so whoever shows it needs no separate refresh.
    reward->gameObject().SetActive(false);

    // On the root, while only wheelRect turns. Disabling the whole screen therefore reaches the
    // wheel's OnDisable, which lands a running spin at once.
    auto* wheel = out.root->AddComponent<FortuneWheel>();
    // Moved only now because the face and the labels above still read the list; nothing below may
    // use the parameter. The face is a finished picture, so changing wheel->pieces later alters
    // the odds but not what is drawn.
    wheel->pieces = std::move(pieces);
    wheel->wheel = wheelRect;
    wheel->onTick = [] { AudioController::PlaySound(AudioController::AudioClips().wheelTick); };
    auto* mover = out.root->AddComponent<WheelScreenMove>();
    mover->screen = screen;
    auto* controller = out.root->AddComponent<FortuneSpinWheelController>();
    controller->TotalCoins = total;
    controller->RewardScreen = &reward->gameObject();
    controller->mover = mover;
    controller->wheel = wheel;
    backButton->onClick.AddListener([controller] { controller->OnBackBtnClick(); });
    auto* demo = out.root->AddComponent<Demo>();
    demo->uiSpinButton = spinButton;
    demo->uiSpinButtonText = spinText;
    demo->RemainingSpins = remainingText;
    demo->wheel = wheel;
    demo->rewardScreen = &reward->gameObject();
    // Comes after the assignments above, so that Setup finds the button, texts, wheel and reward
    // screen in place. Set new fields of demo before this call.
    demo->Setup();
    out.controller = controller;
    out.demo = demo;
    out.wheel = wheel;
    return out;
}

}  // namespace Tallowick
