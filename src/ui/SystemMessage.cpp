/*
 * Shows one short message at a time in a banner that waits, then fades out and is switched off.
 * Awake registers the first live instance, and the static ShowMessage sends its text there; later
 * instances stay inert. Setup prepares the canvas group and the tap handler, from Start or from
 * the first ShowMessage, whichever comes first. A single tween slot holds first the wait and then
 * the fade, so a new message or a tap can stop whichever is running.
 */
#include "ui/SystemMessage.h"

#include "framework/tween/Tween.h"
#include "framework/tween/TweenExtensions.h"
#include "framework/tween/UITweenCases.h"
#include "platform/core/GameObject.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/CanvasGroup.h"
#include "platform/ui/CanvasScaler.h"
#include "platform/ui/ContentSizeFitter.h"
#include "platform/ui/GraphicRaycaster.h"
#include "platform/ui/Image.h"
#include "platform/ui/LayoutGroup.h"
#include "platform/ui/Text.h"
#include "platform/util/Log.h"
#include "ui/UIExtensions.h"
#include "ui/UIUtils.h"

namespace Tallowick {

using namespace Platform;

SystemMessage* SystemMessage::CreateObject(const std::string& name) {
    GameObject* root = GameObject::Create(name);
    root->AddComponent<RectTransform>();
    auto* canvas = root->AddComponent<Canvas>();
    canvas->SetRenderMode(Canvas::RenderMode::ScreenSpaceOverlay);
    canvas->pixelPerfect = true;
    canvas->SetSortingOrder(999);
    auto* scaler = root->AddComponent<CanvasScaler>();
    scaler->uiScaleMode = CanvasScaler::ScaleMode::ScaleWithScreenSize;
    scaler->referenceResolution = {1080, 1920};
    scaler->screenMatchMode = CanvasScaler::ScreenMatchMode::MatchWidthOrHeight;
    auto* raycaster = root->AddComponent<GraphicRaycaster>();
    raycaster->ignoreReversedGraphics = true;
    raycaster->blockingObjects = false;

    GameObject* panel = GameObject::Create("Panel", &root->transform());
    auto* panelRect = panel->AddComponent<RectTransform>();
    // Stretched along the top edge with the pivot at its own top, so the -600 below puts the
    // banner 600 units under the top of the canvas.
    panelRect->SetAnchors({0, 1}, {1, 1});
    panelRect->SetPivot({0.5f, 1});
    panelRect->SetSizeDelta({0, 185});
    panelRect->SetAnchoredPosition({0, -600});
    auto* panelImage = panel->AddComponent<Image>();
    panelImage->SetColor({0, 0, 0, 0.6f});
    // The background takes no taps; the handler that Setup adds sits on the text.
    panelImage->raycastTarget = false;
    auto* panelLayout = panel->AddComponent<VerticalLayoutGroup>();
    panelLayout->SetPadding({0, 0, 40, 40});
    panelLayout->SetChildControl(true, true);
    panelLayout->SetChildForceExpand(true, true);
    panelLayout->SetChildAlignment(TextAnchor::MiddleCenter);
    // Lets the height follow the wrapped text, so 185 is just the starting value.
    panel->AddComponent<ContentSizeFitter>()->SetVerticalFit(ContentSizeFitter::FitMode::PreferredSize);

    GameObject* offset = GameObject::Create("Offset", &panel->transform());
    auto* offsetRect = offset->AddComponent<RectTransform>();
    offsetRect->SetAnchors({0, 0}, {1, 1});
    offsetRect->SetPivot({0.5f, 0.5f});
    offsetRect->SetAnchoredPosition({0, 0});
    auto* offsetLayout = offset->AddComponent<VerticalLayoutGroup>();
    offsetLayout->SetPadding({150, 150, 0, 0});
    offsetLayout->SetChildControl(true, true);
    offsetLayout->SetChildForceExpand(true, true);
    offsetLayout->SetChildAlignment(TextAnchor::MiddleCenter);

    GameObject* textObject = GameObject::Create("Text", &offset->transform());
    auto* textRect = textObject->AddComponent<RectTransform>();
    textRect->SetAnchors({0, 0}, {1, 1});
    textRect->SetSizeDelta({-30, 0});
    textRect->SetAnchoredPosition({0, 0});
    auto* text = textObject->AddComponent<Text>();
    text->alignment = TextAnchor::MiddleCenter;
    text->SetRichText(true);
    text->SetWrap(true);
    text->SetFontSize(52);

    auto* message = root->AddComponent<SystemMessage>();
    // Comes after AddComponent, so Awake cannot count on the panel or the text; Setup reads them
    // later.
    message->SetData(panelRect, text);
    return message;
}

void SystemMessage::SetData(RectTransform* panelRectTransform, Text* messageText) {
    panelRectTransform_ = panelRectTransform;
    messageText_ = messageText;
}

void SystemMessage::Awake() {
    // A second message canvas stays inert; the first one registered keeps the messages.
    if (floatingMessage_ && floatingMessage_.Get() != this) {
        // Makes Setup return early, so a duplicate gets no canvas group and no tap handler.
        inert_ = true;
        return;
    }
    floatingMessage_ = this;
}

void SystemMessage::Start() {
    // An inert duplicate would otherwise leave an empty dark banner on screen.
    if (inert_ && panelRectTransform_) panelRectTransform_->gameObject().SetActive(false);
    Setup();
}

void SystemMessage::Setup() {
    // Start can come after a ShowMessage that already ran Setup. A second pass would hide the
    // message on screen and add another group and handler.
    if (setUp_ || inert_) return;
    setUp_ = true;
    if (auto* scaler = gameObject().GetComponent<CanvasScaler>()) UIUtils::MatchSize(*scaler);
    // The group sits on the root, so one alpha fades banner and text together.
    panelCanvasGroup_ = gameObject().AddComponent<CanvasGroup>();
    if (messageText_)
        UIExtensions::AddEvent(*messageText_, EventTriggerType::PointerClick,
                               [this](PointerEventData&) { OnPanelClick(); });
    if (panelRectTransform_) panelRectTransform_->gameObject().SetActive(false);
}

void SystemMessage::OnDestroy() {
    // The end of an inert duplicate must not unregister the live instance.
    if (floatingMessage_.Get() == this) floatingMessage_.Reset();
}

void SystemMessage::ShowMessage(const std::string& message, float duration) {
    SystemMessage* m = floatingMessage_.Get();
    if (!m) {
        // The text still reaches the log when there is no banner for it.
        Log::Info("[System Message]: " + message);
        Log::Error(
            "[System Message]: ShowMessage() method has called, but module isn't initialized! Add Floating "
            "Message "
            "to Init scene.");
        return;
    }
    // Shown before the first frame: set up now rather than drop it.
    m->Setup();
    // Otherwise the old wait would fade the new message: with a duration of 2 begun at time 0 and
    // a new message at 1.5, after only 0.5.
    if (m->animationTweenCase_ && !m->animationTweenCase_->IsCompleted()) m->animationTweenCase_->Kill();
    if (m->messageText_) m->messageText_->SetText(message);
    if (m->panelRectTransform_) m->panelRectTransform_->gameObject().SetActive(true);
    // The last fade left the alpha at 0, or part way if it was stopped.
    if (m->panelCanvasGroup_) m->panelCanvasGroup_->SetAlpha(1);
    // The wait may outlast the component, so the callback holds a handle and not m.
    Handle<SystemMessage> self(m);
    TweenCaseRef wait = Tween::DelayedCall(
        duration,
        [self] {
            if (SystemMessage* s = self.Get()) s->FadeOut(FADE_DURATION);
        },
        true);
    // Without a delay the fade has already started and is the running animation.
    if (wait) m->animationTweenCase_ = std::move(wait);
}

void SystemMessage::FadeOut(float duration) {
    // The group is null until Setup has run.
    if (!panelCanvasGroup_) return;
    Handle<SystemMessage> self(this);
    animationTweenCase_ = UITweenCases::DOFade(*panelCanvasGroup_, 0, duration, 0, true)
                              ->SetEasing(Ease::Type::CircOut)
                              ->OnComplete([self] {
                                  if (SystemMessage* s = self.Get(); s && s->panelRectTransform_)
                                      s->panelRectTransform_->gameObject().SetActive(false);
                              });
}

void SystemMessage::OnPanelClick() {
    // A wait left running would start a second fade after this one.
    if (animationTweenCase_ && !animationTweenCase_->IsCompleted()) animationTweenCase_->Kill();
    FadeOut(TAP_FADE_DURATION);
}

const std::string& SystemMessage::message() const {
    // Gives the returned reference something that outlives the call.
    static const std::string none;
    return messageText_ ? messageText_->text() : none;
}

// Stays true during the fade; the panel goes off only when the fade completes.
bool SystemMessage::isShown() const {
    return panelRectTransform_ && panelRectTransform_->gameObject().activeSelf();
}

}  // namespace Tallowick
