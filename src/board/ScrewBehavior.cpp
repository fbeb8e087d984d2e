// Screw selection, the move between holes with its flight, removal and the highlight pulse.
#include "board/ScrewBehavior.h"

#include <cmath>

#include "board/BaseHoleBehavior.h"
#include "board/BoardEvents.h"
#include "board/MoveRule.h"
#include "board/PlankBehavior.h"
#include "board/PlankHoleBehavior.h"
#include "board/ScrewAnimCallbackHandler.h"
#include "framework/audio/AudioController.h"
#include "framework/tween/Ease.h"
#include "framework/tween/TransformTweenCases.h"
#include "framework/tween/TweenExtensions.h"
#include "framework/utils/Events.h"
#include "leveldata/GameData.h"
#include "platform/anim/Animator.h"
#include "platform/core/GameObject.h"
#include "platform/loop/Time.h"
#include "platform/physics/Collider2D.h"
#include "platform/render/SpriteRenderer.h"

namespace Tallowick {

using namespace Platform;

const int ScrewBehavior::UNSCREW_TRIGGER = Platform::Animator::StringToHash("Unscrew");
const int ScrewBehavior::SCREW_IN_TRIGGER = Platform::Animator::StringToHash("Screw In");
const int ScrewBehavior::UNSCREW_PU_TRIGGER = Platform::Animator::StringToHash("Unscrew PU");
const int ScrewBehavior::UNSCREW_SPEED_MULTIPLIER_FLOAT =
    Platform::Animator::StringToHash("Unscrew Speed Multiplier");
const int ScrewBehavior::SCREW_IN_SPEED_MULTIPLIER_FLOAT =
    Platform::Animator::StringToHash("Screw In Speed Multiplier");
const int ScrewBehavior::UNSCREW_PU_SPEED_MULTIPLIER_FLOAT =
    Platform::Animator::StringToHash("Unscrew PU Speed Multiplier");

namespace {

// The one selection shared by all screws. Being a handle, it reads as null once the selected screw
// is destroyed.
Handle<ScrewBehavior>& Selection() {
    static Handle<ScrewBehavior> selected;
    return selected;
}

// Shares its test with the move rule, so building a stage and moving a screw agree on which holes
// line up.
bool Near(Vector3 a, Vector3 b) {
    return MoveRule::HolesLineUp(a, b);
}

}  // namespace

ScrewBehavior* ScrewBehavior::SelectedScrew() {
    return Selection().Get();
}

void ScrewBehavior::ClearSelection() {
    Selection().Reset();
}

// Awake, Init and EnableCollider all call this, so the parts are found whichever runs first. A
// missing child or component leaves its pointer null, which is why the rest of the class tests
// them before use.
void ScrewBehavior::Fetch() {
    if (fetched_) return;
    fetched_ = true;
    screwCollider_ = gameObject().GetComponent<Collider2D>();
    if (GameObject* v = gameObject().FindChild("Visuals")) {
        visuals_ = &v->transform();
        animator_ = v->GetComponent<Platform::Animator>();
        if (auto* handler = v->GetComponent<ScrewAnimCallbackHandler>()) handler->SetBehavior(this);
    }
    if (GameObject* s = gameObject().FindChild("Shadow"))
        shadowSpriteRenderer_ = s->GetComponent<SpriteRenderer>();
}

void ScrewBehavior::Awake() {
    Fetch();
    // Taken before any flight shifts the visuals: ChangeHoles flies back to this position and
    // Discard restores it.
    if (visuals_) cachedVisualsLocalPos_ = visuals_->localPosition();
    if (screwCollider_) screwCollider_->SetEnabled(false);
}

// Prepares the screw for a stage and can run again on a reused one: listeners of the earlier use
// are dropped and the list of holes is rebuilt. The screw must already be in position, and the
// planks must already have their holes, since holes are matched by place alone.
void ScrewBehavior::Init(std::span<BaseHoleBehavior* const> baseHoles,
                         std::span<PlankBehavior* const> planks) {
    Fetch();
    const GameData& gd = GameData::Current();
    isHighlighted_ = false;
    unscrewed_.Clear();
    selected_.Clear();
    deselected_.Clear();
    if (shadowSpriteRenderer_) {
        shadowSpriteRenderer_->SetColor(gd.screwShadowColor);
        shadowSpriteRenderer_->transform().SetLocalScale(DEFAULT_HIGHLIGHT_SIZE);
    }
    highlightBreathingState_ = 0;
    connectedHoles_.clear();
    const Vector3 here = Position();
    for (BaseHoleBehavior* hole : baseHoles) {
        if (hole && Near(hole->Position(), here)) {
            hole->SetActive(true);
            connectedHoles_.emplace_back(hole);
            // A screw stands in one base hole, so the first match ends the search.
            break;
        }
    }
    for (PlankBehavior* plank : planks) {
        if (!plank) continue;
        for (PlankHoleBehavior* hole : plank->Holes()) {
            if (!Near(hole->Position(), here)) continue;
            connectedHoles_.emplace_back(hole);
            hole->ActivateJoint(screwCollider_, here);
            // One pin per plank is enough; the outer loop goes on, so a single screw can pin
            // several stacked planks.
            break;
        }
    }
}

void ScrewBehavior::EnableCollider() {
    Fetch();
    if (screwCollider_) screwCollider_->SetEnabled(true);
}

// The previous screw is put back before the selection changes hands, so at most one is selected.
// Calling this on the screw that is already selected first deselects it, with sound and callbacks,
// and then picks it again.
void ScrewBehavior::Select() {
    if (ScrewBehavior* current = SelectedScrew()) current->Deselect();
    Selection() = Handle<ScrewBehavior>(this);
    if (animator_) {
        animator_->SetFloat(UNSCREW_SPEED_MULTIPLIER_FLOAT,
                            GameData::Current().unscrewAnimationSpeedMultiplier);
        animator_->SetTrigger(UNSCREW_TRIGGER);
    }
    AudioController::PlaySound(AudioController::AudioClips().screwPick);
    selected_.Invoke();
    Events<BoardEvent::ScrewSelected>::Raise({this, Position()});
}

// Also ends a flight: ChangeHoles leaves the screw selected while it moves, and the tween's
// completion comes here.
void ScrewBehavior::Deselect() {
    if (animator_) {
        animator_->SetFloat(SCREW_IN_SPEED_MULTIPLIER_FLOAT,
                            GameData::Current().screwInAnimationSpeedMultiplier);
        animator_->SetTrigger(SCREW_IN_TRIGGER);
    }
    AudioController::PlaySound(AudioController::AudioClips().screwPlace);
    // A flight that ends after another screw was picked screws in its own screw only; the new pick stays.
    if (SelectedScrew() == this) Selection().Reset();
    deselected_.Invoke();
}

bool ScrewBehavior::IsFlying() const {
    return TweenExtensions::ExistsAndActive(moveTweenCase_);
}

void ScrewBehavior::OnObjectClicked(Vector3 /*clickPosition*/) {
    // A tap in mid-flight would deselect the screw, and the end of the flight would then do so a
    // second time.
    if (IsFlying()) return;
    if (SelectedScrew() == this)
        Deselect();
    else
        Select();
}

// Lets go of every hole but keeps the list; ChangeHoles and Discard clear it afterwards. A hole
// destroyed meanwhile gives null from its handle, fails both casts and is skipped.
void ScrewBehavior::Unscrew() {
    for (const Handle<HoleBehavior>& h : connectedHoles_) {
        HoleBehavior* hole = h.Get();
        if (auto* plankHole = dynamic_cast<PlankHoleBehavior*>(hole))
            plankHole->DisableJoint(screwCollider_, true);
        else if (auto* baseHole = dynamic_cast<BaseHoleBehavior*>(hole))
            baseHole->SetActive(false);
    }
    unscrewed_.Invoke();
}

// The screw itself moves at once, together with its pins and base holes; only the visuals travel
// over time.
void ScrewBehavior::ChangeHoles(std::span<HoleBehavior* const> newHoles) {
    // Without a target the screw stays as it is, and the calls to back() below need at least one
    // hole.
    if (newHoles.empty()) return;
    // Must come before the list is cleared, because it walks the old holes to release them.
    Unscrew();
    connectedHoles_.clear();
    for (HoleBehavior* h : newHoles)
        connectedHoles_.emplace_back(h);
    const Vector3 here = Position();
    Vector3 target = newHoles.back()->Position();
    // The screw keeps its own depth and takes only x and y from the base hole.
    target.z = here.z;
    // Offsets the visuals by the reverse of the coming jump so that they seem to stay put. For a
    // move from (0, 0) to (3, 1) they shift by (-3, -1), the screw then moves by (3, 1), and the
    // two cancel. This mixes a local offset with a world distance, so it relies on the screw being
    // neither rotated nor scaled.
    if (visuals_) visuals_->SetLocalPosition(visuals_->localPosition() - (target - here));
    transform().SetPosition(target);
    for (HoleBehavior* hole : newHoles) {
        if (auto* plankHole = dynamic_cast<PlankHoleBehavior*>(hole))
            plankHole->ActivateJoint(screwCollider_, target);
        else if (auto* baseHole = dynamic_cast<BaseHoleBehavior*>(hole))
            baseHole->SetActive(true);
    }
    TweenExtensions::KillActive(moveTweenCase_);
    moveTweenCase_ = nullptr;
    // Listeners hear of the move when the new pins are in place but before the flight starts, so
    // IsFlying is still false for them.
    Events<BoardEvent::ScrewMoved>::Raise({this, newHoles.back()->Position()});
    if (!visuals_) {
        Deselect();
        return;
    }
    // The tween may outlive the screw, so its completion goes through a handle.
    Handle<ScrewBehavior> self(this);
    moveTweenCase_ = TransformTweenCases::DOLocalMove(*visuals_, cachedVisualsLocalPos_,
                                                      GameData::Current().screwMovementDuration)
                         ->SetEasing(Ease::Type::SineInOut)
                         ->OnComplete([self] {
                             if (ScrewBehavior* s = self.Get()) s->Deselect();
                         });
}

// Only starts the animation; the holes are released when its end event reaches
// OnUnscrewPUAnimEnded by way of ScrewAnimCallbackHandler. With no animator there is no event to
// wait for, so the ending runs at once.
void ScrewBehavior::UnscrewAndDiscard() {
    if (!animator_) {
        OnUnscrewPUAnimEnded();
        return;
    }
    animator_->SetFloat(UNSCREW_PU_SPEED_MULTIPLIER_FLOAT,
                        GameData::Current().unscrewPUAnimationSpeedMultiplier);
    animator_->SetTrigger(UNSCREW_PU_TRIGGER);
}

void ScrewBehavior::OnUnscrewPUAnimEnded() {
    // An end event that arrives after the screw was discarded must not raise the unscrewed
    // callback again.
    if (!gameObject().activeSelf()) return;
    // Discard empties the list that Unscrew needs, so the order matters.
    Unscrew();
    Discard();
}

// Forgets the holes without releasing them: pins stay on and base holes stay occupied unless
// Unscrew ran first or the holes are discarded too, as in a stage unload. Position and visuals are
// reset so the screw can be used again.
void ScrewBehavior::Discard() {
    connectedHoles_.clear();
    // A screw that leaves the board cannot stay the one a tap would move.
    if (SelectedScrew() == this) Selection().Reset();
    gameObject().SetActive(false);
    TweenExtensions::KillActive(moveTweenCase_);
    moveTweenCase_ = nullptr;
    if (visuals_) visuals_->SetLocalPosition(cachedVisualsLocalPos_);
    if (screwCollider_) screwCollider_->SetEnabled(false);
}

void ScrewBehavior::Highlight() {
    if (isHighlighted_) return;
    isHighlighted_ = true;
    const GameData& gd = GameData::Current();
    if (shadowSpriteRenderer_) {
        shadowSpriteRenderer_->SetColor(gd.screwHighlightColor);
        shadowSpriteRenderer_->transform().SetLocalScale(DEFAULT_HIGHLIGHT_SIZE * gd.highlightSizeMultiplier);
    }
}

void ScrewBehavior::Unhighlight() {
    if (!isHighlighted_) return;
    isHighlighted_ = false;
    if (shadowSpriteRenderer_) {
        shadowSpriteRenderer_->SetColor(GameData::Current().screwShadowColor);
        shadowSpriteRenderer_->transform().SetLocalScale(DEFAULT_HIGHLIGHT_SIZE);
    }
    highlightBreathingState_ = 0;
}

void ScrewBehavior::Update(float /*dt*/) {
    const GameData& gd = GameData::Current();
    if (!isHighlighted_ || !gd.highlightBreathingEffect) return;
    const float t = Time::time() * HIGHLIGHT_BREATHING_SPEED;
    // A triangle wave from 0 to 1 and back: t = 0 gives 0, 1 gives 1, 1.5 gives 0.5 and 2 gives 0
    // again. At a speed of 1.2 one full breath takes 2 / 1.2, about 1.67 units of game time.
    const float p = 1 - std::fabs(std::fmod(t, 2.0f) - 1);
    highlightBreathingState_ = p;
    if (shadowSpriteRenderer_) {
        Color faded = gd.screwHighlightColor;
        faded.a = 0.5f;
        // Both colours differ in alpha alone, so the shadow keeps its hue and fades to an alpha of
        // 0.5 at the peak of the wave.
        shadowSpriteRenderer_->SetColor(Color::LerpUnclamped(gd.screwHighlightColor, faded, Clamp01(p)));
    }
}

Vector3 ScrewBehavior::Position() const {
    return transform().position();
}

std::vector<HoleBehavior*> ScrewBehavior::ConnectedHoles() const {
    std::vector<HoleBehavior*> out;
    for (const auto& h : connectedHoles_)
        out.push_back(h.Get());
    return out;
}

}  // namespace Tallowick
