// The power-up row's behaviour, and the look of its buttons, floating message and popups in canvas units
// of a 1080 x 1920 screen.
#include "powerups/PUUIController.h"

#include "framework/tween/RectTransformTweenCases.h"
#include "framework/tween/TweenExtensions.h"
#include "platform/ui/Button.h"
#include "platform/ui/CanvasGroup.h"
#include "platform/ui/Image.h"
#include "platform/ui/LayoutElement.h"
#include "platform/ui/Text.h"
#include "powerups/PUArt.h"
#include "powerups/PUController.h"
#include "powerups/PUUIBehavior.h"
#include "powerups/PUUIPopups.h"
#include "ui/UIId.h"
#include "ui/UIPalette.h"
#include "ui/game/CurrencyUIPanelSimple.h"
#include "ui/game/GamePageArt.h"

namespace Tallowick {

using namespace Platform;
using namespace UIPalette;

namespace {

// Shared by the busy cover of a button and the screen behind a popup, so a change here alters
// both.
constexpr Color DIM{0.12f, 0.07f, 0.03f, 0.6f};
constexpr Color RED = Color::FromHex(0xFF6B5B);
constexpr Color LOCK_GREY = Color::FromHex(0x9A8F86);

RectTransform* Rect(GameObject& parent, const char* name, Vector2 amin, Vector2 amax, Vector2 pos,
                    Vector2 size, Vector2 pivot = {0.5f, 0.5f}) {
    return RectTransform::Create(&parent, name, amin, amax, pos, size, pivot);
}
// Returns a button without a listener; the popup's Init adds one after the pointer has been stored
// in the panel.
Button* MakeButton(RectTransform* r, Color face, const std::string& id) {
    Image* img = AddShape(*r, face, Image::Shape::Pill, 0, 8);
    img->raycastTarget = true;
    UIId::Add(r->gameObject(), id);
    return r->gameObject().AddComponent<Button>();
}

// Builds the object tree of one button and stores each changing part in its PUUIBehavior, whose
// Redraw, SetBlockState and UpdateTimer later switch those parts on and off. The fixed parts, such
// as the plus sign and the padlock, are not kept.
PUUIBehavior* BuildButton(GameObject& row, PUBehavior& behavior, PUUIController& panel) {
    const std::string type(ToString(behavior.Type()));
    RectTransform* r = Rect(row, "Power Up", {0.5f, 0.5f}, {0.5f, 0.5f}, {}, {200, 200});
    auto* e = r->gameObject().AddComponent<LayoutElement>();
    e->SetPreferredWidth(200);
    e->SetPreferredHeight(200);
    auto* ui = r->gameObject().AddComponent<PUUIBehavior>();
    ui->panel = &panel;
    GameObject& o = r->gameObject();

    // Larger than the face and centred on the same point: (232 - 200) / 2 leaves a rim of 16 units
    // on each side. It hangs beside the face, so hiding the content of a locked button does not
    // touch it.
    ui->selectedOutlineObject = &RectTransform::Centred(o, "Selected", {0, 0}, {232, 232})->gameObject();
    AddShape(*ui->selectedOutlineObject->GetComponent<RectTransform>(), Color::FromHex(0xFFD43B),
             Image::Shape::Rounded, 64, 0);
    ui->selectedOutlineObject->SetActive(false);

    RectTransform* face = RectTransform::Centred(o, "Face", {0, 0}, {200, 200});
    ui->backgroundImage = AddShape(*face, CREAM, Image::Shape::Rounded, 54, 10);
    ui->backgroundImage->raycastTarget = true;
    ui->button = face->gameObject().AddComponent<Button>();
    UIId::Add(face->gameObject(), "game/powerups/" + type);

    // Icon, badges, busy cover and timer all hang under this object, so SetBlockState hides them
    // together by switching it off. The lock is a child of the face instead, which lets it show
    // while the content is hidden.
    RectTransform* content = RectTransform::Centred(face->gameObject(), "Content", {0, 0}, {200, 200});
    ui->defaultElementsObject = &content->gameObject();
    ui->iconImage = Image::AddIcon(*RectTransform::Centred(content->gameObject(), "Icon", {0, 6}, {150, 150}),
                                   PUArt::Icon(behavior.Type()));

    // The stock badge and the plus badge below share one place and size, because Redraw shows the
    // first for an amount above zero and the second otherwise.
    RectTransform* badge = RectTransform::Centred(content->gameObject(), "Amount", {76, 76}, {76, 76});
    AddShape(*badge, ORANGE, Image::Shape::Circle, 0, 4);
    ui->amountText = Text::AddLabel(*RectTransform::Centred(badge->gameObject(), "Text", {0, 2}, {76, 76}),
                                    "0", 44, Color::White());
    ui->amountContainerObject = &badge->gameObject();

    RectTransform* buy = RectTransform::Centred(content->gameObject(), "Buy", {76, 76}, {76, 76});
    AddShape(*buy, GREEN, Image::Shape::Circle, 0, 4);
    Text::AddLabel(*RectTransform::Centred(buy->gameObject(), "Plus", {0, 4}, {76, 76}), "+", 62,
                   Color::White());
    ui->amountPurchaseObject = &buy->gameObject();

    RectTransform* busy = RectTransform::Centred(content->gameObject(), "Busy", {0, 0}, {200, 200});
    AddShape(*busy, DIM, Image::Shape::Rounded, 54, 0);
    ui->busyStateVisualsObject = &busy->gameObject();
    busy->gameObject().SetActive(false);

    RectTransform* timer = RectTransform::Centred(content->gameObject(), "Timer", {0, 0}, {200, 200});
    ui->timerBackground = AddShape(*timer, Color{0.3f, 0.64f, 1, 0.75f}, Image::Shape::Rounded, 54, 0);
    // Needed for the fill amount set by UpdateTimer to shrink the cover as the freeze runs out.
    ui->timerBackground->type = Image::Type::Filled;
    // The "10" is never left standing: the redraw that shows the timer object also calls
    // UpdateTimer, which writes the real seconds.
    ui->timerText =
        Text::AddLabel(*RectTransform::Centred(timer->gameObject(), "Seconds", {0, 0}, {200, 200}), "10", 88,
                       Color::White());
    ui->timerText->SetBold(true);
    ui->timerObject = &timer->gameObject();
    timer->gameObject().SetActive(false);

    RectTransform* lock = RectTransform::Centred(face->gameObject(), "Lock", {0, 0}, {200, 200});
    AddShape(*lock, LOCK_GREY, Image::Shape::Rounded, 54, 0);
    Image::AddIcon(*RectTransform::Centred(lock->gameObject(), "Padlock", {0, 26}, {100, 100}),
                   PUArt::Lock());
    ui->lockText = Text::AddLabel(*RectTransform::Centred(lock->gameObject(), "Text", {0, -58}, {200, 60}),
                                  "LEVEL 1", 40, Color::White());
    ui->lockText->SetBold(true);
    ui->lockStateObject = &lock->gameObject();
    lock->gameObject().SetActive(false);

    // Comes last because it colours the face and icon, hooks the button and redraws, all through
    // the pointers set above. It also hides the whole button, which stays so until OnLevelStarted
    // activates it.
    ui->Initialise(behavior);
    return ui;
}

// A dimmed screen with a cream card in its middle; the dim takes every press, so nothing beneath reacts.
RectTransform* PopupCard(GameObject& pageRoot, const char* name, GameObject*& root, Vector2 size) {
    // Anchors from {0, 0} to {1, 1} with no added size stretch the dim over the whole page,
    // whatever its dimensions.
    RectTransform* dim = RectTransform::Create(&pageRoot, name, {0, 0}, {1, 1}, {}, {});
    Image* back = AddShape(*dim, DIM, Image::Shape::Rectangle, 0, 0);
    back->raycastTarget = true;
    // The caller gets the dim as the popup's root, not the card, so switching that one object off
    // hides both and stops the dim from taking presses.
    root = &dim->gameObject();
    RectTransform* card = RectTransform::Centred(dim->gameObject(), "Card", {0, 40}, size);
    AddShape(*card, CREAM, Image::Shape::Rounded, 60, 14)->raycastTarget = true;
    return card;
}

}  // namespace

// Creates the message and both popups under the page. The panel components are added to the page
// root, while the object each of them switches on and off is a separate child. Initialise should
// follow, since it reads the resting place of the message made here.
void PUUIController::BuildParts(GameObject& pageRoot) {
    // Anchored to the bottom middle of the page, 360 units up, so the message keeps its distance
    // from the lower edge on taller screens.
    RectTransform* ft =
        RectTransform::Create(&pageRoot, "Floating Message", {0.5f, 0}, {0.5f, 0}, {0, 360}, {860, 90});
    floatingText = Text::AddLabel(*ft, "", 56, Color::White());
    floatingText->SetBold(true);
    // The message must not swallow presses meant for what lies beneath it.
    floatingText->raycastTarget = false;
    floatingTextRectTransform = ft;
    ft->gameObject().SetActive(false);

    {
        auto* p = pageRoot.AddComponent<PUUIPurchasePanel>();
        RectTransform* card = PopupCard(pageRoot, "Purchase Popup", p->powerUpPurchasePanel, {880, 1000});
        GameObject& c = card->gameObject();
        Text::AddLabel(*RectTransform::Centred(c, "Title", {0, 410}, {800, 100}), "Get more!", 72,
                       ORANGE_DARK)
            ->SetBold(true);
        // Floats above the card: the card reaches 500 units up from its centre, while this pill
        // spans 552 to 648, leaving a gap of 52.
        RectTransform* coins = RectTransform::Centred(c, "Balance", {0, 600}, {300, 96});
        AddShape(*coins, CREAM, Image::Shape::Pill, 0, 8);
        p->currencyPanel = coins->gameObject().AddComponent<CurrencyUIPanelSimple>();
        // Anchor and pivot are both at the left middle, so the coin starts 20 units outside the
        // pill's left edge and ends 90 units inside it.
        p->currencyPanel->iconImage = Image::AddIcon(
            *Rect(coins->gameObject(), "Icon", {0, 0.5f}, {0, 0.5f}, {-20, 4}, {110, 110}, {0, 0.5f}),
            GamePageArt::Coin());
        // Stretched over the pill, less 100 units of width and moved 44 to the right. On the 300
        // unit pill that makes it 200 wide, from 94 to 294, just clear of the coin's right edge at
        // 90.
        p->currencyPanel->amountText = Text::AddLabel(
            *Rect(coins->gameObject(), "Amount", {0, 0}, {1, 1}, {44, 2}, {-100, 0}), "0", 54, INK);
        RectTransform* preview = RectTransform::Centred(c, "Preview", {0, 200}, {280, 280});
        AddShape(*preview, Color::White(), Image::Shape::Circle, 0, 6);
        // The empty sprite is replaced by Show or ShowOffer each time the popup opens.
        p->powerUpPurchasePreview = Image::AddIcon(
            *RectTransform::Centred(preview->gameObject(), "Icon", {0, 0}, {220, 220}), Sprite{});
        p->powerUpPurchaseAmountText =
            Text::AddLabel(*RectTransform::Centred(c, "Amount", {150, 90}, {160, 90}), "x1", 66, ORANGE_DARK);
        p->powerUpPurchaseAmountText->SetBold(true);
        p->powerUpPurchaseDescriptionText =
            Text::AddLabel(*RectTransform::Centred(c, "Description", {0, -40}, {760, 170}), "", 46, INK);
        p->powerUpPurchaseDescriptionText->SetWrap(true);
        p->messageText =
            Text::AddLabel(*RectTransform::Centred(c, "Message", {0, -150}, {760, 60}), "", 40, RED);

        // The coin button and the video button below have the same place and size. Show and
        // ShowOffer leave one of them active, so they do not overlap on screen.
        RectTransform* buy = RectTransform::Centred(c, "Buy", {0, -280}, {460, 140});
        p->purchaseButton = MakeButton(buy, GREEN, "popup/purchase/buy");
        Image::AddIcon(*RectTransform::Centred(buy->gameObject(), "Coin", {-90, 4}, {96, 96}),
                       GamePageArt::Coin());
        p->powerUpPurchasePriceText =
            Text::AddLabel(*RectTransform::Centred(buy->gameObject(), "Price", {40, 2}, {240, 120}), "0", 68,
                           Color::White());
        p->powerUpPurchasePriceText->SetBold(true);

        RectTransform* video = RectTransform::Centred(c, "Video", {0, -280}, {460, 140});
        p->purchaseRVButton = MakeButton(video, BLUE, "popup/purchase/video");
        Text::AddLabel(*RectTransform::Centred(video->gameObject(), "Label", {0, 2}, {440, 120}),
                       "Watch video", 58, Color::White())
            ->SetBold(true);

        // Sits on the card's top right corner: with a radius of 55 it reaches 445 across and 505
        // up, 5 units past the card's 440 and 500. Moving or resizing the card means moving this
        // too.
        RectTransform* close = RectTransform::Centred(c, "Close", {390, 450}, {110, 110});
        Image* x = AddShape(*close, RED, Image::Shape::Circle, 0, 6);
        x->raycastTarget = true;
        UIId::Add(close->gameObject(), "popup/purchase/close");
        p->closeButton = close->gameObject().AddComponent<Button>();
        Text::AddLabel(*RectTransform::Centred(close->gameObject(), "X", {0, 4}, {110, 110}), "X", 62,
                       Color::White())
            ->SetBold(true);
        // Init skips a button whose pointer is null, so it has to run after the three buttons are
        // stored. It also hides the popup, which is built visible.
        p->Init();
        powerUpPurchasePanel = p;
    }
    {
        auto* u = pageRoot.AddComponent<PUUIUnlockPanel>();
        RectTransform* card = PopupCard(pageRoot, "Unlock Popup", u->powerUpPanel, {880, 900});
        GameObject& c = card->gameObject();
        Text::AddLabel(*RectTransform::Centred(c, "Title", {0, 360}, {800, 100}), "New booster!", 76,
                       ORANGE_DARK)
            ->SetBold(true);
        RectTransform* preview = RectTransform::Centred(c, "Preview", {0, 130}, {300, 300});
        AddShape(*preview, Color::White(), Image::Shape::Circle, 0, 6);
        // The circle is kept, not only the icon inside it, so that PreparePage scales the two
        // together.
        u->previewRect = preview;
        u->powerUpPurchasePreview = Image::AddIcon(
            *RectTransform::Centred(preview->gameObject(), "Icon", {0, 0}, {240, 240}), Sprite{});
        u->powerUpPurchaseDescriptionText =
            Text::AddLabel(*RectTransform::Centred(c, "Description", {0, -110}, {760, 170}), "", 48, INK);
        u->powerUpPurchaseDescriptionText->SetWrap(true);
        // The only button of this popup. It turns to the next unlocked power-up and closes the
        // popup after the last one.
        RectTransform* ok = RectTransform::Centred(c, "Close", {0, -310}, {420, 140});
        u->closeButton = MakeButton(ok, ORANGE, "popup/unlock/close");
        Text::AddLabel(*RectTransform::Centred(ok->gameObject(), "Label", {0, 2}, {400, 120}), "Got it!", 62,
                       Color::White())
            ->SetBold(true);
        u->Init();
        powerUpUnlockPanel = u;
    }
}

// Call this once, before the first level starts: the buttons are appended to the list, and
// OnLevelStarted walks that list. The resting place is read before any message has moved the text.
// Without a container no buttons are made, and the methods that loop over them do nothing.
void PUUIController::Initialise() {
    if (floatingTextRectTransform)
        defaultFloatingTextPosition_ = floatingTextRectTransform->anchoredPosition();
    if (!containerTransform) return;
    for (auto& behavior : PUController::ActivePowerUps())
        uiBehaviors_.push_back(BuildButton(containerTransform->gameObject(), *behavior, *this));
}

void PUUIController::OnLevelStarted(int levelNumber) {
    std::vector<const PUSettings*> unlocked;
    for (PUUIBehavior* ui : uiBehaviors_) {
        PUBehavior* b = ui->Behavior();
        // A power-up that is not active is hidden and also skipped for the unlock popup, even if
        // this is its required level.
        if (!b->IsActive()) {
            ui->Disable();
            continue;
        }
        ui->Activate();
        ui->SetBlockState(levelNumber);
        const PUSettings& s = b->Settings();
        // Announced on the exact level only: a required level of 7 matches level 7, not level 8.
        // The IsUnlocked test leaves out a power-up already unlocked when level 7 is played again.
        // The popup keeps these pointers, so the settings must outlive it.
        if (s.requiredLevel != 0 && s.requiredLevel == levelNumber && !s.IsUnlocked()) unlocked.push_back(&s);
    }
    // Several unlocks on one level share a single popup, one page for each.
    if (!unlocked.empty() && powerUpUnlockPanel) powerUpUnlockPanel->Show(std::move(unlocked));
}

void PUUIController::OnLevelFinished() {
    // Must come before the redraws. A freeze still running would otherwise have an active timer,
    // and Redraw would start again the countdown display that the button's OnLevelFinished has
    // just stopped.
    PUController::ResetBehaviors();
    for (PUUIBehavior* ui : uiBehaviors_) {
        if (!ui->IsActive()) continue;
        ui->OnLevelFinished();
        ui->Redraw();
    }
}

void PUUIController::OnPowerUpUsed(PUBehavior& behavior) {
    RedrawPanels();
    // An empty message means the power-up has nothing to say, and a message already floating is
    // left alone.
    const std::string message = behavior.GetFloatingMessage();
    if (!message.empty()) SpawnFloatingText(message);
}

void PUUIController::SpawnFloatingText(const std::string& text) {
    if (!floatingText || !floatingTextRectTransform) return;
    // Stops the rise of an earlier message, which would otherwise keep moving the same text and
    // hide the new one when it finished.
    TweenExtensions::KillActive(floatingTextTweenCase_);
    GameObject& o = floatingTextRectTransform->gameObject();
    o.SetActive(true);
    floatingText->SetText(text);
    // An interrupted rise can leave the text up to 50 units too high, so each message starts again
    // from the recorded place.
    floatingTextRectTransform->SetAnchoredPosition(defaultFloatingTextPosition_);
    // The tween may finish after the object is gone; the handle lets the callback check for that,
    // which a bare pointer could not.
    Handle<GameObject> h(&o);
    floatingTextTweenCase_ =
        RectTransformTweenCases::DOAnchoredPosition(
            *floatingTextRectTransform, defaultFloatingTextPosition_ + Vector2{0, 50}, floatingTextDelay)
            ->SetEasing(Ease::Type::QuartOut)
            ->OnComplete([h] {
                if (GameObject* g = h.Get()) g->SetActive(false);
            });
}

void PUUIController::RedrawPanels() {
    for (PUUIBehavior* ui : uiBehaviors_)
        ui->Redraw();
}

// Switches off the container's children directly and leaves each button's own active flag as it
// was. ShowPanels relies on that flag to bring back only the buttons that belong to the level.
void PUUIController::HidePanels() {
    if (!containerTransform) return;
    for (auto& child : containerTransform->gameObject().children())
        child->SetActive(false);
}

void PUUIController::HidePanel(PUType type) {
    if (PUUIBehavior* ui = GetPanel(type)) ui->gameObject().SetActive(false);
}

void PUUIController::ShowPanels() {
    for (PUUIBehavior* ui : uiBehaviors_)
        if (ui->IsActive()) ui->gameObject().SetActive(true);
}

void PUUIController::ShowPanel(PUType type) {
    // A button disabled at level start stays hidden, even when asked for by type.
    if (PUUIBehavior* ui = GetPanel(type); ui && ui->IsActive()) ui->gameObject().SetActive(true);
}

// Returns the first button whose behaviour has this type, or null when there is none, which the
// callers here test for.
PUUIBehavior* PUUIController::GetPanel(PUType type) const {
    for (PUUIBehavior* ui : uiBehaviors_)
        if (ui->Behavior() && ui->Behavior()->Type() == type) return ui;
    return nullptr;
}

void PUUIController::Update(float /*dt*/) {
    ++frame_;
    for (PUUIBehavior* ui : uiBehaviors_) {
        // Comes before the timer step, so a freeze found by this redraw has its display running at
        // once. The seconds and fill are then refreshed on even frames only.
        if (ui->Behavior() && ui->Behavior()->IsDirty()) ui->Redraw();
        if (ui->IsTimerActive() && frame_ % 2 == 0) ui->UpdateTimer();
    }
}

}  // namespace Tallowick
