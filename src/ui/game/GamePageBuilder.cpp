// The game page's layout and look in canvas units of a 1080 x 1920 portrait screen: a top bar (coins, level
// badge, pause), the stage row and countdown beneath, a replay button, the power-up row at the bottom, and
// the hidden parts (no-moves card, stage cover, message box, developer panel).
#include "ui/game/GamePageBuilder.h"

#include "platform/core/GameObject.h"
#include "platform/ui/Button.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/CanvasGroup.h"
#include "platform/ui/GraphicRaycaster.h"
#include "platform/ui/Image.h"
#include "platform/ui/LayoutElement.h"
#include "platform/ui/LayoutGroup.h"
#include "platform/ui/Text.h"
#include "powerups/PUUIController.h"
#include "ui/UIId.h"
#include "ui/UIPalette.h"
#include "ui/game/CurrencyUIPanelSimple.h"
#include "ui/game/GamePageArt.h"
#include "ui/game/StageCompletePopup.h"
#include "ui/game/TimerVisualiser.h"
#include "ui/game/UIGame.h"
#include "ui/game/UILevelNumberText.h"

namespace Tallowick {

using namespace Platform;

namespace {

using namespace UIPalette;

// Creates the page object, then lets one function per section add its objects and store pointers
// to them in the UIGame fields. Positions are given as anchors, offset, size and pivot, so each
// section hangs from an edge or the centre of its parent. The sections sit inside the safe area,
// except the stage cover, which belongs to the page itself and so fills it to the edges. The
// power-up controller is completed last, because it needs the timer display made along the way.
constexpr Color ICE = Color::FromHex(0xA8E4FF);
constexpr Color DOT_IDLE = Color::FromHex(0xE4D3BC);

// Anchored to all four sides, the size is relative to the parent, so an inset counts twice: {9, 9}
// takes 18 off and leaves a 110 unit face in a 128 unit button.
RectTransform* Fill(GameObject& parent, const char* name, Vector2 inset = {}) {
    return RectTransform::Create(&parent, name, {0, 0}, {1, 1}, {}, {-2 * inset.x, -2 * inset.y});
}

// Rounded shapes use the radius; callers with circles and pills pass 0 or leave the default.
Image* Shape(RectTransform* r, Color c, Image::Shape shape, float radius = 30, bool shadow = true) {
    return UIPalette::AddShape(*r, c, shape, radius, shadow ? 8 : 0);
}

Text* Label(RectTransform* r, const std::string& text, int size, Color c,
            TextAnchor anchor = TextAnchor::MiddleCenter) {
    return Text::AddLabel(*r, text, size, c, anchor);
}

// A round button with a white rim; the fade group lets the page fade it in and out.
Button* RoundButton(GameObject& parent, const char* name, Vector2 amin, Vector2 pos, Color face,
                    CanvasGroup*& group) {
    // amin serves as both anchors and as the pivot, so pos is the gap between matching edges: {1,
    // 0.5} with x = -40 leaves 40 units between the button's right edge and the parent's.
    RectTransform* r = RectTransform::Create(&parent, name, amin, amin, pos, {128, 128}, amin);
    Image* rim = Shape(r, Color::White(), Image::Shape::Circle);
    // The rim is the full 128 unit circle, so taps count out to its edge and not just on the
    // smaller face.
    rim->raycastTarget = true;
    Shape(Fill(r->gameObject(), "Face", {9, 9}), face, Image::Shape::Circle, 0, false);
    group = r->gameObject().AddComponent<CanvasGroup>();
    return r->gameObject().AddComponent<Button>();
}

// Holds a recipe, not an object: the lambda builds a separate indicator and hands its ownership to
// the caller. StagePanel makes its pool from it.
Template StageTemplate() {
    return Template("Stage Indicator", [] {
        auto o = std::make_unique<GameObject>("Stage Indicator");
        o->AddComponent<RectTransform>()->SetSizeDelta({56, 56});
        auto* e = o->AddComponent<LayoutElement>();
        // The row does not stretch its children, so the preferred size tells it how much room to
        // give; it repeats the rect's size and should change together with it.
        e->SetPreferredWidth(56);
        e->SetPreferredHeight(56);
        auto* rim = o->AddComponent<Image>();
        rim->shape = Image::Shape::Circle;
        rim->raycastTarget = false;
        rim->shadowColor = SHADOW;
        rim->shadowOffset = {0, -5};
        auto* stage = o->AddComponent<StageBehavior>();
        // An inset of 11 leaves a 34 unit dot inside the 56 unit rim. Only this inner image is
        // recoloured by StageBehavior; the rim stays as it is.
        stage->centerImage = Shape(Fill(*o, "Center", {11, 11}), DOT_IDLE, Image::Shape::Circle, 0, false);
        // Both colours start as white in StageBehavior, so without these two lines a reached stage
        // would look like any other.
        stage->defaultColor = DOT_IDLE;
        stage->activeColor = GREEN;
        return o;
    });
}

// The short bar between two indicators, made the same way. It has no behaviour of its own, which
// is why a plain object pool is enough for it.
Template SpacerTemplate() {
    return Template("Stage Spacer", [] {
        auto o = std::make_unique<GameObject>("Stage Spacer");
        o->AddComponent<RectTransform>()->SetSizeDelta({40, 12});
        auto* e = o->AddComponent<LayoutElement>();
        e->SetPreferredWidth(40);
        e->SetPreferredHeight(12);
        auto* bar = o->AddComponent<Image>();
        bar->shape = Image::Shape::Pill;
        bar->SetColor({1, 1, 1, 0.85f});
        bar->raycastTarget = false;
        return o;
    });
}

void BuildTopBar(GameObject& area, UIGame& page) {
    // Stretched across the top with its pivot on the upper edge: the bar starts 28 units down and
    // ends at 28 + 128 = 156. The offsets in BuildStatus count on that end.
    RectTransform* bar =
        RectTransform::Create(&area, "Top Bar", {0, 1}, {1, 1}, {0, -28}, {0, 128}, {0.5f, 1});

    RectTransform* coins = RectTransform::Create(&bar->gameObject(), "Coins", {0, 0.5f}, {0, 0.5f}, {56, 0},
                                                 {262, 96}, {0, 0.5f});
    Shape(coins, CREAM, Image::Shape::Pill);
    auto* panel = coins->gameObject().AddComponent<CurrencyUIPanelSimple>();
    // The icon is taller than its pill, 116 against 96, and starts 22 units left of it, so it
    // overlaps the rim on purpose of its size; its right edge lies at 94.
    panel->iconImage = Image::AddIcon(*RectTransform::Create(&coins->gameObject(), "Icon", {0, 0.5f},
                                                             {0, 0.5f}, {-22, 4}, {116, 116}, {0, 0.5f}),
                                      GamePageArt::Coin());
    // The text is 262 - 110 = 152 units wide and shifted right by 44, so it runs from 99 to 251
    // and stays clear of the icon, which ends at 94.
    panel->amountText =
        Label(RectTransform::Create(&coins->gameObject(), "Amount", {0, 0}, {1, 1}, {44, 2}, {-110, 0}), "0",
              54, INK);
    page.coinsPanel = panel;

    RectTransform* badge = RectTransform::Create(&bar->gameObject(), "Level Badge", {0.5f, 0.5f},
                                                 {0.5f, 0.5f}, {0, 0}, {330, 112});
    Shape(badge, ORANGE, Image::Shape::Pill);
    Shape(RectTransform::Create(&badge->gameObject(), "Rim", {0, 0}, {1, 1}, {0, 5}, {-24, -24}), ORANGE_DARK,
          Image::Shape::Pill, 0, false)
        ->SetColor({1, 1, 1, 0.16f});
    RectTransform* labelRect =
        RectTransform::Create(&badge->gameObject(), "Label", {0, 0}, {1, 1}, {0, 3}, {0, 0});
    Label(labelRect, "LEVEL 1", 60, Color::White());
    auto* label = labelRect->gameObject().AddComponent<UILevelNumberText>();
    // The badge is handed over rather than the label's own rect, so that the scaling concerns the
    // pill and its text together.
    label->uIScalableObject.rect = badge;
    page.levelNumberText = label;

    // Filled in by RoundButton through its reference parameter; the fade animation below needs the
    // same group that sits on the button.
    CanvasGroup* group = nullptr;
    page.exitButton = RoundButton(bar->gameObject(), "Exit Button", {1, 0.5f}, {-40, 0}, ORANGE, group);
    UIId::Add(page.exitButton->gameObject(), "game/pause");
    page.exitButtonFadeAnimation.fadeCanvasGroup = group;
    // Pause bars: the button's own look, not an icon file.
    GameObject& exit = page.exitButton->gameObject();
    // Centres at -13 and 13 with a width of 18 put the bars 4 to 22 units from the middle, which
    // leaves a gap of 8.
    Shape(RectTransform::Create(&exit, "Bar L", {0.5f, 0.5f}, {0.5f, 0.5f}, {-13, 0}, {18, 48}),
          Color::White(), Image::Shape::Pill, 0, false);
    Shape(RectTransform::Create(&exit, "Bar R", {0.5f, 0.5f}, {0.5f, 0.5f}, {13, 0}, {18, 48}),
          Color::White(), Image::Shape::Pill, 0, false);
}

void BuildStatus(GameObject& area, UIGame& page) {
    // The top bar ends at 156, so the row starts 20 units below it; the timer starts 16 and the
    // replay button 12 units below.
    RectTransform* row =
        RectTransform::Create(&area, "Stages", {0.5f, 1}, {0.5f, 1}, {0, -176}, {560, 64}, {0.5f, 1});
    auto* h = row->gameObject().AddComponent<HorizontalLayoutGroup>();
    // The gap applies on both sides of a spacer. Five stages need 5 * 56 + 4 * 40 + 8 * 10 = 520
    // of the 560 units; a sixth would take 636 and run past the row.
    h->SetSpacing(10);
    h->SetChildForceExpand(false, false);
    h->SetChildAlignment(TextAnchor::MiddleCenter);
    // StagePanel::Init builds its pools from these three fields, so they have to be set before it
    // runs.
    page.stagePanel.containerTransform = row;
    page.stagePanel.stageTemplate = StageTemplate();
    page.stagePanel.spacerTemplate = SpacerTemplate();

    RectTransform* timer =
        RectTransform::Create(&area, "Timer", {0, 1}, {0, 1}, {56, -172}, {240, 84}, {0, 1});
    Shape(timer, CREAM, Image::Shape::Pill);
    auto* visualiser = timer->gameObject().AddComponent<TimerVisualiser>();
    RectTransform* fill = RectTransform::Create(&timer->gameObject(), "Freeze Fill", {0, 0.5f}, {0, 0.5f},
                                                {4, 0}, {86, 86}, {0, 0.5f});
    Image* freeze = Shape(fill, ICE, Image::Shape::Circle, 0, false);
    freeze->type = Image::Type::Filled;
    // Empty and disabled is the same state that SetFreezeFillAmount(0) leaves, so the first freeze
    // starts like any later one.
    freeze->SetFillAmount(0);
    freeze->SetEnabled(false);
    visualiser->fillImage = freeze;
    Image::AddIcon(*RectTransform::Create(&timer->gameObject(), "Clock", {0, 0.5f}, {0, 0.5f}, {10, 2},
                                          {74, 74}, {0, 0.5f}),
                   GamePageArt::Clock());
    visualiser->timerText =
        Label(RectTransform::Create(&timer->gameObject(), "Time", {0, 0}, {1, 1}, {40, 2}, {-90, 0}), "00:00",
              50, INK);
    page.gameplayTimer = visualiser;
    // Hidden until TimerVisualiser::Show activates it, so a level without a countdown shows no
    // empty clock.
    timer->gameObject().SetActive(false);

    CanvasGroup* group = nullptr;
    page.replayButton = RoundButton(area, "Replay Button", {1, 1}, {-40, -168}, BLUE, group);
    UIId::Add(page.replayButton->gameObject(), "game/replay");
    page.replayButtonFadeAnimation.fadeCanvasGroup = group;
    Image::AddIcon(*RectTransform::Create(&page.replayButton->gameObject(), "Icon", {0.5f, 0.5f},
                                          {0.5f, 0.5f}, {0, 0}, {84, 84}),
                   GamePageArt::ReplayArrow());
}

void BuildBottom(GameObject& area, UIGame& page) {
    // Spans the width less 50 units on either side, and from 70 to 280 units above the bottom
    // edge.
    RectTransform* row =
        RectTransform::Create(&area, "Power Ups", {0, 0}, {1, 0}, {0, 70}, {-100, 210}, {0.5f, 0});
    auto* h = row->gameObject().AddComponent<HorizontalLayoutGroup>();
    h->SetSpacing(36);
    h->SetChildForceExpand(false, false);
    h->SetChildAlignment(TextAnchor::MiddleCenter);
    auto* powerUps = row->gameObject().AddComponent<PUUIController>();
    powerUps->containerTransform = row;
    page.powerUpsUIController = powerUps;

    // Starts at 330, which is 50 units above the power-up row's top edge, so the card does not
    // cover the power-ups.
    RectTransform* card =
        RectTransform::Create(&area, "No More Moves", {0.5f, 0}, {0.5f, 0}, {0, 330}, {760, 176}, {0.5f, 0});
    Shape(card, Color::FromHex(0xFF6B5B), Image::Shape::Rounded, 52);
    // Title and hint split the card at 45 percent of its height, the title taking the upper part.
    Label(RectTransform::Create(&card->gameObject(), "Title", {0, 0.45f}, {1, 1}, {0, -4}, {-40, 0}),
          "No more moves!", 66, Color::White());
    Label(RectTransform::Create(&card->gameObject(), "Hint", {0, 0}, {1, 0.45f}, {0, 12}, {-40, 0}),
          "Tap replay to try again", 42, {1, 1, 1, 0.9f});
    auto* group = card->gameObject().AddComponent<CanvasGroup>();
    // Clear, letting taps through, and inactive as well: showing the card takes both activating
    // the object and raising the alpha.
    group->SetAlpha(0);
    group->SetBlocksRaycasts(false);
    page.noMoreMovesIndicator = group;
    card->gameObject().SetActive(false);
}

void BuildMessageBox(GameObject& area, UIGame& page) {
    RectTransform* box =
        RectTransform::Create(&area, "Message Box", {0.5f, 0.5f}, {0.5f, 0.5f}, {0, 200}, {900, 220});
    Shape(box, CREAM, Image::Shape::Rounded, 48);
    page.messageBox.rectTransform = box;
    Text* text = Label(RectTransform::Create(&box->gameObject(), "Text", {0, 0}, {1, 1}, {0, 0}, {-80, -40}),
                       "", 50, INK);
    // Wrapped within 820 by 180 units, the box less its margins, so a long message breaks into
    // lines.
    text->SetWrap(true);
    page.messageBox.messageText = text;
}

void BuildDevPanel(GameObject& area, UIGame& page) {
    RectTransform* panel =
        RectTransform::Create(&area, "Dev Overlay", {0, 0.5f}, {1, 0.5f}, {0, 0}, {-100, 150});
    Shape(panel, {0, 0, 0, 0.6f}, Image::Shape::Rounded, 30, false);
    auto* h = panel->gameObject().AddComponent<HorizontalLayoutGroup>();
    h->SetPadding({20, 20, 20, 20});
    h->SetSpacing(20);
    // Pairs a button's label with the page method it runs; a further button needs just one more
    // entry.
    struct Action {
        const char* name;
        void (UIGame::*run)();
    } actions[] = {{"Prev", &UIGame::PrevLevelDev},
                   {"Reload", &UIGame::ReloadDev},
                   {"Next", &UIGame::NextLevelDev},
                   {"Hide", &UIGame::HideDev}};
    for (const Action& a : actions) {
        // Created without a size, as the panel's layout group arranges the buttons.
        RectTransform* r = RectTransform::Create(&panel->gameObject(), a.name, {}, {}, {}, {});
        Shape(r, Color::FromHex(0x6B6B6B), Image::Shape::Rounded, 20, false)->raycastTarget = true;
        Label(Fill(r->gameObject(), "Label"), a.name, 40, Color::White());
        // The method pointer is copied because the array is gone once this function returns, while
        // the listener runs later. The page is captured by reference, which holds as the button is
        // part of the page's own tree.
        auto run = a.run;
        r->gameObject().AddComponent<Button>()->onClick.AddListener([&page, run] { (page.*run)(); });
    }
    page.devOverlay = &panel->gameObject();
}

void BuildStageCover(GameObject& pageObject, UIGame& page) {
    // A child of the page, not of the safe area, so no strip of the board stays visible at the
    // screen's edges. It is created after the safe area and so lies above it.
    RectTransform* cover = Fill(pageObject, "Stage Complete");
    // Hidden by its canvas until the first stage ends, so that it is drawn ahead under the loading screen:
    // its star and title would otherwise be made in the frame the last plank leaves.
    auto* canvas = cover->gameObject().AddComponent<Canvas>();
    canvas->drawAheadWhenCovered = true;
    canvas->SetEnabled(false);
    Image* back = Shape(cover, Color::FromHex(0xFFF1DC), Image::Shape::Rectangle, 0, false);
    back->raycastTarget = true;  // nothing on the page reacts while the board changes beneath
    Image::AddIcon(*RectTransform::Create(&cover->gameObject(), "Star", {0.5f, 0.5f}, {0.5f, 0.5f}, {0, 130},
                                          {260, 260}),
                   GamePageArt::Star());
    Label(RectTransform::Create(&cover->gameObject(), "Title", {0.5f, 0.5f}, {0.5f, 0.5f}, {0, -70},
                                {900, 140}),
          "Stage clear!", 96, ORANGE_DARK);
    auto* popup = cover->gameObject().AddComponent<StageCompletePopup>();
    // Show switches this canvas on. Without the pointer the canvas would stay disabled and the
    // cover would fade unseen.
    popup->canvas = canvas;
    // Opaque at rest, or a draw ahead would make nothing; Show starts the fade from clear.
    popup->canvasGroup = cover->gameObject().AddComponent<CanvasGroup>();
    page.stageCompletePopup = popup;
}

}  // namespace

// The order of the steps matters in two places: the cover comes after the safe area to lie on top,
// and the power-ups are joined to the timer only when both exist.
UIGame* GamePageBuilder::Build(GameObject& uiRoot) {
    GameObject* pageObject = GameObject::Create("Game Page", &uiRoot.transform());
    pageObject->AddComponent<RectTransform>()->Stretch();
    pageObject->AddComponent<Canvas>();
    pageObject->AddComponent<GraphicRaycaster>();
    auto* page = pageObject->AddComponent<UIGame>();

    RectTransform* safe = Fill(*pageObject, "Safe Area");
    page->safeAreaRectTransform = safe;
    BuildTopBar(safe->gameObject(), *page);
    BuildStatus(safe->gameObject(), *page);
    BuildBottom(safe->gameObject(), *page);
    BuildMessageBox(safe->gameObject(), *page);
    BuildDevPanel(safe->gameObject(), *page);
    BuildStageCover(*pageObject, *page);
    if (page->powerUpsUIController) {
        // Set before BuildParts and after BuildStatus; any earlier, gameplayTimer would still be
        // null here.
        page->powerUpsUIController->timerVisualiser = page->gameplayTimer;
        page->powerUpsUIController->BuildParts(*pageObject);
    }
    return page;
}

}  // namespace Tallowick
