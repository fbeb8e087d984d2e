// The level-complete page in canvas units of a 1080 x 1920 screen: a warm dimmed backdrop, a star and
// title, the reward with its coin, the power-up rewards, the video bonus, and next and home at the bottom.
#include "ui/pages/UICompleteBuilder.h"

#include "platform/core/GameObject.h"
#include "platform/render/SvgBuilder.h"
#include "platform/ui/Button.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/CanvasGroup.h"
#include "platform/ui/GraphicRaycaster.h"
#include "platform/ui/Image.h"
#include "platform/ui/LayoutGroup.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/Text.h"
#include "ui/UIId.h"
#include "ui/UIPalette.h"
#include "ui/game/CurrencyUIPanelSimple.h"
#include "ui/game/GamePageArt.h"
#include "ui/pages/UIComplete.h"

namespace Tallowick {

using namespace Platform;
using namespace UIPalette;

namespace {

// Makes a labelled button centred at `pos`. The shape, the id and the Button share one object, so
// callers can reach its rectangle, or add a CanvasGroup to it, through the returned button.
Button* PillButton(GameObject& parent, const char* name, Vector2 pos, Vector2 size, Color face,
                   const char* label, const char* id) {
    RectTransform* r = RectTransform::Centred(parent, name, pos, size);
    AddShape(*r, face, Image::Shape::Pill, 0, 10)->raycastTarget = true;
    // The label is 40 units narrower than the pill, so a 560 wide button leaves 520 for its text.
    Text::AddLabel(*RectTransform::Centred(r->gameObject(), "Label", {0, 3}, {size.x - 40, size.y}), label,
                   66, Color::White())
        ->SetBold(true);
    UIId::Add(r->gameObject(), id);
    return r->gameObject().AddComponent<Button>();
}

// A white house: roof, walls and a door cut out.
Sprite HouseIcon() {
    SvgBuilder svg(128, 128);
    const SvgStyle white = SvgStyle::Fill(Color::White());
    // The outline runs clockwise from the roof's tip, with y growing downwards: the eaves reach
    // out to x 10 and 118, the walls stand at 24 and 104, and the floor lies at 114.
    svg.Polygon({{64, 14}, {118, 62}, {104, 62}, {104, 114}, {24, 114}, {24, 62}, {10, 62}}, white);
    // The door is painted rather than cut through. It looks like a hole because ORANGE is also the
    // face of the home button, so the two colours must change together. It ends at 76 + 38 = 114,
    // level with the floor.
    svg.RoundedRect(52, 76, 24, 38, 6, SvgStyle::Fill(ORANGE));
    return Sprite::Create(svg.BuildTexture("complete/house"));
}

}  // namespace

// Creates the objects and fills in the fields UIComplete works through. The click listeners are
// not attached here but in UIComplete::Init, which needs these fields set.
UIComplete* UICompleteBuilder::Build(GameObject& uiRoot) {
    GameObject* pageObject = GameObject::Create("Complete Page", &uiRoot.transform());
    pageObject->AddComponent<RectTransform>()->Stretch();
    // Its first showing would otherwise make the backdrop, title, buttons and texts all in one frame.
    pageObject->AddComponent<Canvas>()->drawAheadWhenCovered = true;
    pageObject->AddComponent<GraphicRaycaster>();
    auto* page = pageObject->AddComponent<UIComplete>();

    // Covers the whole page and lies outside the safe area, so the dimming reaches the screen's
    // edges. As a raycast target it catches taps that miss the buttons.
    RectTransform* back = RectTransform::Create(pageObject, "Background", {0, 0}, {1, 1}, {}, {});
    AddShape(*back, Color{0.16f, 0.09f, 0.04f, 0.88f}, Image::Shape::Rectangle, 0, 0)->raycastTarget = true;
    // The group sits on the backdrop alone, so its fade leaves the title and the buttons, which
    // are not its children, at full strength.
    page->backgroundFade.fadeCanvasGroup = back->gameObject().AddComponent<CanvasGroup>();

    // The rest of the page hangs under this rectangle. UIComplete::Init registers it with
    // NotchSaveArea, so content moves with it while the backdrop stays put.
    RectTransform* safe = RectTransform::Create(pageObject, "Safe Area", {0, 0}, {1, 1}, {}, {});
    page->safeAreaTransform = safe;
    GameObject& area = safe->gameObject();

    // Anchored to the top left corner. Half the width of 262 is 131, so a centre at 56 + 131
    // leaves the pill's left end 56 units from the side.
    RectTransform* coins = RectTransform::Create(&area, "Coins", {0, 1}, {0, 1}, {56 + 131, -76}, {262, 96});
    AddShape(*coins, CREAM, Image::Shape::Pill, 0, 8);
    auto* panel = coins->gameObject().AddComponent<CurrencyUIPanelSimple>();
    // The pivot is the icon's left middle, so x -22 lets the coin stick out 22 units past the
    // pill's end and its right edge lies at 94.
    panel->iconImage = Image::AddIcon(*RectTransform::Create(&coins->gameObject(), "Icon", {0, 0.5f},
                                                             {0, 0.5f}, {-22, 4}, {116, 116}, {0, 0.5f}),
                                      GamePageArt::Coin());
    // With stretched anchors the size is added to the parent's: 262 - 110 = 152 wide. Shifted 44
    // to the right, the text spans 99 to 251 and stays clear of the coin.
    panel->amountText = Text::AddLabel(
        *RectTransform::Create(&coins->gameObject(), "Amount", {0, 0}, {1, 1}, {44, 2}, {-110, 0}), "0", 54,
        INK);
    page->coinsPanelUI = panel;
    page->coinsPanelScalable.rect = coins;

    // Star and text share this parent, so one scale animation pops them in together.
    RectTransform* title = RectTransform::Centred(area, "Title", {0, 520}, {1000, 420});
    Image::AddIcon(*RectTransform::Centred(title->gameObject(), "Star", {0, 70}, {300, 300}),
                   GamePageArt::Star());
    Text* titleText =
        Text::AddLabel(*RectTransform::Centred(title->gameObject(), "Text", {0, -150}, {1000, 140}),
                       "Level complete!", 100, Color::White());
    titleText->SetBold(true);
    page->levelCompleteLabel.rect = title;

    RectTransform* reward = RectTransform::Centred(area, "Reward", {0, 130}, {520, 150});
    AddShape(*reward, CREAM, Image::Shape::Pill, 0, 10);
    Image::AddIcon(*RectTransform::Centred(reward->gameObject(), "Coin", {-150, 4}, {130, 130}),
                   GamePageArt::Coin());
    page->rewardAmountText = Text::AddLabel(
        *RectTransform::Centred(reward->gameObject(), "Amount", {50, 2}, {300, 130}), "+0", 86, ORANGE_DARK);
    page->rewardAmountText->SetBold(true);
    page->rewardLabel.rect = reward;

    RectTransform* rewards = RectTransform::Centred(area, "Power Up Rewards", {0, -110}, {900, 210});
    // The row starts empty and serves powerUpsRewardPanel as its container. Without forced
    // expansion the entries stay together in the middle, 30 units apart, instead of spreading over
    // the 900.
    auto* h = rewards->gameObject().AddComponent<HorizontalLayoutGroup>();
    h->SetSpacing(30);
    h->SetChildForceExpand(false, false);
    h->SetChildAlignment(TextAnchor::MiddleCenter);
    page->powerUpsRewardPanel.containerTransform = rewards;

    // The amount in the label is written out, while UIComplete pays BONUS_COINS, so a change to
    // one needs the other.
    page->multiplyRewardButton =
        PillButton(area, "Bonus", {0, -350}, {560, 140}, BLUE, "+300 coins", "complete/bonus");
    page->multiplyRewardButtonFade.fadeCanvasGroup =
        page->multiplyRewardButton->gameObject().AddComponent<CanvasGroup>();
    // Stays empty until a video ends without a bonus. Its top edge at -420 meets the bottom of the
    // bonus button.
    page->messageText = Text::AddLabel(*RectTransform::Centred(area, "Message", {0, -450}, {900, 60}), "", 42,
                                       Color::White());

    page->nextLevelButton =
        PillButton(area, "Next", {0, -600}, {560, 170}, GREEN, "Next level", "complete/next");
    page->nextLevelButtonScaleAnimation.rect =
        page->nextLevelButton->gameObject().GetComponent<RectTransform>();
    // Home spans x -465 to -315 and the next button begins at -280, which leaves a gap of 35
    // between them. It is put together by hand, since PillButton makes pills with a text label and
    // this is a circle with an icon.
    RectTransform* home = RectTransform::Centred(area, "Home", {-390, -600}, {150, 150});
    AddShape(*home, ORANGE, Image::Shape::Circle, 0, 10)->raycastTarget = true;
    Image::AddIcon(*RectTransform::Centred(home->gameObject(), "Icon", {0, 2}, {96, 96}), HouseIcon());
    UIId::Add(home->gameObject(), "complete/home");
    page->homeButton = home->gameObject().AddComponent<Button>();
    page->homeButtonScaleAnimation.rect = home;
    return page;
}

}  // namespace Tallowick
