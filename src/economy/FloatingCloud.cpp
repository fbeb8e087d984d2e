/*
 * Plays bursts of icons that scatter around a start point and then fly into a target, and runs a
 * callback when the first one lands. A case registered under a name's hash supplies the sprite,
 * size and scatter radius. SpawnCurrency takes a free burst slot, an anchor placed on the target
 * and the icons, then chains tweens whose callbacks lead to Arrive and, after the last icon, to
 * Release. The callbacks hold plain pointers to the burst, so Clear kills the tweens before it
 * destroys the slots.
 */
#include "economy/FloatingCloud.h"

#include <cmath>
#include <map>
#include <memory>
#include <vector>

#include "framework/tween/GraphicTweenCases.h"
#include "framework/tween/RectTransformTweenCases.h"
#include "framework/tween/TransformTweenCases.h"
#include "framework/tween/Tween.h"
#include "framework/tween/TweenExtensions.h"
#include "framework/utils/NameHash.h"
#include "platform/core/GameObject.h"
#include "platform/ui/Image.h"
#include "platform/ui/RectTransform.h"
#include "platform/util/Log.h"

namespace Tallowick {

using namespace Platform;

namespace {

struct Case {
    std::string name;
    Sprite icon;
    Vector2 size;
    float radius = FloatingCloud::DEFAULT_RADIUS;
    std::vector<Handle<GameObject>> idle;  // pooled icons
};

// One flight of icons. `hit` records that the callback has been used, and `finished` counts landed
// icons up to `total`, when the slot becomes free again.
struct Burst {
    Handle<GameObject> anchor;
    Handle<RectTransform> target;
    std::function<void()> onHit;
    bool hit = false;
    int total = 0;
    int finished = 0;
    std::vector<TweenCaseRef> tweens;
    Case* owner = nullptr;
    bool active = false;
};

struct State {
    std::map<int32_t, std::unique_ptr<Case>> cases;
    // Held by pointer so that a slot keeps its address when the vector grows; tween callbacks
    // still in flight refer to it.
    std::vector<std::unique_ptr<Burst>> bursts;  // reused once finished
    std::vector<Handle<GameObject>> idleAnchors;
    // The xorshift steps in Rand01 turn 0 into 0 for ever, so this seed must not be zero.
    uint32_t rng = 0x9E3779B9u;
};
State& S() {
    static State s;
    return s;
}

// Its own generator: the look of a burst must not move the game's shared random sequence.
float Rand01() {
    uint32_t& x = S().rng;
    x ^= x << 13;
    x ^= x >> 17;
    x ^= x << 5;
    // The top 24 bits divided by 2^24: a float holds each such value exactly, so the result is at
    // least 0 and below 1.
    return static_cast<float>(x >> 8) / 16777216.0f;
}

Vector2 InsideUnitCircle() {
    // The square root spreads the points evenly over the disc. A draw of 0.25 gives radius 0.5,
    // and the disc within that radius is a quarter of the whole area; without the root the points
    // would crowd the centre.
    const float a = Rand01() * 6.2831853f, r = std::sqrt(Rand01());
    return {std::cos(a) * r, std::sin(a) * r};
}

Vector2 Centre(const Rect& r) {
    return {r.x + r.width / 2, r.y + r.height / 2};
}

GameObject* TakeIcon(Case& c, GameObject& anchor) {
    while (!c.idle.empty()) {
        GameObject* o = c.idle.back().Get();
        c.idle.pop_back();
        // The object behind a handle may be gone by now; such entries are dropped and the next one
        // is tried.
        if (!o) continue;
        o->transform().SetParent(&anchor.transform(), false);
        o->SetActive(true);
        return o;
    }
    auto* r =
        RectTransform::Create(&anchor, "FloatingCloud_" + c.name, {0.5f, 0.5f}, {0.5f, 0.5f}, {}, c.size);
    auto* img = r->gameObject().AddComponent<Image>();
    // Sprite and size are set only at creation and stay with a pooled icon, while SpawnCurrency
    // resets position, scale, rotation and colour on each use.
    img->SetSprite(c.icon);
    img->preserveAspect = true;
    img->raycastTarget = false;
    return &r->gameObject();
}

GameObject* TakeAnchor(Transform* parent) {
    while (!S().idleAnchors.empty()) {
        GameObject* o = S().idleAnchors.back().Get();
        S().idleAnchors.pop_back();
        if (!o) continue;
        o->transform().SetParent(parent, false);
        o->SetActive(true);
        return o;
    }
    auto* r = RectTransform::Create(parent ? &parent->gameObject() : nullptr, "Fake Target", {0.5f, 0.5f},
                                    {0.5f, 0.5f}, {}, {0, 0});
    return &r->gameObject();
}

// Called for each landing icon and by Clear, but only the first call does anything. The flag is
// set and the callback moved out before it runs, so a nested call cannot run it again.
void Hit(Burst& b) {
    if (b.hit) return;
    b.hit = true;
    if (auto cb = std::move(b.onHit)) cb();
}

// Ends a burst after its last icon has landed. The slot is freed even when the anchor no longer
// exists, for instance because its parent was destroyed.
void Release(Burst& b) {
    if (GameObject* anchor = b.anchor.Get()) {
        for (auto& child : anchor->children()) {
            child->SetActive(false);
            if (b.owner) b.owner->idle.push_back(Handle<GameObject>(child.get()));
        }
        anchor->SetActive(false);
        S().idleAnchors.push_back(b.anchor);
    }
    b.anchor = nullptr;
    b.active = false;
    b.tweens.clear();
}

void Arrive(Burst& b, GameObject& icon) {
    Hit(b);
    if (RectTransform* t = b.target.Get()) {
        // The target is held by handle because the bounce back to normal size starts later, when
        // the target may be gone.
        Handle<RectTransform> target(t);
        b.tweens.push_back(TransformTweenCases::DOScale(t->transform(), 1.2f, 0.15f)->OnComplete([target] {
            if (RectTransform* tt = target.Get()) TransformTweenCases::DOScale(tt->transform(), 1.0f, 0.1f);
        }));
    }
    icon.SetActive(false);
    if (++b.finished >= b.total) Release(b);
}

Burst& NewBurst() {
    for (auto& b : S().bursts)
        if (!b->active) return *b;
    S().bursts.push_back(std::make_unique<Burst>());
    return *S().bursts.back();
}

}  // namespace

void FloatingCloud::RegisterCase(const std::string& name, Sprite icon, Vector2 size, float radius) {
    const int32_t hash = NameHash(name);
    // Cases are keyed by hash alone, so a different name with the same hash would also be refused
    // here.
    if (S().cases.count(hash)) {
        Log::Warning("Cloud {} already registered!", name);
        return;
    }
    auto c = std::make_unique<Case>();
    c->name = name;
    c->icon = std::move(icon);
    c->size = size;
    c->radius = radius;
    S().cases[hash] = std::move(c);
}

void FloatingCloud::SpawnCurrency(std::string_view name, RectTransform& start, RectTransform& target,
                                  int elementsAmount, std::function<void()> onHit) {
    SpawnCurrency(NameHash(name), start, target, elementsAmount, std::move(onHit));
}

void FloatingCloud::SpawnCurrency(int32_t hash, RectTransform& start, RectTransform& target,
                                  int elementsAmount, std::function<void()> onHit) {
    auto it = S().cases.find(hash);
    if (it == S().cases.end()) Log::Error("Cloud with hash {} isn't registered!", hash);
    RectTransform* layer = target.parentRect();
    // A target without a parent rect also ends here, because the parent is the layer in which the
    // icons fly. The callback still runs, as the caller may have a credit waiting on it.
    if (it == S().cases.end() || elementsAmount <= 0 || !layer) {
        if (onHit) onHit();
        return;
    }
    Case& c = *it->second;
    Burst& b = NewBurst();
    b.active = true;
    b.hit = false;
    b.finished = 0;
    b.total = elementsAmount;
    b.onHit = std::move(onHit);
    b.owner = &c;
    b.target = &target;
    GameObject* anchor = TakeAnchor(&layer->transform());
    b.anchor = anchor;
    auto* anchorRect = anchor->GetComponent<RectTransform>();
    // Positions in the layer's units: the anchor sits on the target, the icons start at `start`.
    const Vector2 layerCentre = Centre(layer->rect());
    // Both centres are converted to the layer's units and measured from its centre. With the
    // target at (300, 400) and the start at (0, 0), targetAt is (300, 400) and startAt is (-300,
    // -400), so an icon reaches the target at (0, 0) under the anchor.
    const Vector2 targetAt = layer->ScreenToLocal(Centre(target.ScreenBounds())) - layerCentre;
    const Vector2 startAt = layer->ScreenToLocal(Centre(start.ScreenBounds())) - layerCentre - targetAt;
    anchorRect->SetAnchoredPosition(targetAt);
    anchorRect->transform().SetLocalScale({1, 1, 1});

    Burst* burst = &b;
    for (int i = 0; i < elementsAmount; ++i) {
        GameObject* icon = TakeIcon(c, *anchor);
        auto* r = icon->GetComponent<RectTransform>();
        auto* img = icon->GetComponent<Image>();
        r->SetAnchoredPosition(startAt);
        r->transform().SetLocalScale({1, 1, 1});
        r->transform().SetLocalRotation(Quaternion::Identity());
        // Starts fully transparent, as the fade that follows brings alpha up to 1.
        img->SetColor({1, 1, 1, 0});
        b.tweens.push_back(GraphicTweenCases::DOFade(*img, 1, 0.2f));
        const Vector2 burstTo = startAt + InsideUnitCircle() * c.radius;
        Handle<GameObject> h(icon);
        // The first leg goes to a random point within the case's radius of the start. Its time
        // varies from 0.6 to 0.8, so the icons of one burst do not turn towards the target in
        // step.
        b.tweens.push_back(
            RectTransformTweenCases::DOAnchoredPosition(*r, burstTo, 0.6f + 0.2f * Rand01())
                ->SetEasing(Ease::Type::CubicOut)
                ->OnComplete([burst, h] {
                    GameObject* o = h.Get();
                    // Checked again at each leg, since the icon may have been destroyed in the
                    // meantime.
                    if (!o || !burst->active) return;
                    auto* rr = o->GetComponent<RectTransform>();
                    burst->tweens.push_back(TransformTweenCases::DOScale(rr->transform(), 0.3f, 0.5f, 0.1f)
                                                ->SetEasing(Ease::Type::ExpoIn));
                    // The second leg is started from the completion of the first and added to the
                    // burst's list, so Clear can stop it as well.
                    burst->tweens.push_back(
                        RectTransformTweenCases::DOAnchoredPosition(*rr, Vector2{0, 0}, 0.5f, 0.1f)
                            ->SetEasing(Ease::Type::SineIn)
                            ->OnComplete([burst, h] {
                                if (GameObject* oo = h.Get(); oo && burst->active) Arrive(*burst, *oo);
                            }));
                }));
    }
}

int FloatingCloud::ActiveCount() {
    int n = 0;
    for (auto& b : S().bursts)
        n += b->active ? 1 : 0;
    return n;
}

void FloatingCloud::Clear() {
    for (auto& b : S().bursts) {
        if (!b->active) continue;
        // Killed before the slots are destroyed below, because their callbacks would otherwise use
        // a burst that no longer exists.
        for (auto& t : b->tweens)
            TweenExtensions::KillActive(t);
        // The callback runs now if no icon had landed yet, so a credit waiting on it is not lost.
        Hit(*b);
        b->active = false;
    }
    S().bursts.clear();
    S().cases.clear();
    S().idleAnchors.clear();
}

}  // namespace Tallowick
