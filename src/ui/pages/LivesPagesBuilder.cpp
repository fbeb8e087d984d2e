/*
 * Assembles the pages as object trees and hands each page component the pointers it works with.
 * Helpers draw the icons and make labels, buttons, cards and shades; the build methods place these
 * and fill the page's fields. On the menu, game-over and pause pages the content hangs on the safe
 * area, while full-screen popups hang on the page object itself. Later siblings lie over earlier
 * ones, so creation order and the sibling calls decide what covers what. Apart from the opener
 * given to the game page, no press is wired here; the page classes get the buttons for that.
 */
#include "ui/pages/LivesPagesBuilder.h"

#include <cmath>
#include <vector>

#include "platform/core/GameObject.h"
#include "platform/render/SvgBuilder.h"
#include "platform/ui/Button.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/CanvasGroup.h"
#include "platform/ui/GraphicRaycaster.h"
#include "platform/ui/Image.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/Text.h"
#include "ui/UIId.h"
#include "ui/UIPalette.h"
#include "ui/game/CurrencyUIPanelSimple.h"
#include "ui/game/GamePageArt.h"
#include "ui/game/UIGame.h"
#include "ui/pages/AddLivesPanel.h"
#include "ui/pages/LivesIndicator.h"
#include "ui/pages/ReplayPopupBehavior.h"
#include "ui/pages/UIGameOver.h"
#include "ui/pages/UIMainMenu.h"
#include "ui/pages/UIPause.h"

namespace Tallowick {

using namespace Platform;
using namespace UIPalette;

namespace {

constexpr Color RED = Color::FromHex(0xF0605D);
constexpr Color DIM{0.16f, 0.09f, 0.04f, 1};

Text* Label(RectTransform* r, const char* text, int size, Color colour, bool bold = false) {
    Text* t = Text::AddLabel(*r, text, size, colour);
    t->SetBold(bold);
    return t;
}
// Puts the Button on the object that already carries the shape, so callers add a shape with
// raycastTarget set before calling this.
Button* Pressable(RectTransform* r, const char* id) {
    UIId::Add(r->gameObject(), id);
    return r->gameObject().AddComponent<Button>();
}
// The label is 40 units narrower than the pill, which keeps text off the round ends. Pass label to
// get the text back, for callers that change its wording or size later; an empty text leaves the
// face free for an icon and a separate label.
Button* PillButton(GameObject& parent, const char* name, Vector2 pos, Vector2 size, Color face, const char* text,
                   const char* id, Text** label = nullptr) {
    RectTransform* r = RectTransform::Centred(parent, name, pos, size);
    AddShape(*r, face, Image::Shape::Pill, 0, 10)->raycastTarget = true;
    Text* t = Label(RectTransform::Centred(r->gameObject(), "Label", {0, 3}, {size.x - 40, size.y}), text, 64,
                    Color::White(), true);
    if (label) *label = t;
    return Pressable(r, id);
}
// The icon takes 60 percent of the diameter, so a 110 button carries a 66 icon, raised by 2 to sit
// optically on the face above its lower edge.
Button* RoundButton(GameObject& parent, const char* name, Vector2 pos, float size, Color face, Sprite icon,
                    const char* id) {
    RectTransform* r = RectTransform::Centred(parent, name, pos, {size, size});
    AddShape(*r, face, Image::Shape::Circle, 0, 8)->raycastTarget = true;
    Image::AddIcon(*RectTransform::Centred(r->gameObject(), "Icon", {0, 2}, {size * 0.6f, size * 0.6f}),
                   std::move(icon));
    return Pressable(r, id);
}

// White icons drawn on 128 x 128.
Sprite Cross() {
    SvgBuilder svg(128, 128);
    const SvgStyle white = SvgStyle::Fill(Color::White());
    svg.Polygon({{30, 18}, {64, 52}, {98, 18}, {110, 30}, {76, 64}, {110, 98}, {98, 110}, {64, 76}, {30, 110},
                 {18, 98}, {52, 64}, {18, 30}},
                white);
    return Sprite::Create(svg.BuildTexture("pages/cross"));
}
Sprite Plus() {
    SvgBuilder svg(128, 128);
    const SvgStyle white = SvgStyle::Fill(Color::White());
    svg.RoundedRect(54, 16, 20, 96, 8, white);
    svg.RoundedRect(16, 54, 96, 20, 8, white);
    return Sprite::Create(svg.BuildTexture("pages/plus"));
}
Sprite House() {
    SvgBuilder svg(128, 128);
    svg.Polygon({{64, 14}, {118, 62}, {104, 62}, {104, 114}, {24, 114}, {24, 62}, {10, 62}},
                SvgStyle::Fill(Color::White()));
    svg.RoundedRect(52, 76, 24, 38, 6, SvgStyle::Fill(BLUE));
    return Sprite::Create(svg.BuildTexture("pages/house"));
}
Sprite Infinity() {
    SvgBuilder svg(128, 128);
    SvgPath p;
    // One continuous line: the left loop leaves the middle at 64, 64 and returns to it, then the
    // right loop does the same, so the strokes cross there.
    p.MoveTo(64, 64).CubicTo(44, 34, 14, 40, 14, 64).CubicTo(14, 88, 44, 94, 64, 64);
    p.CubicTo(84, 34, 114, 40, 114, 64).CubicTo(114, 88, 84, 94, 64, 64).Close();
    // Stroked without a fill, or the two loops would turn into solid blobs.
    svg.Path(p, SvgStyle{SvgPaint::None(), SvgPaint::Solid(Color::White()), 12, 1});
    return Sprite::Create(svg.BuildTexture("pages/infinity"));
}
// A small wheel of fortune for the menu's side button.
Sprite WheelIcon() {
    SvgBuilder svg(128, 128);
    const Color pieces[] = {Color::FromHex(0xFF6B6B), Color::FromHex(0xFFC93C), Color::FromHex(0x4DA3FF),
                            Color::FromHex(0x5CCB5F), Color::FromHex(0xB07CFF), Color::FromHex(0xFF9F43)};
    const float c = 64, r = 50;
    svg.Circle(c, c, r + 8, SvgStyle::Fill(Color::FromHex(0x7A3E1D)));
    for (int i = 0; i < 6; ++i) {
        // Each piece spans 60 degrees. Taking off 90 turns the start to the top and another 30
        // centres the piece there, so piece 0 runs from -120 to -60 degrees, right under the
        // pointer.
        const float a0 = i * 1.0471976f - 1.5707963f - 0.5235988f, a1 = a0 + 1.0471976f;
        std::vector<Vector2> pts{{c, c}};
        // Nine points, 7.5 degrees apart, stand in for the arc; with the centre as first point
        // they close into a wedge. Fewer steps would make the rim visibly angular.
        for (int k = 0; k <= 8; ++k) {
            const float a = a0 + (a1 - a0) * k / 8;
            pts.push_back({c + r * std::cos(a), c + r * std::sin(a)});
        }
        svg.Polygon(pts, SvgStyle::Fill(pieces[i]).Stroke(Color::White(), 2.5f));
    }
    svg.Circle(c, c, 11, SvgStyle::Fill(Color::FromHex(0xFFE08A)).Stroke(Color::FromHex(0x7A3E1D), 3));
    // Drawn last so that it lies over the rim: the wheel's edge is at y 6 and the pointer's tip
    // reaches down to 22.
    svg.Polygon({{c - 10, 2}, {c + 10, 2}, {c, 22}}, SvgStyle::Fill(Color::White()));
    return Sprite::Create(svg.BuildTexture("pages/wheel"));
}

// A plank on two screws, for the skin store's side button.
Sprite SkinsIcon() {
    SvgBuilder svg(128, 128);
    SvgPath plank;
    plank.MoveTo(22, 92).LineTo(92, 24).QuadTo(106, 14, 114, 30).LineTo(44, 100).QuadTo(30, 110, 22, 92).Close();
    // The shadow goes in before the plank, which then covers all of it but the part showing below.
    svg.PathShadow(plank, 0, 4, 4, SHADOW);
    svg.Path(plank, SvgStyle::Fill(ORANGE).Stroke(ORANGE_DARK, 3));
    for (Vector2 c : {Vector2{36, 92}, Vector2{100, 30}}) {
        svg.Circle(c.x, c.y, 11, SvgStyle::Fill(Color::FromHex(0x9AA3B2)).Stroke(Color::FromHex(0x5E6675), 3));
        svg.Rect(c.x - 6, c.y - 1.5f, 12, 3, SvgStyle::Fill(Color::FromHex(0x5E6675)));
    }
    return Sprite::Create(svg.BuildTexture("pages/skins"));
}

// A page: a full-screen canvas with a safe area inside it.
// Pages over a level lie above the game page's own popups.
constexpr int OVER_LEVEL_SORT_ORDER = 60;

// Creates the canvas and raycaster before the page component, so the component finds them on its
// object from the start. The caller gets the page back and, through area, the safe area's object
// to hang content on; area must not be null. A higher sortingOrder lies above a lower one.
template <class T>
T* Page(GameObject& uiRoot, const char* name, GameObject** area, int sortingOrder = 0) {
    GameObject* o = GameObject::Create(name, &uiRoot.transform());
    o->AddComponent<RectTransform>()->Stretch();
    o->AddComponent<Canvas>()->SetSortingOrder(sortingOrder);
    o->AddComponent<GraphicRaycaster>();
    T* page = o->AddComponent<T>();
    RectTransform* safe = RectTransform::Create(o, "Safe Area", {0, 0}, {1, 1}, {}, {});
    *area = &safe->gameObject();
    return page;
}
// A full-screen shade that takes presses, so nothing beneath it can be pressed.
Image* Shade(GameObject& parent, Color c) {
    // Anchored to all four corners with no offset, so it follows the parent's size on any screen.
    RectTransform* r = RectTransform::Create(&parent, "Shade", {0, 0}, {1, 1}, {}, {});
    Image* img = AddShape(*r, c, Image::Shape::Rectangle, 0, 0);
    img->raycastTarget = true;
    return img;
}
// Makes a popup's rounded panel with a title strip. The card takes presses itself, so a tap
// between its buttons stops at the card and does not reach the shade or anything else behind it.
RectTransform* Card(GameObject& parent, const char* name, Vector2 pos, Vector2 size, const char* title) {
    RectTransform* card = RectTransform::Centred(parent, name, pos, size);
    AddShape(*card, CREAM, Image::Shape::Rounded, 48, 14)->raycastTarget = true;
    // Stretched along the card's top edge, 20 below it and 60 narrower: an 860 card gets an 800
    // strip. BuildReplayPopup looks up this object and its text by the names "Title" and "Text",
    // so renaming either here has to be done there too.
    RectTransform* head = RectTransform::Create(&card->gameObject(), "Title", {0, 1}, {1, 1}, {0, -20},
                                                {-60, 150}, {0.5f, 1});
    AddShape(*head, ORANGE, Image::Shape::Pill, 0, 6);
    Label(RectTransform::Centred(head->gameObject(), "Text", {0, 3}, {size.x - 120, 150}), title, 70,
          Color::White(), true);
    return card;
}

// The key names the texture built from the drawing. Each use in this builder passes a key of its
// own for its size or place; a heart in another colour needs another key as well.
Sprite Heart(const char* key, Color c) {
    SvgBuilder svg(128, 128);
    SvgPath p;
    p.MoveTo(64, 114).CubicTo(20, 84, 6, 60, 10, 38).CubicTo(14, 14, 46, 6, 64, 32);
    p.CubicTo(82, 6, 114, 14, 118, 38).CubicTo(122, 60, 108, 84, 64, 114).Close();
    svg.PathShadow(p, 0, 4, 6, SHADOW);
    svg.Path(p, SvgStyle::Fill(c));
    return Sprite::Create(svg.BuildTexture(key));
}

CurrencyUIPanelSimple* CoinPill(GameObject& area, Vector2 topLeft, UIScaleAnimation& scalable) {
    // The rect is placed by its centre, so half of the 262 width is added to the wanted left edge:
    // 56 becomes 187. The y value is taken as the centre line, not the top, so -76 with a height
    // of 96 leaves 28 above the pill.
    RectTransform* coins =
        RectTransform::Create(&area, "Coins", {0, 1}, {0, 1}, {topLeft.x + 131, topLeft.y}, {262, 96});
    AddShape(*coins, CREAM, Image::Shape::Pill, 0, 8);
    auto* panel = coins->gameObject().AddComponent<CurrencyUIPanelSimple>();
    // Pinned by its own left edge 22 units outside the pill, and at 116 taller than the pill's 96,
    // so the coin overhangs it.
    panel->iconImage = Image::AddIcon(*RectTransform::Create(&coins->gameObject(), "Icon", {0, 0.5f},
                                                             {0, 0.5f}, {-22, 4}, {116, 116}, {0, 0.5f}),
                                      GamePageArt::Coin());
    // Stretched with 110 taken off the width and the middle moved 44 right, which leaves 99 on the
    // left for the coin and 11 on the right.
    panel->amountText = Text::AddLabel(
        *RectTransform::Create(&coins->gameObject(), "Amount", {0, 0}, {1, 1}, {44, 2}, {-110, 0}), "0", 54, INK);
    // The whole pill is what the page's scale animation works on, coin and amount included.
    scalable.rect = coins;
    return panel;
}

// The lives badge: a heart with the count, the wait beside it, and a plus when a popup is given.
LivesIndicator* LivesBadge(GameObject& parent, RectTransform* rect, AddLivesPanel* popup, const char* id) {
    AddShape(*rect, CREAM, Image::Shape::Pill, 0, 8);
    auto* badge = rect->gameObject().AddComponent<LivesIndicator>();
    RectTransform* heart = RectTransform::Create(&rect->gameObject(), "Heart", {0, 0.5f}, {0, 0.5f}, {-22, 4},
                                                 {116, 116}, {0, 0.5f});
    Image::AddIcon(*heart, Heart("lives/heart", RED));
    // The count and the infinity sign share the heart's middle; SetInfinite shows one and hides
    // the other. The badge starts with the sign off, and the "5" stands only until a count
    // arrives.
    badge->livesCountText = Label(RectTransform::Centred(heart->gameObject(), "Count", {0, 4}, {100, 100}),
                                  "5", 50, Color::White(), true);
    RectTransform* inf = RectTransform::Centred(heart->gameObject(), "Infinity", {0, 4}, {84, 84});
    Image::AddIcon(*inf, Infinity());
    badge->infinityImage = &inf->gameObject();
    inf->gameObject().SetActive(false);
    // The offset 16 and width -108 are what SetTextSize gives for a badge without the plus, so the
    // text sits right before the first update.
    badge->durationText =
        Text::AddLabel(*RectTransform::Create(&rect->gameObject(), "Duration", {0, 0}, {1, 1}, {16, 2}, {-108, 0}),
                       "FULL!", 46, INK);
    if (popup) {
        badge->addLivesPanel = popup;
        badge->addButton = RoundButton(rect->gameObject(), "Add", {0, 0}, 76, GREEN, Plus(), id);
        auto* r = badge->addButton->gameObject().GetComponent<RectTransform>();
        // RoundButton places things from the parent's middle, so the plus is moved to the right
        // edge afterwards. At 46 from that edge and 76 wide it covers 8 to 84, inside the 100 that
        // SetTextSize keeps free.
        r->SetAnchors({1, 0.5f}, {1, 0.5f});
        r->SetAnchoredPosition({-46, 0});
    }
    // On the badge's root, so that Show and Hide fade heart, text and plus together.
    badge->canvasGroup = rect->gameObject().AddComponent<CanvasGroup>();
    (void)parent;
    return badge;
}

// The popup offering a life for a video, over everything else on its page.
AddLivesPanel* AddLivesPopup(GameObject& pageObject, const char* idPrefix) {
    // Hangs on the page object and not on the safe area, so the shade covers the screen to its
    // edges.
    RectTransform* root = RectTransform::Create(&pageObject, "Add Lives", {0, 0}, {1, 1}, {}, {});
    auto* popup = root->gameObject().AddComponent<AddLivesPanel>();
    // The shade is made before the card and therefore lies behind it.
    popup->backgroundImage = Shade(root->gameObject(), {DIM.r, DIM.g, DIM.b, 0.7f});
    RectTransform* card = Card(root->gameObject(), "Panel", {0, 0}, {860, 900}, "More lives");
    popup->panel = card;
    GameObject& c = card->gameObject();
    Image::AddIcon(*RectTransform::Centred(c, "Heart", {0, 130}, {300, 300}), Heart("lives/heart-big", RED));
    // Placed after the heart icon and almost on its middle, so the number reads on top of it.
    popup->livesAmountText =
        Label(RectTransform::Centred(c, "Count", {0, 140}, {200, 200}), "0", 120, Color::White(), true);
    Label(RectTransform::Centred(c, "Next", {0, -60}, {700, 60}), "Next life in", 44, INK);
    popup->timeText =
        Label(RectTransform::Centred(c, "Time", {0, -125}, {700, 80}), "20:00", 64, ORANGE_DARK, true);
    popup->messageText = Label(RectTransform::Centred(c, "Message", {0, -205}, {760, 60}), "", 38, INK);
    const std::string prefix = idPrefix;
    static std::string ids[4];
    // The ids live as long as the process; one set per page that carries the popup.
    const int slot = prefix == "menu" ? 0 : 2;
    // The menu uses entries 0 and 1 and any other prefix 2 and 3, so the game-over page gets the
    // second pair. A third page with this popup needs a larger array and a slot of its own, or it
    // would overwrite the ids the game-over buttons were given.
    ids[slot] = prefix + "/addlives/video";
    ids[slot + 1] = prefix + "/addlives/close";
    popup->button = PillButton(c, "Video", {0, -330}, {600, 150}, GREEN, "Watch video: +1", ids[slot].c_str());
    // Centred 50 in from the card's right and top edges (430 and 450 from its middle). With a
    // radius of 55 it sticks out by 5; the other cards keep the same 50.
    popup->closeButton = RoundButton(c, "Close", {380, 400}, 110, RED, Cross(), ids[slot + 1].c_str());
    popup->hidePos = {0, -2000};
    return popup;
}

}  // namespace

UIMainMenu* LivesPagesBuilder::BuildMainMenu(GameObject& uiRoot) {
    GameObject* area = nullptr;
    auto* page = Page<UIMainMenu>(uiRoot, "Main Menu", &area);
    GameObject& pageObject = page->gameObject();
    page->safeAreaRectTransform = area->GetComponent<RectTransform>();
    page->coinsPanel = CoinPill(*area, {56, -76}, page->coinsLabelScalable);

    // Built before the badge, which creates its plus only when it is given a popup to open.
    page->addLivesPanel = AddLivesPopup(pageObject, "menu");
    // Mirrors the coin pill: half the 340 width plus 56 puts the centre 226 from the right,
    // leaving the same 56 margin.
    RectTransform* lives = RectTransform::Create(area, "Lives", {1, 1}, {1, 1}, {-56 - 170, -76}, {340, 96});
    page->livesIndicator = LivesBadge(*area, lives, page->addLivesPanel, "menu/lives/add");
    page->livesIndicatorScalable.rect = lives;
    // The popup lies above the badges and buttons it covers.
    page->addLivesPanel->transform().SetAsLastSibling();

    // The name on a sign at the top, leaving the middle of the screen to the level map behind the page.
    RectTransform* title = RectTransform::Centred(*area, "Title", {0, 700}, {760, 190});
    AddShape(*title, CREAM, Image::Shape::Rounded, 60, 10);
    Label(RectTransform::Centred(title->gameObject(), "Name", {0, 22}, {740, 120}), "Tallowick", 104,
          ORANGE_DARK, true);
    Label(RectTransform::Centred(title->gameObject(), "Tagline", {0, -52}, {740, 50}),
          "Unscrew. Drop. Clear.", 38, INK);

    // The side buttons: the fortune wheel at the left edge, the skin store at the right.
    auto sideButton = [&](const char* name, float x, Vector2 anchor, Sprite icon, const char* tag, const char* id,
                          UIMainMenuButton& side) {
        // The same anchor serves as minimum and maximum, so x counts from the left or right edge
        // and y from the middle of the screen's height. The tag hangs over the circle's lower rim.
        RectTransform* r = RectTransform::Create(area, name, anchor, anchor, {x, 400}, {170, 170});
        AddShape(*r, CREAM, Image::Shape::Circle, 0, 10)->raycastTarget = true;
        Image::AddIcon(*RectTransform::Centred(r->gameObject(), "Icon", {0, 8}, {136, 136}), std::move(icon));
        RectTransform* t = RectTransform::Centred(r->gameObject(), "Tag", {0, -80}, {170, 58});
        AddShape(*t, ORANGE, Image::Shape::Pill, 0, 5);
        Label(RectTransform::Centred(t->gameObject(), "Label", {0, 2}, {160, 58}), tag, 38, Color::White(),
              true);
        // The page gets the rect for moving the button and, as the return value, the Button for
        // its press.
        side.rect = r;
        return Pressable(r, id);
    };
    page->spinWheelButton = sideButton("Spin Wheel", 120, {0, 0.5f}, WheelIcon(), "SPIN", "menu/wheel",
                                       page->spinWheelSide);
    // At -120 the right side of the 170 wide button is 35 beyond the area's left edge, so none of
    // it remains inside; the store button's 120 does the same on the right. A wider button needs a
    // larger value.
    page->spinWheelHiddenX = -120;
    page->storeButton = sideButton("Skins", -120, {1, 0.5f}, SkinsIcon(), "SKINS", "menu/store", page->storeSide);
    page->storeHiddenX = 120;

    // The text is handed to the page, which can then replace the "LEVEL 1" set here.
    page->playButton = PillButton(*area, "Play", {0, -630}, {620, 180}, GREEN, "LEVEL 1", "menu/play",
                                  &page->playButtonText);
    page->playButtonText->SetFontSize(80);
    // The same rect as the play button's, so whatever animates it moves the button and its text as
    // one.
    page->tapToPlayRect = page->playButton->gameObject().GetComponent<RectTransform>();
    Text* label = nullptr;
    // The small buttons in one row along the bottom, clear of the map's middle.
    page->moreGamesButton = PillButton(*area, "More Games", {-355, -845}, {340, 110}, BLUE, "More games",
                                       "menu/moregames", &label);
    // One variable serves all three labels, so each size is set before the next button overwrites
    // it. The usual 64 would be too wide for the 300 units a label has here.
    label->SetFontSize(42);
    page->rateUsButton =
        PillButton(*area, "Rate Us", {0, -845}, {340, 110}, ORANGE, "Rate us", "menu/rateus", &label);
    label->SetFontSize(42);
    page->settingsButton =
        PillButton(*area, "Settings", {355, -845}, {340, 110}, INK, "Settings", "menu/settings", &label);
    label->SetFontSize(42);
    page->addLivesPanel->transform().SetAsLastSibling();
    return page;
}

UIGameOver* LivesPagesBuilder::BuildGameOver(GameObject& uiRoot) {
    GameObject* area = nullptr;
    auto* page = Page<UIGameOver>(uiRoot, "Game Over", &area, OVER_LEVEL_SORT_ORDER);
    GameObject& pageObject = page->gameObject();
    Image* shade = Shade(pageObject, {DIM.r, DIM.g, DIM.b, 0.88f});
    // The group sits on the shade alone, so fading the background leaves the title and the buttons
    // as they are.
    page->backgroundFade.fadeCanvasGroup = shade->gameObject().AddComponent<CanvasGroup>();
    // The shade is made after the safe area and would otherwise cover the page's content and take
    // its presses.
    shade->transform().SetAsFirstSibling();
    page->safeAreaRectTransform = area->GetComponent<RectTransform>();

    page->addLivesPanel = AddLivesPopup(pageObject, "gameover");
    RectTransform* lives = RectTransform::Create(area, "Lives", {1, 1}, {1, 1}, {-56 - 170, -76}, {340, 96});
    page->livesIndicator = LivesBadge(*area, lives, page->addLivesPanel, "gameover/lives/add");

    // Clock and text are children of one rect, which is what levelFailed gets, so the two animate
    // together.
    RectTransform* title = RectTransform::Centred(*area, "Title", {0, 480}, {1000, 400});
    Image::AddIcon(*RectTransform::Centred(title->gameObject(), "Clock", {0, 70}, {280, 280}),
                   GamePageArt::Clock());
    Label(RectTransform::Centred(title->gameObject(), "Text", {0, -150}, {1000, 140}), "Out of time!", 100,
          Color::White(), true);
    page->levelFailed.rect = title;

    // Built without text: the clock on the left and the added time on the right take its place,
    // and the page fills in the time through additionalTimeText.
    Button* revive = PillButton(*area, "Revive", {0, 40}, {620, 190}, GREEN, "", "gameover/revive");
    RectTransform* reviveRect = revive->gameObject().GetComponent<RectTransform>();
    Image::AddIcon(*RectTransform::Centred(reviveRect->gameObject(), "Clock", {-190, 4}, {120, 120}),
                   GamePageArt::Clock());
    page->additionalTimeText =
        Label(RectTransform::Centred(reviveRect->gameObject(), "Time", {70, 3}, {380, 150}), "+30", 80,
              Color::White(), true);
    page->reviveButton = revive;
    page->reviveButtonScalable.rect = reviveRect;
    page->messageText =
        Label(RectTransform::Centred(*area, "Message", {0, -110}, {900, 60}), "", 42, Color::White());

    page->replayButton = PillButton(*area, "Replay", {90, -420}, {480, 160}, ORANGE, "Replay", "gameover/replay");
    page->replayButtonScalable.rect = page->replayButton->gameObject().GetComponent<RectTransform>();
    // A child of the button, so it scales along with it. At 250 from the middle of a 480 wide
    // button it sits over the right edge as a price tag.
    RectTransform* heart =
        RectTransform::Centred(page->replayButtonScalable.rect->gameObject(), "Cost", {250, 60}, {90, 90});
    Image::AddIcon(*heart, Heart("lives/heart-cost", RED));
    Label(RectTransform::Centred(heart->gameObject(), "Text", {0, 4}, {90, 90}), "-1", 34, Color::White(),
          true);
    page->menuButton = RoundButton(*area, "Menu", {-300, -420}, 160, BLUE, House(), "gameover/menu");
    page->menuButtonScalable.rect = page->menuButton->gameObject().GetComponent<RectTransform>();
    // Moves the popup above the safe area and all it holds, for its shade to cover the buttons.
    page->addLivesPanel->transform().SetAsLastSibling();
    return page;
}

UIPause* LivesPagesBuilder::BuildPause(GameObject& uiRoot) {
    GameObject* area = nullptr;
    auto* page = Page<UIPause>(uiRoot, "Pause", &area, OVER_LEVEL_SORT_ORDER);
    GameObject& pageObject = page->gameObject();
    page->backgroundImage = Shade(pageObject, {0, 0, 0, 0.3f});
    // Behind the card for the same reason as on the game-over page: it was created after the safe
    // area.
    page->backgroundImage->transform().SetAsFirstSibling();

    RectTransform* card = Card(*area, "Panel", {0, 0}, {860, 820}, "Paused");
    page->panel = card;
    GameObject& c = card->gameObject();
    page->closeButton = RoundButton(c, "Close", {380, 360}, 110, RED, Cross(), "pause/close");
    page->continueButton = PillButton(c, "Continue", {0, 60}, {600, 170}, GREEN, "Continue", "pause/continue");
    page->quitButton = PillButton(c, "Quit", {0, -170}, {600, 150}, RED, "Quit level", "pause/quit");

    // Created on the page object after the safe area, so its own shade covers the pause card and
    // blocks its buttons while the question is up.
    RectTransform* popRoot = RectTransform::Create(&pageObject, "Quit Popup", {0, 0}, {1, 1}, {}, {});
    auto* pop = popRoot->gameObject().AddComponent<UILevelQuitPopUp>();
    Shade(popRoot->gameObject(), {DIM.r, DIM.g, DIM.b, 0.6f});
    pop->closeBigButton = nullptr;
    RectTransform* q = Card(popRoot->gameObject(), "Panel", {0, 0}, {860, 760}, "Quit level?");
    GameObject& qc = q->gameObject();
    Label(RectTransform::Centred(qc, "Text", {0, 110}, {740, 160}),
          "Your progress on this level will be lost.", 46, INK);
    RectTransform* heart = RectTransform::Centred(qc, "Heart", {0, -40}, {130, 130});
    Image::AddIcon(*heart, Heart("lives/heart-quit", RED));
    Label(RectTransform::Centred(heart->gameObject(), "Text", {0, 4}, {130, 130}), "-1", 44, Color::White(),
          true);
    // The small cross and the large "Stay" button are two separate ways out that keep the level;
    // only "Quit" is handed over as the confirm button.
    pop->closeSmallButton = RoundButton(qc, "Close", {380, 330}, 110, RED, Cross(), "pause/quit/close");
    pop->confirmButton = PillButton(qc, "Confirm", {-150, -250}, {380, 150}, RED, "Quit", "pause/quit/confirm");
    // Spans 50 to 350, next to "Quit" at -340 to 40, which leaves a gap of 10 and keeps both
    // inside the 860 card.
    pop->closeBigButton = PillButton(qc, "Stay", {200, -250}, {300, 150}, GREEN, "Stay", "pause/quit/stay");
    page->levelQuitPopUp = pop;
    return page;
}

ReplayPopupBehavior* LivesPagesBuilder::BuildReplayPopup(GameObject& uiRoot, UIGame& gamePage) {
    // Made by hand instead of through Page, because the popup keeps its canvas and puts its card
    // straight on the full-screen root, without a safe area.
    GameObject* o = GameObject::Create("Replay Popup", &uiRoot.transform());
    o->AddComponent<RectTransform>()->Stretch();
    auto* canvas = o->AddComponent<Canvas>();
    canvas->SetSortingOrder(OVER_LEVEL_SORT_ORDER);
    o->AddComponent<GraphicRaycaster>();
    auto* popup = o->AddComponent<ReplayPopupBehavior>();
    popup->canvas = canvas;
    popup->fadeImage = Shade(*o, {0, 0, 0, 0.3f});
    RectTransform* card = Card(*o, "Panel", {0, 0}, {860, 820}, "Restart stage");
    popup->panel = card;
    GameObject& c = card->gameObject();
    // The tint is applied to the image AddIcon returns, so the arrow's sprite itself stays as it
    // is.
    Image::AddIcon(*RectTransform::Centred(c, "Arrow", {0, 140}, {200, 200}), GamePageArt::ReplayArrow())
        ->SetColor(BLUE);
    // Like the revive button it has no text of its own; a coin and the price share the face, and
    // the popup sets the price through coinsText.
    Button* coins = PillButton(c, "Coins", {0, -70}, {560, 150}, GREEN, "", "popup/replay/coins");
    RectTransform* cr = coins->gameObject().GetComponent<RectTransform>();
    Image::AddIcon(*RectTransform::Centred(cr->gameObject(), "Coin", {-150, 4}, {110, 110}),
                   GamePageArt::Coin());
    popup->coinsText = Label(RectTransform::Centred(cr->gameObject(), "Price", {50, 3}, {300, 150}), "0", 70,
                             Color::White(), true);
    popup->coinsButton = coins;
    popup->adButton = PillButton(c, "Video", {0, -250}, {560, 130}, BLUE, "Watch video", "popup/replay/video");
    popup->exitButton = RoundButton(c, "Close", {380, 360}, 110, RED, Cross(), "popup/replay/close");
    // Card does not return its title, so it is found by the names given there. If either is
    // missing, titleText is left as it was and building goes on.
    if (GameObject* head = c.FindChild("Title"))
        if (GameObject* text = head->FindChild("Text")) popup->titleText = text->GetComponent<Text>();
    // Called only after the fields above are filled, so that Init can work with them.
    popup->Init();
    // The game page holds just this function and needs no knowledge of the popup's class. It
    // captures a plain pointer, so the popup has to exist for as long as the game page may call
    // it.
    gamePage.replayPopupOpener = [popup] { popup->Show(); };
    return popup;
}

}  // namespace Tallowick
