/*
 * Puts a demonstration UI together in code: icons, a page with a scrolling level list and buttons,
 * and a settings popup. Build goes in order through the board scene, the sprites that texts name
 * in their tags, the canvas, the page with its widgets and the popup, and ends with the
 * UIController that shows the page. Small helpers put a shape, label or button on a rectangle the
 * caller has placed. PlayGamePageMoments stands apart and drives a UIGame page handed in by the
 * caller.
 */
#include "startup/UiDemoScene.h"

#include <fmt/format.h>

#include "framework/tween/Tween.h"
#include "platform/core/GameObject.h"
#include "platform/render/SvgBuilder.h"
#include "platform/ui/Button.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/CanvasGroup.h"
#include "platform/ui/CanvasScaler.h"
#include "platform/ui/ContentSizeFitter.h"
#include "platform/ui/GraphicRaycaster.h"
#include "platform/ui/Image.h"
#include "platform/ui/LayoutElement.h"
#include "platform/ui/LayoutGroup.h"
#include "platform/ui/RectMask2D.h"
#include "platform/ui/ScrollRect.h"
#include "platform/ui/Text.h"
#include "startup/TestScene.h"
#include "ui/IPopupWindow.h"
#include "ui/SystemMessage.h"
#include "ui/UIController.h"
#include "ui/UIFadeAnimation.h"
#include "ui/UIPage.h"
#include "ui/UIPalette.h"
#include "ui/UIScaleAnimation.h"
#include "ui/game/UIGame.h"

namespace Tallowick {

using namespace Platform;

namespace {

using namespace UIPalette;

constexpr Color DEEP_SHADOW{0.25f, 0.12f, 0.05f, 0.35f};  // the demo's panels float higher

Sprite Coin() {
    SvgBuilder svg(64, 64);
    svg.Circle(32, 34, 28, SvgStyle::Fill(Color::FromHex(0xD98E04)));
    svg.Circle(32, 31, 28, SvgStyle::Fill(Color::FromHex(0xFFC83D)));
    svg.Circle(32, 31, 19, SvgStyle::Fill(Color::FromHex(0xFFE08A)).Stroke(Color::FromHex(0xE8A50F), 3));
    return Sprite::Create(svg.BuildTexture("demo/coin"));
}

Sprite Star() {
    SvgBuilder svg(64, 64);
    std::vector<Vector2> pts;
    for (int i = 0; i < 10; ++i) {
        // Ten points 36 degrees apart, starting at -90: point 0 is a tip at (32, 5), point 1 at
        // -54 degrees lies on the inner radius 12.5, and so on round the star.
        const float a = (i * 36 - 90) * DEG2RAD;
        const float r = i % 2 ? 12.5f : 29;
        pts.push_back({32 + r * std::cos(a), 34 + r * std::sin(a)});
    }
    svg.Polygon(pts, SvgStyle::Fill(Color::FromHex(0xFFC21A)).Stroke(Color::FromHex(0xE39A00), 3));
    return Sprite::Create(svg.BuildTexture("demo/star"));
}

Sprite Heart() {
    SvgBuilder svg(64, 64);
    SvgPath p;
    p.MoveTo(32, 56)
        .CubicTo(8, 40, 4, 26, 10, 17)
        .CubicTo(17, 7, 29, 9, 32, 19)
        .CubicTo(35, 9, 47, 7, 54, 17);
    p.CubicTo(60, 26, 56, 40, 32, 56).Close();
    svg.Path(p, SvgStyle::Fill(Color::FromHex(0xFF5D6C)).Stroke(Color::FromHex(0xD93A4A), 3));
    return Sprite::Create(svg.BuildTexture("demo/heart"));
}

// Turns the flag into the number AddShape takes, 10 with a shadow and 0 without. A caller that
// wants it off must also write out the radius before it.
Image* Panel(RectTransform* r, Color c, Image::Shape shape, float radius = 36, bool shadow = true) {
    return UIPalette::AddShape(*r, c, shape, radius, shadow ? 10 : 0, DEEP_SHADOW);
}

Text* Label(RectTransform* r, const std::string& text, int size, Color c,
            TextAnchor anchor = TextAnchor::MiddleCenter) {
    return Text::AddLabel(*r, text, size, c, anchor);
}

// The shape and the Button go on the object of r itself, the text on a child stretched over it.
// Nothing here sizes r, so it must be placed already or sit in a layout group.
Button* MakeButton(RectTransform* r, const std::string& label, Color color, int fontSize = 56) {
    Image* img = Panel(r, color, Image::Shape::Pill);
    img->raycastTarget = true;
    auto* b = r->gameObject().AddComponent<Button>();
    auto* t = RectTransform::Create(&r->gameObject(), "Label", {0, 0}, {1, 1}, {0, 4}, {0, 0});
    Label(t, label, fontSize, Color::White());
    return b;
}

// opened_ follows the request, not the animation: it flips at the start of Open and Close, so a
// repeated call returns early and the controller is told once per change. BuildPopup fills in fade
// and scale before the first Open.
class DemoPopup : public Component, public IPopupWindow {
public:
    bool IsOpened() const override { return opened_; }
    void Open() {
        if (opened_) return;
        opened_ = true;
        gameObject().SetActive(true);
        fade.Show(0.2f);
        scale.Show(1.08f, 0.35f);
        UIController::OnPopupWindowOpened(this);
    }
    void Close() {
        if (!opened_) return;
        opened_ = false;
        // The object stays active through the 0.25 s fade and the callback switches it off. The
        // handle covers a popup destroyed in the meantime; the callback then does nothing.
        Handle<GameObject> self(&gameObject());
        scale.Hide(1.05f, 0.25f);
        fade.Hide(0.25f, 0, false, [self] {
            if (self) self->SetActive(false);
        });
        UIController::OnPopupWindowClosed(this);
    }
    UIFadeAnimation fade;
    UIScaleAnimation scale;

private:
    bool opened_ = false;
};

// Init does nothing, so Build fills in panel, group and popup from outside after AddComponent.
// Panel and group have to be set before the page is shown, because the show animation uses them at
// once.
class UIDemoPage : public UIPage {
public:
    RectTransform* panel = nullptr;
    CanvasGroup* group = nullptr;
    DemoPopup* popup = nullptr;
    void Init() override {}
    void PlayShowAnimation() override {
        UIScaleAnimation(panel).Show(1.05f, 0.4f);
        UIFadeAnimation(group).Show(0.25f);
        UIController::OnPageOpened(this);
    }
    void PlayHideAnimation(TweenCase::Callback onHidden) override { onHidden(); }
};

// The full-size root carries the dimming image, the fade group and the DemoPopup, and the card
// with the options is its child. The fade therefore covers dim and card together, while the scale
// works on the card alone.
void BuildPopup(GameObject* pageObject, UIDemoPage* page) {
    auto* root = RectTransform::Create(pageObject, "Settings Popup", {0, 0}, {1, 1}, {0, 0}, {0, 0});
    auto* dim = root->gameObject().AddComponent<Image>();
    dim->SetColor({0.12f, 0.06f, 0.02f, 0.55f});  // takes the presses behind the card
    auto* group = root->gameObject().AddComponent<CanvasGroup>();
    auto* popup = root->gameObject().AddComponent<DemoPopup>();
    popup->fade.fadeCanvasGroup = group;

    auto* card =
        RectTransform::Create(&root->gameObject(), "Card", {0.5f, 0.5f}, {0.5f, 0.5f}, {0, 40}, {860, 900});
    Panel(card, CREAM, Image::Shape::Rounded, 56)->raycastTarget = true;
    popup->scale.rect = card;
    auto* ribbon =
        RectTransform::Create(&card->gameObject(), "Ribbon", {0.5f, 1}, {0.5f, 1}, {0, 0}, {620, 150});
    Panel(ribbon, ORANGE, Image::Shape::Pill);
    Label(RectTransform::Create(&ribbon->gameObject(), "Title", {0, 0}, {1, 1}, {0, 4}, {0, 0}), "Settings",
          72, Color::White());

    // Anchors stretched over the card make the size a difference: 860 - 120 by 900 - 330 gives 740
    // by 570. The three rows need 3 * 130 + 2 * 28 = 446 of that height.
    auto* list =
        RectTransform::Create(&card->gameObject(), "Options", {0, 0}, {1, 1}, {0, -30}, {-120, -330});
    auto* v = list->gameObject().AddComponent<VerticalLayoutGroup>();
    v->SetSpacing(28);
    v->SetChildForceExpand(true, false);
    v->SetChildAlignment(TextAnchor::UpperCenter);
    const char* rows[] = {"Music", "Sound", "Vibration"};
    // Read with the same index as rows, so both arrays and the loop bound have to change together.
    const bool on[] = {true, true, false};
    for (int i = 0; i < 3; ++i) {
        auto* row = RectTransform::Create(&list->gameObject(), rows[i], {0, 1}, {0, 1}, {}, {0, 130});
        row->gameObject().AddComponent<LayoutElement>()->SetPreferredHeight(130);
        Panel(row, Color::FromHex(0xF6E3C6), Image::Shape::Rounded, 34, false);
        Label(RectTransform::Create(&row->gameObject(), "Name", {0, 0}, {0.6f, 1}, {40, 0}, {0, 0}), rows[i],
              52, INK, TextAnchor::MiddleLeft);
        auto* toggle = RectTransform::Create(&row->gameObject(), "Toggle", {1, 0.5f}, {1, 0.5f}, {-30, 0},
                                             {200, 90}, {1, 0.5f});
        MakeButton(toggle, on[i] ? "ON" : "OFF", on[i] ? GREEN : Color::FromHex(0xC9B59A), 44);
    }
    auto* close = RectTransform::Create(&card->gameObject(), "Close", {0.5f, 0}, {0.5f, 0}, {0, 70},
                                        {420, 140}, {0.5f, 0});
    Button* closeButton = MakeButton(close, "Close", BLUE);
    closeButton->onClick.AddListener([popup] { popup->Close(); });
    // Starts switched off while opened_ is still false, the state from which Open switches it on.
    root->gameObject().SetActive(false);
    page->popup = popup;
}

}  // namespace

// Both delays count from this call, so the indicator has about one second before the second
// callback hides it and shows the stage cover. Each callback checks the handle, as the page may be
// gone by then.
void UiDemoScene::PlayGamePageMoments(UIGame& page) {
    Handle<UIGame> target(&page);
    Tween::DelayedCall(3.0f, [target] {
        if (target) target->ShowNoMoreMovesIndicator();
    });
    Tween::DelayedCall(4.0f, [target] {
        if (!target) return;
        target->HideNoMoreMovesIndicator(true);
        target->ShowStageComplete({});
    });
}

GameObject* UiDemoScene::Build(TextureLibrary& textures, bool openPopup) {
    TestScene::Build(textures);
    // The texts below use these names in their sprite tags, so a rename has to be made in both
    // places.
    Text::RegisterSprite("coin", Coin());
    Text::RegisterSprite("star", Star());
    Text::RegisterSprite("heart", Heart());

    GameObject* uiRoot = CanvasScaler::CreateScreenCanvas("UI", {1080, 1920});

    GameObject* pageObject = GameObject::Create("Demo Page", &uiRoot->transform());
    pageObject->AddComponent<RectTransform>()->Stretch();
    pageObject->AddComponent<Canvas>();
    pageObject->AddComponent<GraphicRaycaster>();
    auto* page = pageObject->AddComponent<UIDemoPage>();
    page->group = pageObject->AddComponent<CanvasGroup>();

    // Top bar: coins and the level badge.
    auto* coins = RectTransform::Create(pageObject, "Coins", {0, 1}, {0, 1}, {40, -60}, {330, 110}, {0, 1});
    Panel(coins, Color::FromHex(0x3B2A1E, 0.85f), Image::Shape::Pill, 0, false);
    Label(RectTransform::Create(&coins->gameObject(), "Amount", {0, 0}, {1, 1}, {0, 2}, {-20, 0}),
          "<sprite name=\"coin\"> 1,250", 52, Color::White());
    auto* lives = RectTransform::Create(pageObject, "Lives", {1, 1}, {1, 1}, {-40, -60}, {300, 110}, {1, 1});
    Panel(lives, Color::FromHex(0x3B2A1E, 0.85f), Image::Shape::Pill, 0, false);
    Label(RectTransform::Create(&lives->gameObject(), "Amount", {0, 0}, {1, 1}, {0, 2}, {-20, 0}),
          "<sprite name=\"heart\"> 5 <b>Full</b>", 50, Color::White());

    // The card with the title and the level list.
    auto* panel =
        RectTransform::Create(pageObject, "Panel", {0.5f, 0.5f}, {0.5f, 0.5f}, {0, 60}, {940, 1240});
    Panel(panel, CREAM, Image::Shape::Rounded, 60);
    page->panel = panel;
    auto* title =
        RectTransform::Create(&panel->gameObject(), "Title", {0.5f, 1}, {0.5f, 1}, {0, 10}, {720, 170});
    Panel(title, ORANGE, Image::Shape::Pill);
    Label(RectTransform::Create(&title->gameObject(), "Text", {0, 0}, {1, 1}, {0, 6}, {0, 0}), "Tallowick",
          92, Color::White());
    auto* subtitle =
        RectTransform::Create(&panel->gameObject(), "Subtitle", {0, 1}, {1, 1}, {0, -180}, {-80, 90});
    Label(subtitle, "Pick a level <color=#E8772E><b>and pull the screws!</b></color>", 46, INK);

    auto* view =
        RectTransform::Create(&panel->gameObject(), "Scroll View", {0, 0}, {1, 1}, {0, -70}, {-80, -400});
    // Raycasts are on here so that a drag can also start in the gaps between rows. The mask clips
    // the rows that lie outside this rectangle.
    Panel(view, Color::FromHex(0xF3DFC2), Image::Shape::Rounded, 40, false)->raycastTarget = true;
    view->gameObject().AddComponent<RectMask2D>();
    auto* scroll = view->gameObject().AddComponent<ScrollRect>();
    // Pinned to the top edge with height 0: the fitter takes the height from the rows, and the
    // list grows downwards. Twelve rows need 12 * 150 + 11 * 20 + 2 * 24 = 2068 against a view of
    // 1240 - 400 = 840, so there is something to scroll.
    auto* content =
        RectTransform::Create(&view->gameObject(), "Content", {0, 1}, {1, 1}, {0, 0}, {0, 0}, {0.5f, 1});
    auto* v = content->gameObject().AddComponent<VerticalLayoutGroup>();
    v->SetPadding({24, 24, 24, 24});
    v->SetSpacing(20);
    v->SetChildForceExpand(true, false);
    content->gameObject().AddComponent<ContentSizeFitter>()->SetVerticalFit(
        ContentSizeFitter::FitMode::PreferredSize);
    scroll->content = content;
    // The rows show three states: levels 1 to 4 have a green badge and stars, level 5 has neither
    // but offers Play, and 6 to 12 are locked.
    for (int i = 1; i <= 12; ++i) {
        auto* row = RectTransform::Create(&content->gameObject(), "Row", {0, 1}, {0, 1}, {}, {0, 150});
        row->gameObject().AddComponent<LayoutElement>()->SetPreferredHeight(150);
        Panel(row, Color::White(), Image::Shape::Rounded, 36, false);
        auto* badge = RectTransform::Create(&row->gameObject(), "Badge", {0, 0.5f}, {0, 0.5f}, {24, 0},
                                            {104, 104}, {0, 0.5f});
        Panel(badge, i <= 4 ? GREEN : Color::FromHex(0xD8C4A6), Image::Shape::Circle, 0, false);
        Label(RectTransform::Create(&badge->gameObject(), "N", {0, 0}, {1, 1}, {0, 3}, {0, 0}),
              std::to_string(i), 50, Color::White());
        const std::string stars =
            i <= 4 ? fmt::format("Level {}  <sprite name=\"star\"><sprite name=\"star\">", i)
                   : fmt::format("Level {}", i);
        // A row is 940 - 80 - 48 = 812 wide, so the text runs from 160 to 160 + 412 = 572, just
        // short of the Play button, which begins at 812 - 24 - 210 = 578.
        Label(
            RectTransform::Create(&row->gameObject(), "Name", {0, 0}, {1, 1}, {160, 0}, {-400, 0}, {0, 0.5f}),
            stars, 48, INK, TextAnchor::MiddleLeft);
        auto* play = RectTransform::Create(&row->gameObject(), "Play", {1, 0.5f}, {1, 0.5f}, {-24, 0},
                                           {210, 100}, {1, 0.5f});
        MakeButton(play, i <= 5 ? "Play" : "Locked", i <= 5 ? ORANGE : Color::FromHex(0xC9B59A), 42);
    }

    // Bottom buttons.
    auto* bar = RectTransform::Create(pageObject, "Buttons", {0, 0}, {1, 0}, {0, 90}, {-80, 180}, {0.5f, 0});
    auto* h = bar->gameObject().AddComponent<HorizontalLayoutGroup>();
    h->SetSpacing(30);
    h->SetChildForceExpand(true, true);
    Button* settings = MakeButton(RectTransform::Create(&bar->gameObject(), "Settings", {}, {}, {}, {}),
                                  "Settings", BLUE, 50);
    Button* playButton =
        MakeButton(RectTransform::Create(&bar->gameObject(), "Play", {}, {}, {}, {}), "Play!", GREEN, 70);
    // Gives Play a larger share of the bar's width than its neighbours, which have no
    // LayoutElement.
    playButton->gameObject().AddComponent<LayoutElement>()->SetFlexibleWidth(1.6f);
    Button* message =
        MakeButton(RectTransform::Create(&bar->gameObject(), "Message", {}, {}, {}, {}), "Hint", ORANGE, 50);

    // Sets page->popup, which the Settings listener and the openPopup branch below use without a
    // null check.
    BuildPopup(pageObject, page);
    settings->onClick.AddListener([page] { page->popup->Open(); });
    playButton->onClick.AddListener(
        [] { SystemMessage::ShowMessage("Levels arrive with the next update!", 2.0f); });
    message->onClick.AddListener(
        [] { SystemMessage::ShowMessage("Tap a <color=#FFD54A>screw</color>, then a free hole.", 2.5f); });

    // Added once the page and its parts exist, so that the page is shown fully wired. Init and
    // InitPages come before ShowPage, which picks the page by its type.
    auto* ui = uiRoot->AddComponent<UIController>();
    ui->Init();
    ui->InitPages();
    UIController::ShowPage<UIDemoPage>();
    if (openPopup) page->popup->Open();
    Tween::DelayedCall(0.1f, [] {
        SystemMessage::ShowMessage(
            "Welcome back! <color=#FFD54A>+50</color> <sprite name=\"coin\"> for today", 3.0f);
    });
    return uiRoot;
}

}  // namespace Tallowick
