/*
 * Shows an overlay canvas that dims the UI, lifts chosen elements above the dim and points at
 * things with a hand, then puts everything back. Create builds the objects, and Init registers the
 * one instance that the static calls work on; without it they leave the overlay alone.
 * ActivateTutorialCanvas notes an element's home in cases_ before moving it, and
 * ResetTutorialCanvas uses those notes to return it, so each round of lifting has to end with a
 * reset. TutorialPointer splits its work in two: Place follows a world target on the screen, and
 * Pose animates the hand from the time since Play.
 */
#include "tutorials/TutorialCanvasController.h"

#include <algorithm>
#include <cmath>

#include "board/RaycastController.h"
#include "framework/tween/TweenExtensions.h"
#include "framework/tween/UITweenCases.h"
#include "game/GameController.h"
#include "platform/anim/Animator.h"
#include "platform/core/GameObject.h"
#include "platform/render/Camera.h"
#include "platform/render/SvgBuilder.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/CanvasGroup.h"
#include "platform/ui/CanvasScaler.h"
#include "platform/ui/CanvasSystem.h"
#include "platform/ui/Image.h"
#include "platform/ui/LayoutElement.h"
#include "platform/ui/RectTransform.h"
#include "platform/util/Log.h"
#include "ui/MessageBox.h"

namespace Tallowick {

using namespace Platform;

// These hashes serve only as keys that Pose compares: one that is neither Show nor Move gets the
// click motion.
const int TutorialCanvasController::POINTER_DEFAULT = Animator::StringToHash("Click");
const int TutorialCanvasController::POINTER_SHOW_PU = Animator::StringToHash("Show");
const int TutorialCanvasController::POINTER_MOVE = Animator::StringToHash("Move");

namespace {
// Set by Init and cleared by OnDestroy; not owned here.
TutorialCanvasController* instance = nullptr;

// A white gloved hand pointing up, its fingertip at (52, 6) of a 132 x 176 drawing.
Sprite HandSprite() {
    constexpr Color INK = Color::FromHex(0x3B2A20);
    constexpr Color SKIN = Color::FromHex(0xFFFFFF);
    constexpr Color SHADE = Color::FromHex(0xE3DCD4);
    SvgBuilder svg(132, 176);
    // The outline: every part once with a wide dark stroke, then the fills over it, so that the parts merge.
    auto parts = [&](const SvgStyle& style) {
        svg.RoundedRect(38, 4, 28, 96, 14, style);      // index finger
        svg.RoundedRect(62, 58, 24, 54, 12, style);     // middle finger
        svg.RoundedRect(82, 66, 22, 50, 11, style);     // ring finger
        svg.RoundedRect(100, 76, 20, 44, 10, style);    // little finger
        svg.RoundedRect(30, 84, 90, 84, 30, style);     // palm
        svg.Ellipse(26, 112, 16, 28, style);            // thumb
    };
    parts(SvgStyle::Fill(INK).Stroke(INK, 10));
    parts(SvgStyle::Fill(SKIN));
    // Lies inside the palm (x 30 to 120, y 84 to 168), so it needs no outline of its own.
    svg.RoundedRect(40, 138, 76, 24, 12, SvgStyle::Fill(SHADE));
    return Sprite::Create(svg.BuildTexture("tutorial/hand"));
}

// Press depth over one tap: rests, dips in, comes back.
float PressAt(float phase) {
    if (phase < 0.35f || phase > 0.8f) return 0;
    // Stretches phase 0.35 to 0.8 over half a sine wave. At 0.575 t is 0.5 and the press is full;
    // at both ends it is 0, so the hand does not jump.
    const float t = (phase - 0.35f) / 0.45f;
    return std::sin(t * PI);
}

// Moves `element` under `parent` to the rectangle it had on screen, whatever the two canvases' scales.
void ReparentToScreenRect(RectTransform& element, Transform& parent, Vector2 pivot, Rect before) {
    element.transform().SetParent(&parent, true);
    CanvasSystem::UpdateLayout();
    const Rect after = element.ScreenBounds();
    // Sizes are in canvas units and bounds in pixels, hence the division. An element 300 pixels
    // wide before and 200 after, at scale 2, grows by 50 units, which is the missing 100 pixels. A
    // zero scale or an empty rectangle skips the correction.
    const float scale = element.pixelScale();
    if (scale > 0 && after.width > 0 && after.height > 0)
        element.SetSizeDelta(element.sizeDelta() +
                             Vector2{(before.width - after.width) / scale, (before.height - after.height) / scale});
    // The pivot is put back last, once the layout has taken in the new size.
    CanvasSystem::UpdateLayout();
    element.MovePivotToScreen(pivot);
}

// Out of the layout at once; the object itself goes at the end of the frame.
void DestroyObject(GameObject* o) {
    if (!o) return;
    o->SetActive(false);
    GameObject::Destroy(o);
}
}  // namespace

TutorialCanvasController* TutorialCanvasController::Create() {
    GameObject* root = CanvasScaler::CreateScreenCanvas("Tutorial Canvas", {1080, 1920});
    root->GetComponent<Canvas>()->SetSortingOrder(SORTING_ORDER);
    auto* controller = root->AddComponent<TutorialCanvasController>();

    // Anchored from corner to corner, so it covers the whole canvas. It is made before the pointer
    // and therefore lies under it.
    RectTransform* fade = RectTransform::Create(root, "Fade", {0, 0}, {1, 1}, {0, 0}, {0, 0});
    auto* dim = fade->gameObject().AddComponent<Image>();
    dim->SetColor({0.05f, 0.04f, 0.08f, 0.72f});
    dim->raycastTarget = true;  // the UI under the dim takes no presses
    // The group's alpha multiplies the image's own 0.72, so fading the group from 0 to 1 takes the
    // dim from clear to 0.72.
    controller->fadeCanvasGroup = fade->gameObject().AddComponent<CanvasGroup>();

    controller->pointerAnimator = TutorialPointer::Create(*root);
    return controller;
}

TutorialPointer* TutorialPointer::Create(GameObject& parent) {
    RectTransform* pointer = RectTransform::Create(&parent, "Pointer", {0.5f, 0.5f}, {0.5f, 0.5f}, {0, 0}, {0, 0});
    auto* tp = pointer->gameObject().AddComponent<TutorialPointer>();
    // The hand is a child so that Place can move the pointer while Pose offsets, turns and scales
    // the hand, without either undoing the other.
    RectTransform* hand =
        RectTransform::Create(&pointer->gameObject(), "Hand", {0.5f, 0.5f}, {0.5f, 0.5f}, {0, 0}, {165, 220});
    // Puts the pivot on the fingertip, with y flipped because the drawing counts down from the
    // top: about (0.39, 0.97). Scaling and turning then leave the tip in place. The size 165 x 220
    // is the 132 x 176 drawing enlarged 1.25 times.
    hand->SetPivot({52.0f / 132, 1 - 6.0f / 176});
    auto* image = hand->gameObject().AddComponent<Image>();
    image->SetSprite(HandSprite());
    image->raycastTarget = false;  // the hand never takes the press meant for what it points at
    tp->hand = hand;
    pointer->gameObject().SetActive(false);
    return tp;
}

TutorialCanvasController* TutorialCanvasController::Instance() {
    return instance;
}

void TutorialCanvasController::Init() {
    instance = this;
    canvas_ = gameObject().GetComponent<Canvas>();
    cases_.clear();
    if (fadeCanvasGroup) {
        fadeCanvasGroup->SetAlpha(0);
        fadeCanvasGroup->gameObject().SetActive(false);
    }
    if (pointerAnimator) pointerAnimator->gameObject().SetActive(false);
    MessageBox::SetTutorialCanvas(&transform());
    // dimTaps_ is a member, so OnDestroy has to take it out again before this object goes.
    RaycastController::AddInterceptor(dimTaps_, TapOrder::Tutorial);
    gameObject().SetActive(false);
}

void TutorialCanvasController::OnDestroy() {
    RaycastController::RemoveInterceptor(dimTaps_);
    TweenExtensions::KillActive(fadeTweenCase_);
    // If another controller has run Init since, the instance and the message box's canvas belong
    // to that one and must stay.
    if (instance == this) {
        instance = nullptr;
        MessageBox::SetTutorialCanvas(nullptr);
    }
}

Canvas* TutorialCanvasController::TutorialCanvas() {
    return instance ? instance->canvas_ : nullptr;
}

bool TutorialCanvasController::IsDimmed() {
    // activeSelf ignores parents, so the root and the fade are both asked. The answer is true from
    // the start of the fade, while the dim is still clear.
    return instance && instance->gameObject().activeSelf() && instance->fadeCanvasGroup &&
           instance->fadeCanvasGroup->gameObject().activeSelf();
}

bool TutorialCanvasController::IsLifted(const RectTransform& element) {
    if (!instance) return false;
    return std::any_of(instance->cases_.begin(), instance->cases_.end(), [&](const TransformCase& c) {
        return c.isActive && c.rectTransform.Get() == &element;
    });
}

const std::vector<TutorialCanvasController::TransformCase>& TutorialCanvasController::ActiveTransformCases() {
    // Gives callers something valid to refer to when there is no instance. Otherwise they get the
    // live list, which a reset empties.
    static const std::vector<TransformCase> none;
    return instance ? instance->cases_ : none;
}

void TutorialCanvasController::ActivateTutorialCanvas(RectTransform& element, bool createDummy, bool fadeImage) {
    TutorialCanvasController* self = instance;
    if (!self) {
        Log::Warning("[Tutorial]: there is no tutorial canvas to lift {} onto.", element.gameObject().name());
        return;
    }
    self->gameObject().SetActive(true);
    // A second lift would record the overlay as the element's home and strand it there.
    if (!IsLifted(element)) {
        Transform& t = element.transform();
        // Place, size and order are all noted before the move, since reparenting changes them. The
        // layout is updated first so that the screen rectangle is current.
        CanvasSystem::UpdateLayout();
        const Vector2 pivot = element.LocalToScreen({0, 0});
        const Rect onScreen = element.ScreenBounds();
        TransformCase c;
        c.rectTransform = &element;
        c.parentTransform = t.parent() ? &t.parent()->gameObject() : nullptr;
        c.anchoredPosition = element.anchoredPosition3D();
        c.size = element.sizeDelta();
        c.scale = t.localScale();
        c.rotation = t.localRotation();
        c.siblingIndex = t.GetSiblingIndex();
        // Read before the move; afterwards the parent is the overlay.
        Transform* home = t.parent();
        ReparentToScreenRect(element, self->transform(), pivot, onScreen);
        if (createDummy && home) {
            RectTransform* dummy = RectTransform::Create(&home->gameObject(), "[TUTORIAL DUMMY]",
                                                         element.anchorMin(), element.anchorMax(),
                                                         element.anchoredPosition(), element.sizeDelta());
            dummy->SetPivot(element.pivot());
            // By now the element's own position and size are those it has on the overlay, so the
            // recorded ones replace what Create was given.
            dummy->SetAnchoredPosition3D(c.anchoredPosition);
            dummy->SetSizeDelta(c.size);
            dummy->transform().SetLocalScale(c.scale);
            dummy->transform().SetLocalRotation(c.rotation);
            // A layout group in the old parent sizes its children by these values; without the
            // copy the gap could close or change width.
            if (auto* le = element.gameObject().GetComponent<LayoutElement>()) {
                auto* copy = dummy->gameObject().AddComponent<LayoutElement>();
                copy->SetMinWidth(le->minWidth());
                copy->SetMinHeight(le->minHeight());
                copy->SetPreferredWidth(le->preferredWidth());
                copy->SetPreferredHeight(le->preferredHeight());
                copy->SetFlexibleWidth(le->flexibleWidth());
                copy->SetFlexibleHeight(le->flexibleHeight());
            }
            dummy->transform().SetSiblingIndex(c.siblingIndex);
            c.dummyObject = &dummy->gameObject();
        }
        // Over the dim, under the hand.
        if (self->pointerAnimator) {
            const int handIndex = self->pointerAnimator->transform().GetSiblingIndex();
            // Taking the hand's index pushes the hand up by one. With the fade at 0 and the hand
            // at 1, a first element lands at 1 and the hand moves to 2; a second lands at 2, above
            // the first, and the hand moves to 3.
            t.SetSiblingIndex(handIndex);
        }
        self->cases_.push_back(c);
    }
    // A dim that is already on is left alone, so lifting more elements does not start the fade
    // over.
    if (fadeImage && self->fadeCanvasGroup && !self->fadeCanvasGroup->gameObject().activeSelf()) {
        TweenExtensions::KillActive(self->fadeTweenCase_);
        self->fadeCanvasGroup->gameObject().SetActive(true);
        self->fadeCanvasGroup->SetAlpha(0);
        self->fadeTweenCase_ = UITweenCases::DOFade(*self->fadeCanvasGroup, 1, FADE_DURATION);
    }
}

Vector2 TutorialCanvasController::WorldToScreen(Vector3 world) {
    // The board's camera comes first, then the main one; with neither, the coordinates pass
    // through unchanged. ScreenToWorld follows the same order, so the two stay a matching pair.
    Camera* cam = GameController::BoardCamera();
    if (!cam) cam = Camera::main();
    if (!cam) return {world.x, world.y};
    const Vector3 s = cam->WorldToScreenPoint(world);
    return {s.x, s.y};
}

Vector3 TutorialCanvasController::ScreenToWorld(Vector2 screen) {
    Camera* cam = GameController::BoardCamera();
    if (!cam) cam = Camera::main();
    if (!cam) return {screen.x, screen.y, 0};
    Vector3 w = cam->ScreenToWorldPoint({screen.x, screen.y, 0});
    // Results are put on the z = 0 plane, whatever depth the camera returned.
    w.z = 0;
    return w;
}

void TutorialCanvasController::ActivatePointer(Vector3 position, int animationHash) {
    TutorialCanvasController* self = instance;
    if (!self || !self->pointerAnimator) return;
    self->gameObject().SetActive(true);
    TutorialPointer& p = *self->pointerAnimator;
    p.gameObject().SetActive(true);
    // Keeps the hand above whatever has been lifted. The fade is not touched, so the hand can also
    // be shown without a dim.
    p.transform().SetAsLastSibling();
    p.Play(animationHash, position);
}

Vector2 TutorialCanvasController::PointerScreenPosition() {
    if (!instance || !instance->pointerAnimator) return {};
    CanvasSystem::UpdateLayout();
    auto* rect = instance->pointerAnimator->gameObject().GetComponent<RectTransform>();
    return rect ? rect->LocalToScreen({0, 0}) : Vector2{};
}

bool TutorialCanvasController::IsPointerShown() {
    return instance && instance->gameObject().activeSelf() && instance->pointerAnimator &&
           instance->pointerAnimator->gameObject().activeSelf();
}

void TutorialCanvasController::ResetTutorialCanvas() {
    TutorialCanvasController* self = instance;
    if (!self) return;
    // Latest first: an element lifted twice over goes home through the same steps it came.
    for (auto it = self->cases_.rbegin(); it != self->cases_.rend(); ++it) {
        TransformCase& c = *it;
        if (!c.isActive) continue;
        c.isActive = false;
        // Switched off before the element returns, so that the layout does not count both.
        DestroyObject(c.dummyObject.Get());
        RectTransform* element = c.rectTransform.Get();
        if (!element) continue;
        GameObject* parent = c.parentTransform.Get();
        if (!parent) {
            // Its home went while it was lifted; it would have gone with it.
            GameObject::Destroy(&element->gameObject());
            continue;
        }
        Transform& t = element->transform();
        // The move keeps the world placement, so the recorded local values have to be written
        // after it, the sibling index included.
        t.SetParent(&parent->transform(), true);
        element->SetAnchoredPosition3D(c.anchoredPosition);
        element->SetSizeDelta(c.size);
        t.SetLocalScale(c.scale);
        t.SetLocalRotation(c.rotation);
        t.SetSiblingIndex(c.siblingIndex);
    }
    self->cases_.clear();
    // Stopped before the alpha is set, or a running fade would write over the 0.
    TweenExtensions::KillActive(self->fadeTweenCase_);
    if (self->fadeCanvasGroup) {
        self->fadeCanvasGroup->SetAlpha(0);
        self->fadeCanvasGroup->gameObject().SetActive(false);
    }
    if (self->pointerAnimator) self->pointerAnimator->gameObject().SetActive(false);
    self->gameObject().SetActive(false);
}

void TutorialCanvasController::ResetPointer() {
    TutorialCanvasController* self = instance;
    if (!self) return;
    if (self->pointerAnimator) self->pointerAnimator->gameObject().SetActive(false);
    // Lifted elements (the message box among them) keep the overlay shown.
    if (self->cases_.empty()) self->gameObject().SetActive(false);
}

void TutorialPointer::Play(int stateHash, Vector3 worldTarget) {
    state_ = stateHash;
    time_ = 0;
    target_ = worldTarget;
    // A position far off any screen makes the next Place move the pointer, even if the new target
    // is where the old one was.
    placedAt_ = {-1e9f, -1e9f};
    Place();
    Pose();
}

void TutorialPointer::PlayMove(Vector3 from, Vector3 to) {
    // Both ends are set before Play, because Play calls Pose at once and the move reads them
    // there.
    from_ = from;
    to_ = to;
    Play(TutorialCanvasController::POINTER_MOVE, from);
}

void TutorialPointer::Place() {
    const Vector2 at = TutorialCanvasController::WorldToScreen(target_);
    // A shift below half a pixel on both axes is ignored, which spares a layout update on frames
    // where nothing moves.
    if (std::abs(at.x - placedAt_.x) < 0.5f && std::abs(at.y - placedAt_.y) < 0.5f) return;
    auto* rect = gameObject().GetComponent<RectTransform>();
    if (!rect) return;
    CanvasSystem::UpdateLayout();
    rect->MovePivotToScreen(at);
    placedAt_ = at;
}

void TutorialPointer::LateUpdate(float /*dt*/) {
    // Checked each frame because the target can shift on screen without a new Play: the camera may
    // move, and Pose changes target_ during a move.
    Place();
}

void TutorialPointer::Update(float dt) {
    time_ += dt;
    Pose();
}

void TutorialPointer::Pose() {
    if (!hand) return;
    Transform& t = hand->transform();
    if (state_ == TutorialCanvasController::POINTER_SHOW_PU) {
        // Points down at the button from above and bobs.
        const float bob = std::sin(time_ / SHOW_PERIOD * 2 * PI);
        // Upside down by a mirror, which draws as crisply as the upright hand.
        t.SetLocalRotation(Quaternion::Identity());
        t.SetLocalScale({1, -1, 1});
        // The offset swings between 0 and 36, so the downward fingertip touches the target at its
        // lowest and never goes past it.
        hand->SetAnchoredPosition({0, 18 + 18 * bob});
        return;
    }
    float press = 0;
    if (state_ == TutorialCanvasController::POINTER_MOVE) {
        // A tap on the screw in the first quarter, the carry over the middle half, a tap on the hole.
        const float phase = std::fmod(time_, MOVE_PERIOD) / MOVE_PERIOD;
        // Stays 0 through the first quarter and 1 through the last. The easing below starts and
        // ends slowly: at phase 0.375 carry is 0.25 and eased about 0.16; at phase 0.5 both are
        // 0.5.
        const float carry = std::clamp((phase - 0.25f) / 0.5f, 0.0f, 1.0f);
        const float eased = carry * carry * (3 - 2 * carry);
        target_ = from_ + (to_ - from_) * eased;
        // Each quarter is stretched to a full tap, so the presses peak at about 0.14 and 0.89 of
        // the period, while the hand stands still at either end.
        if (phase < 0.25f) press = PressAt(phase / 0.25f);
        if (phase > 0.75f) press = PressAt((phase - 0.75f) / 0.25f);
    } else {
        press = PressAt(std::fmod(time_, CLICK_PERIOD) / CLICK_PERIOD);
    }
    t.SetLocalRotation(Quaternion::Euler(0, 0, 12));
    // At rest the hand is full size with its tip 46 units below the target; at full press it
    // shrinks to 0.88 and the tip is on the target.
    const float s = 1 - 0.12f * press;
    t.SetLocalScale({s, s, 1});
    hand->SetAnchoredPosition({0, -46 * (1 - press)});
}

}  // namespace Tallowick
