// The UI members of the value-animation family, and the tween behaviours built on them.
#include <gtest/gtest.h>

#include "../../platform/ui/UiFixture.h"
#include "framework/tween/AnchoredPositionTweenBehavior.h"
#include "framework/tween/ColorTweenBehavior.h"
#include "framework/tween/FadeTweenBehavior.h"
#include "framework/tween/GraphicTweenCases.h"
#include "framework/tween/RectTransformTweenCases.h"
#include "framework/tween/RotateTweenBehavior.h"
#include "framework/tween/ScaleTweenBehavior.h"
#include "framework/tween/UITweenCases.h"

namespace UiTesting {

using namespace Tallowick;

using UITweenCasesTest = UiFixture;

// Four different properties of one object are animated side by side for one second, which also
// shows that the cases don't disturb each other.
TEST_F(UITweenCasesTest, EachCaseRunsItsPropertyFromItsCurrentValue) {
    GameObject* canvas = MakeCanvas();
    RectTransform* r = MakeRect(canvas, "R", {0.5f, 0.5f}, {0.5f, 0.5f}, {10, 20}, {100, 100});
    auto* img = r->gameObject().AddComponent<Image>();
    img->SetColor({1, 0, 0, 1});
    auto* group = r->gameObject().AddComponent<CanvasGroup>();
    auto* element = r->gameObject().AddComponent<LayoutElement>();
    element->SetPreferredHeight(100);

    // x runs from 10 to 110 and y from 20 to 220, so half way they should read 60 and 120.
    RectTransformTweenCases::DOAnchoredPosition(*r, Vector2{110, 220}, 1);
    GraphicTweenCases::DOColor(*img, Color{0, 0, 1, 1}, 1);
    UITweenCases::DOFade(*group, 0, 1);
    UITweenCases::DOPreferredHeight(*element, 300, 1);
    Frames(30);  // half way, linear
    EXPECT_NEAR(r->anchoredPosition().x, 60, 0.5f);
    EXPECT_NEAR(r->anchoredPosition().y, 120, 0.5f);
    EXPECT_NEAR(img->color().r, 0.5f, 0.01f);
    EXPECT_NEAR(img->color().b, 0.5f, 0.01f);
    EXPECT_NEAR(group->alpha(), 0.5f, 0.01f);
    EXPECT_NEAR(element->preferredHeight(), 200, 0.5f);
    // Together with the first 30 this makes 61 frames, one more than the second needs, so summed
    // float steps can't leave the cases just short of the end. The position and colour can then be
    // compared exactly.
    Frames(31);
    EXPECT_EQ(r->anchoredPosition(), (Vector2{110, 220}));
    EXPECT_EQ(img->color(), (Color{0, 0, 1, 1}));
    EXPECT_FLOAT_EQ(group->alpha(), 0);
    EXPECT_FLOAT_EQ(element->preferredHeight(), 300);

    // Fading a graphic changes its alpha only; the 3D form keeps z; the graphic form moves its own rectangle.
    GraphicTweenCases::DOFade(*img, 0.25f, 0.1f);
    RectTransformTweenCases::DOAnchoredPosition(*r, Vector3{0, 0, 5}, 0.1f);
    // A tenth of a second is six frames; the seventh gives room for rounding.
    Frames(7);
    EXPECT_EQ(img->color(), (Color{0, 0, 1, 0.25f}));
    EXPECT_EQ(r->anchoredPosition3D(), (Vector3{0, 0, 5}));
    // Passes the image instead of the rectangle. Both sit on the same object, so the result is
    // read back through r.
    RectTransformTweenCases::DOAnchoredPosition(*img, Vector2{-5, -5}, 0.1f);
    Frames(7);
    EXPECT_EQ(r->anchoredPosition(), (Vector2{-5, -5}));
}

TEST_F(UITweenCasesTest, ACaseStopsWhenItsElementIsDestroyed) {
    GameObject* canvas = MakeCanvas();
    RectTransform* r = MakeRect(canvas, "R", {}, {}, {}, {});
    auto c = RectTransformTweenCases::DOAnchoredPosition(*r, Vector2{100, 0}, 1);
    Frames(5);
    // Only 5 of about 60 frames have passed, so the case is still running when its target goes
    // away.
    GameObject::Destroy(&r->gameObject());
    Frames(5);  // no step may touch the dead rectangle (the sanitizer would say so)
    EXPECT_FALSE(c->IsActive());
}

// Adds helpers for tween behaviours to the UI fixture. A test makes an inactive object, fills in
// the behaviour's public settings and then activates the object, which starts the first run.
class TweenBehaviorTest : public UiFixture {
protected:
    // Built inactive so that the settings are in place before the object is first enabled.
    template <class B>
    B* Make(GameObject*& object, bool rect = false) {
        // The new object goes back through the reference parameter, since the caller has to
        // activate it later. When rect is set, the RectTransform is added before the behaviour so
        // that it is already there when the behaviour arrives.
        object = GameObject::Create("Animated");
        object->SetActive(false);
        if (rect) object->AddComponent<RectTransform>();
        return object->AddComponent<B>();
    }
    std::vector<float> RunsOfScaleX(GameObject* o, int runs, float duration) {
        std::vector<float> ends;
        const int frames = static_cast<int>(duration * 60 + 0.5f);
        for (int i = 0; i < runs; ++i) {
            Frames(frames);
            ends.push_back(o->transform().localScale().x);
        }
        return ends;
    }
};

TEST_F(TweenBehaviorTest, OneRunRegistersNoCompletion) {
    GameObject* o = nullptr;
    auto* b = Make<ScaleTweenBehavior>(o);
    b->target = {2, 2, 2};
    b->duration = 0.5f;
    o->SetActive(true);
    // The run takes 30 frames. The 60 frames that follow would be enough for two more runs, so an
    // unchanged loopId shows that nothing restarted.
    Frames(31);
    EXPECT_FLOAT_EQ(o->transform().localScale().x, 2);
    EXPECT_EQ(b->loopId(), 1);
    Frames(60);
    EXPECT_EQ(b->loopId(), 1) << "no second run";
}

// The ends of every run, recorded as each run starts.
template <class B>
std::vector<std::pair<float, float>> Runs(B* b, UiFixture& f, int frames, float (*pick)(Vector3)) {
    // The run in progress is recorded first, so the object must already be active when this is
    // called.
    std::vector<std::pair<float, float>> runs{{pick(b->startValue()), pick(b->endValue())}};
    int seen = b->loopId();
    for (int i = 0; i < frames; ++i) {
        f.Step();
        // A new run is recognised by a change of loopId after a step. At most one run can be
        // recorded per frame, so the runs must last longer than a frame for none to be lost.
        if (b->loopId() != seen) {
            seen = b->loopId();
            runs.push_back({pick(b->startValue()), pick(b->endValue())});
        }
    }
    return runs;
}
float X(Vector3 v) {
    return v.x;
}
float Z(Vector3 v) {
    return v.z;
}
using Runs_t = std::vector<std::pair<float, float>>;

TEST_F(TweenBehaviorTest, YoyoThreeRunsGoOutBackAndOutAgain) {
    GameObject* o = nullptr;
    auto* b = Make<ScaleTweenBehavior>(o);
    b->target = {1.2f, 1.2f, 1.2f};
    b->duration = 0.5f;
    b->loopAmount = 3;
    b->loopType = LoopType::Yoyo;
    o->SetActive(true);
    // Three runs of 30 frames end near frame 90. Watching for 200 frames would also catch an
    // unwanted fourth run, which would add another pair to the list.
    EXPECT_EQ(Runs(b, *this, 200, X), (Runs_t{{1, 1.2f}, {1.2f, 1}, {1, 1.2f}}));
    EXPECT_NEAR(o->transform().localScale().x, 1.2f, 1e-5f) << "three runs, then it rests at the end";
}

TEST_F(TweenBehaviorTest, IncrementRotationKeepsCountingPastAFullTurn) {
    GameObject* o = nullptr;
    auto* b = Make<RotateTweenBehavior>(o);
    b->target = {0, 0, 90};
    b->duration = 0.25f;
    b->loopAmount = 0;  // for ever
    b->loopType = LoopType::Increment;
    o->SetActive(true);
    // A quarter of a second is 15 frames; counting 16 for each run leaves a spare frame, so five
    // runs are sure to have been seen.
    Runs_t runs = Runs(b, *this, 16 * 5, Z);
    ASSERT_GE(runs.size(), 5u);
    // Another run may have begun within the spare frames, so the list is cut to the five that are
    // compared.
    runs.resize(5);
    EXPECT_EQ(runs, (Runs_t{{0, 90}, {90, 180}, {180, 270}, {270, 360}, {360, 450}}));
    // Half way through a run past the full turn: a quarter turn like the others, not a turn and a quarter.
    const float start = b->startValue().z;
    // The check below means something only once the counted angle has passed a full turn.
    ASSERT_GE(start, 360);
    while (b->tweenCase()->State() < 0.5f)
        Step();
    // The behaviour counts on without wrapping, while the angle read from the transform lies
    // within one turn, so the expected value is folded too. For a start of 360 and a state of 0.5,
    // 360 + 45 = 405 becomes 45.
    const float expected = std::fmod(start + 90 * b->tweenCase()->State(), 360.0f);
    EXPECT_NEAR(o->transform().eulerAngles().z, expected, 0.5f);
}

TEST_F(TweenBehaviorTest, FromRunsFromTheTargetToTheInitialValue) {
    GameObject* o = nullptr;
    auto* b = Make<FadeTweenBehavior>(o);
    auto* group = o->AddComponent<CanvasGroup>();
    (void)group;
    // The group was added after the behaviour woke up? No: the object is inactive, so both wake together.
    b->target = 0;
    b->type = TweenTargetType::From;
    b->duration = 0.5f;
    o->SetActive(true);
    // No frame has been stepped yet: enabling alone puts the group at the target, because a From
    // run begins there. It then climbs to the alpha of 1 that the group had before.
    EXPECT_FLOAT_EQ(o->GetComponent<CanvasGroup>()->alpha(), 0);
    Frames(31);
    EXPECT_FLOAT_EQ(o->GetComponent<CanvasGroup>()->alpha(), 1);
}

TEST_F(TweenBehaviorTest, DisablingStopsWhereItIsAndEnablingStartsOver) {
    GameObject* canvas = MakeCanvas();
    GameObject* o = nullptr;
    auto* b = Make<AnchoredPositionTweenBehavior>(o, true);
    // The object joins the canvas while still inactive, so the behaviour is first enabled with its
    // final parent.
    o->transform().SetParent(&canvas->transform());
    b->target = {100, 0, 0};
    b->duration = 1;
    b->loopAmount = -1;
    o->SetActive(true);
    Frames(30);
    o->SetActive(false);
    const float stopped = o->GetComponent<RectTransform>()->anchoredPosition().x;
    // Thirty of sixty frames towards 100 gives 50; the tolerance of 1 covers less than one frame
    // of travel, which is about 1.67.
    EXPECT_NEAR(stopped, 50, 1);
    Frames(30);
    EXPECT_FLOAT_EQ(o->GetComponent<RectTransform>()->anchoredPosition().x, stopped);
    o->SetActive(true);
    // Checked without stepping a frame, so the jump has to come from enabling itself. The run
    // number is back at 1 as well, so this is a fresh start and not a resumed run.
    EXPECT_FLOAT_EQ(o->GetComponent<RectTransform>()->anchoredPosition().x, 0) << "jumps to the start value";
    EXPECT_EQ(b->loopId(), 1);
}

TEST_F(TweenBehaviorTest, ColorRepeatsWithADelayOnlyBeforeTheFirstRun) {
    GameObject* canvas = MakeCanvas();
    GameObject* o = nullptr;
    auto* b = Make<ColorTweenBehavior>(o, true);
    o->transform().SetParent(&canvas->transform());
    auto* img = o->AddComponent<Image>();
    img->SetColor({0, 0, 0, 1});
    b->target = {1, 1, 1, 1};
    b->duration = 0.5f;
    b->delay = 0.5f;
    b->loopAmount = 2;
    o->SetActive(true);
    // The colour set on the image before activation is what the behaviour takes as its initial
    // value.
    EXPECT_EQ(b->initialValue(), (Color{0, 0, 0, 1}));
    // Two frames short of the half-second delay, so rounding can't let the first run begin early.
    Frames(28);
    EXPECT_FLOAT_EQ(img->color().r, 0) << "waiting out the delay";
    int frames = 28;
    // The limit of 200 frames ends the loop if the second run never starts; the check on the frame
    // count then fails.
    while (b->loopId() == 1 && frames < 200) {
        Step();
        ++frames;
    }
    // 30 frames of delay and 30 of animation make 60.
    EXPECT_NEAR(frames, 60, 2) << "delay and first run";
    // The first run ended near 1, and one frame of a run adds about 0.033, so a value under 0.1
    // can only come from a run that has gone back to the start.
    EXPECT_LT(img->color().r, 0.1f) << "the second run starts over at once, without the delay";
    Frames(32);
    EXPECT_FLOAT_EQ(img->color().r, 1);
}

}  // namespace UiTesting
