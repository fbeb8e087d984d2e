// The engine's pass: delays, time scale, kills and compaction, time callbacks, next-frame calls,
// collections, growth, invalid targets, ownership of finished cases and the host.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "TweenFixture.h"
#include "framework/tween/SystemTweenCases.h"
#include "framework/tween/TransformTweenCases.h"
#include "framework/tween/TweenExtensions.h"

using namespace Tallowick;
using namespace TweenTesting;
using Platform::GameObject;
using Platform::LogCapture;
using Platform::LogLevel;
using Platform::Time;

namespace {

// Counts its own destruction, to see when the engine lets go of a case.
struct ProbeCase : TweenCase {
    // The long duration keeps a probe from finishing on its own during a test unless the test
    // shortens it. A null log is accepted and turns off the destruction record.
    explicit ProbeCase(std::vector<std::string>* log, std::string tag = {})
        : log_(log), tag_(std::move(tag)) {
        duration = 1000;
    }
    ~ProbeCase() override {
        if (log_) log_->push_back("~" + tag_);
    }
    // A probe has no target that could disappear, so it is not dropped as invalid and leaves the
    // engine only by a kill, by finishing or by a reset.
    bool Validate() override { return true; }
    void Invoke(float) override { ++invokes; }
    void DefaultComplete() override { ++defaultCompletes; }
    int invokes = 0;
    int defaultCompletes = 0;

private:
    std::vector<std::string>* log_;
    std::string tag_;
};

// The callback does not complete or kill its case, so the wait stays registered until the test
// ends it. This makes it a plain occupant for slot and count checks.
TweenCaseRef Endless() {
    return Tween::DoWaitForCondition([](TweenCase&) {});
}

using TweenEngine = TweenFixture;

}  // namespace

TEST_F(TweenEngine, DelayIsWaitedOutAndThePassThatUsesItUpDoesNotStep) {
    std::vector<float> values;
    TweenCaseRef c = Tween::DoFloat(
        0, 1, 1.0f, [&](float v) { values.push_back(v); }, 0.5f);
    int waitingPasses = 0;
    // The 0.5 s delay takes 30 passes at 60 frames per second. Summing the float steps may need
    // one more, so 31 is accepted as well.
    while (c->CurrentDelay() < c->Delay()) {
        Frames(1);
        ++waitingPasses;
        EXPECT_TRUE(values.empty()) << "stepped while the delay ran, pass " << waitingPasses;
        EXPECT_EQ(c->State(), 0.0f);
        // This bound stops the loop if the delay does not advance; without it such a failure would
        // hang the test.
        ASSERT_LT(waitingPasses, 40);
    }
    EXPECT_GE(waitingPasses, 30);
    EXPECT_LE(waitingPasses, 31);
    // The pass that used up the delay gave none of its time to the tween, so the first real step
    // has a state of exactly one frame over the 1 s duration.
    Frames(1);
    ASSERT_EQ(values.size(), 1u);
    EXPECT_FLOAT_EQ(c->State(), DT);
}

TEST_F(TweenEngine, ScaledCasesStandStillAtTimeScaleZeroAndUnscaledOnesGoOn) {
    int scaledCalls = 0, unscaledCalls = 0;
    Tween::DelayedCall(0.1f, [&] { ++scaledCalls; });
    Tween::DelayedCall(
        0.1f, [&] { ++unscaledCalls; }, true);
    TweenCaseRef delayed = Tween::DoFloat(0, 1, 1, nullptr, 0.2f);
    TweenCaseRef unscaledDelayed = Tween::DoFloat(0, 1, 1, nullptr, 0.2f, true);
    Time::SetTimeScale(0);
    // Ten frames are about 0.167 s, enough for the unscaled 0.1 s call but not for the 0.2 s
    // delay, whose counter can therefore still be read below.
    Frames(10);
    EXPECT_EQ(scaledCalls, 0);
    EXPECT_EQ(unscaledCalls, 1);
    EXPECT_EQ(delayed->CurrentDelay(), 0.0f) << "a scaled delay must not count at time scale 0";
    EXPECT_NEAR(unscaledDelayed->CurrentDelay(), 10 * DT, 1e-5f);
    Time::SetTimeScale(1);
    // Seven frames are about 0.117 s. The scaled call needs all of its 0.1 s from here, since it
    // gained nothing while time stood still.
    Frames(7);
    EXPECT_EQ(scaledCalls, 1);
}

TEST_F(TweenEngine, KillsLeaveTheRestInOrderAfterCompaction) {
    std::vector<TweenCaseRef> cases;
    for (int i = 0; i < 8; ++i)
        cases.push_back(Endless());
    cases[2]->Kill();
    cases[5]->Kill();
    EXPECT_FALSE(cases[2]->IsActive());
    EXPECT_EQ(Tween::Tweens()[2], cases[2].Get()) << "a killed case stays until the end of the pass";
    // The end of this pass takes the killed cases out of the count and resets their indices. The
    // remaining cases move up only when the next pass or registration compacts the array.
    Frames(1);
    EXPECT_EQ(Tween::Count(UpdateMethod::Frame), 6);
    EXPECT_EQ(cases[2]->ActiveID(), -1);
    EXPECT_EQ(cases[5]->ActiveID(), -1);
    Frames(1);  // compacts at the start of the pass
    // Survivors keep their relative order and close the gaps: case 3 moves to slot 2, and cases 6
    // and 7 to slots 4 and 5.
    const int expected[] = {0, 1, 3, 4, 6, 7};
    for (int i = 0; i < 6; ++i) {
        EXPECT_EQ(Tween::Tweens()[static_cast<std::size_t>(i)],
                  cases[static_cast<std::size_t>(expected[i])].Get())
            << i;
        EXPECT_EQ(cases[static_cast<std::size_t>(expected[i])]->ActiveID(), i);
    }
    // The vacated tail has to be cleared, otherwise stale pointers would remain behind the six
    // live entries.
    EXPECT_EQ(Tween::Tweens()[6], nullptr);
    EXPECT_EQ(Tween::Tweens()[7], nullptr);
    EXPECT_EQ(Endless()->ActiveID(), 6);
}

TEST_F(TweenEngine, RegistrationAfterRemovalFillsTheDenseEnd) {
    std::vector<TweenCaseRef> cases;
    for (int i = 0; i < 4; ++i)
        cases.push_back(Endless());
    // Only the last slot freed.
    cases[3]->Kill();
    Frames(1);
    TweenCaseRef a = Endless();
    // Nothing has to move when the freed slot was the last one; the new case simply takes index 3
    // again.
    EXPECT_EQ(a->ActiveID(), 3);
    // The first and a middle slot, then a registration outside any pass compacts first.
    cases[0]->Kill();
    cases[2]->Kill();
    Frames(1);
    // Slots 0 and 2 are free at this point. Compaction moves case 1 to index 0 and a to index 1,
    // so the new case has to land behind them at 2.
    TweenCaseRef b = Endless();
    EXPECT_EQ(cases[1]->ActiveID(), 0);
    EXPECT_EQ(a->ActiveID(), 1);
    EXPECT_EQ(b->ActiveID(), 2);
    // Everything freed.
    Tween::Remove(UpdateMethod::Frame);
    // Remove only marks the cases; the pass that follows takes them out of the count.
    Frames(1);
    EXPECT_EQ(Tween::Count(UpdateMethod::Frame), 0);
    EXPECT_EQ(Endless()->ActiveID(), 0);
}

TEST_F(TweenEngine, KilledCasesAreReleasedLastQueuedFirst) {
    std::vector<std::string> log;
    {
        // The inner scope drops the test's own references, so the engine holds the last ones and
        // the log shows when it lets go.
        TweenCaseRef a = MakeTween<ProbeCase>(&log, "a");
        TweenCaseRef b = MakeTween<ProbeCase>(&log, "b");
        a->StartTween();
        b->StartTween();
        a->Kill();
        b->Kill();
    }
    EXPECT_TRUE(log.empty()) << "the engine still holds them";
    // The kill queue is emptied from its end. Case b was queued after a and is therefore released
    // first.
    Frames(1);
    EXPECT_EQ(log, (std::vector<std::string>{"~b", "~a"}));
}

TEST_F(TweenEngine, KillIsIdempotentAndAppliesToRegisteredCasesOnly) {
    std::vector<std::string> log;
    TweenRef<ProbeCase> loose = MakeTween<ProbeCase>(&log, "loose");
    // A kill also marks a case that was not registered, so the StartTween below has to refuse it
    // and leave the count at 0.
    loose->Kill();  // never registered: nothing to queue
    loose->StartTween();
    EXPECT_EQ(loose->ActiveID(), -1) << "a killed case does not start";
    EXPECT_EQ(Tween::Count(UpdateMethod::Frame), 0);

    TweenRef<ProbeCase> c = MakeTween<ProbeCase>(&log, "c");
    c->StartTween();
    c->StartTween();  // a second start must not register it twice
    EXPECT_EQ(Tween::Count(UpdateMethod::Frame), 1);
    c->Kill();
    c->Kill();
    Frames(1);
    EXPECT_EQ(Tween::Count(UpdateMethod::Frame), 0);
    // The case was killed before any pass ran, so it must not receive a single step.
    EXPECT_EQ(c->invokes, 0);
    EXPECT_FALSE(TweenExtensions::KillActive(TweenCaseRef(c)));
}

TEST_F(TweenEngine, CompleteFinishesOnTheNextPass) {
    float last = -1;
    int completions = 0;
    TweenCaseRef c = Tween::DoFloat(2, 8, 10, [&](float v) { last = v; });
    c->OnComplete([&] { ++completions; });
    Frames(1);
    // Pausing first checks that Complete lifts the pause. A case that stayed paused would be
    // skipped by the pass that has to finish it.
    c->Pause();
    c->Complete();
    EXPECT_FALSE(c->IsPaused());
    // Complete does not call listeners itself. They run in the next pass, after the final value of
    // exactly 8 has been delivered.
    EXPECT_EQ(completions, 0);
    Frames(1);
    EXPECT_EQ(last, 8.0f);
    EXPECT_EQ(completions, 1);
    EXPECT_FALSE(c->IsActive());
    Frames(3);
    EXPECT_EQ(completions, 1);
}

TEST_F(TweenEngine, TimeCallbacksFireOnceAndNeverOnTheCompletingStep) {
    // 0.1 s at 60 fps: states 1/6, 2/6, ... ; the completing step jumps from 5/6 past 0.95 to 1.
    int half = 0, end = 0, jumped = 0, nested = 0;
    float stateAtHalf = -1;
    TweenCaseRef c = Tween::DelayedCall(0.1f, nullptr);
    // Rounding can leave the third state just under 0.5, which moves this callback to the fourth
    // step at 4/6. The bounds below allow that one step of lateness and no more.
    c->OnTimeReached(0.5f, [&] {
        ++half;
        stateAtHalf = c->State();
        // The listener is added while listeners are being processed. It must neither be lost nor
        // disturb that processing, and the states 4/6 and 5/6 leave a later step for it in either
        // case.
        c->OnTimeReached(0.6f, [&] { ++nested; });
    });
    // State 1 is reached only on the completing step, so a time callback set to 1.0 does not fire.
    // Use OnComplete for work at the end.
    c->OnTimeReached(1.0f, [&] { ++end; });
    c->OnTimeReached(0.95f, [&] { ++jumped; });
    Frames(10);
    EXPECT_TRUE(c->IsCompleted());
    EXPECT_EQ(half, 1);
    EXPECT_GE(stateAtHalf, 0.5f);
    EXPECT_LT(stateAtHalf, 0.5f + 1.0f / 6 + 1e-4f) << "fired late";
    EXPECT_EQ(nested, 1) << "a callback added from a callback fires on a later step";
    EXPECT_EQ(end, 0);
    EXPECT_EQ(jumped, 0);
}

TEST_F(TweenEngine, NextFrameOffsetsOutsideAndInsideAPass) {
    std::vector<std::string> order;
    // Between passes, offsets 0 and 1 both mean the coming pass, and 2 means the one after it.
    // Inside a pass 0 and 1 differ, because the current pass is still there to join.
    Tween::NextFrame([&] { order.push_back("outside+0"); }, 0);
    Tween::NextFrame([&] { order.push_back("outside+1"); }, 1);
    Tween::NextFrame([&] { order.push_back("outside+2"); }, 2);
    Tween::NextFrame(
        [&] {
            order.push_back("first");
            // Registered during the pass: 0 joins this pass, 1 waits for the next.
            Tween::NextFrame([&] { order.push_back("inside+0"); }, 0);
            Tween::NextFrame([&] { order.push_back("inside+1"); }, 1);
        },
        0);
    Frames(1);
    EXPECT_EQ(order, (std::vector<std::string>{"outside+0", "outside+1", "first", "inside+0"}));
    order.clear();
    Frames(1);
    // Both calls are due in this pass and run in registration order, so the one scheduled before
    // the first pass comes first.
    EXPECT_EQ(order, (std::vector<std::string>{"outside+2", "inside+1"}));
}

TEST_F(TweenEngine, NextFrameWithAnUnknownPhaseSchedulesNothing) {
    bool called = false;
    // The two values lie on either side of the valid phases. The null result tells the caller that
    // there is no case to hold or kill.
    EXPECT_EQ(Tween::NextFrame([&] { called = true; }, 0, false, static_cast<UpdateMethod>(3)), nullptr);
    EXPECT_EQ(Tween::NextFrame([&] { called = true; }, 0, false, static_cast<UpdateMethod>(-1)), nullptr);
    Frames(2);
    EXPECT_FALSE(called);
    EXPECT_EQ(Tween::Count(UpdateMethod::Frame), 0);
}

TEST_F(TweenEngine, AnUnknownUpdateMethodIsRefusedWithAnError) {
    LogCapture log;
    // Unlike NextFrame, this still returns a case, but an inactive one, so a caller that chains
    // onto the result does not meet a null reference.
    TweenCaseRef c = Tween::DelayedCall(0.1f, nullptr, false, static_cast<UpdateMethod>(9));
    EXPECT_FALSE(c->IsActive());
    EXPECT_EQ(log.Count(LogLevel::Error), 1);
    c->Kill();  // must not reach any array
}

TEST_F(TweenEngine, DelayedCallWithoutDelayCallsAtOnce) {
    for (float delay : {0.0f, -1.0f}) {
        int calls = 0;
        // With no positive delay the callback runs before DelayedCall returns and no case is
        // registered. Callers that keep the result must therefore expect null.
        EXPECT_EQ(Tween::DelayedCall(delay, [&] { ++calls; }), nullptr);
        EXPECT_EQ(calls, 1);
    }
    EXPECT_EQ(Tween::DelayedCall(0, nullptr), nullptr);
    EXPECT_EQ(Tween::Count(UpdateMethod::Frame), 0);
}

TEST_F(TweenEngine, ZeroDurationFinishesOnTheFirstStepEvenWithoutTime) {
    float last = -1;
    Tween::DoFloat(
        0, 5, 0, [&](float v) { last = v; }, 0, true);
    // No time passes in this step, so the state cannot come from elapsed time over duration. The
    // case must still deliver its end value and leave the engine.
    app.Step(0);
    EXPECT_EQ(last, 5.0f);
    EXPECT_EQ(Tween::Count(UpdateMethod::Frame), 0);
}

TEST_F(TweenEngine, ValuesFollowTheEasingAndEndOnTheResult) {
    std::vector<float> values;
    Tween::DoFloat(10, 20, 0.5f, [&](float v) { values.push_back(v); })->SetEasing(Ease::Type::QuadIn);
    std::vector<Platform::Color> colors;
    Tween::DoColor({0, 0, 0, 0}, {1, 0.5f, 0.25f, 1}, 0.5f, [&](Platform::Color c) { colors.push_back(c); });
    Frames(15);
    ASSERT_FALSE(values.empty());
    // Fifteen frames are 0.25 s, so p is 0.5. The eased float is 10 + 10 * 0.25 = 12.5, while the
    // linear colour has g = 0.25 and b = 0.125.
    const float p = 15 * DT / 0.5f;
    EXPECT_NEAR(values.back(), 10 + 10 * p * p, 1e-3f);
    EXPECT_NEAR(colors.back().g, 0.5f * p, 1e-4f);
    EXPECT_NEAR(colors.back().b, 0.25f * p, 1e-4f);
    // Thirty-five frames in total exceed the 0.5 s duration, and the last values must equal the
    // requested results exactly.
    Frames(20);
    EXPECT_EQ(values.back(), 20.0f);
    EXPECT_EQ(colors.back(), (Platform::Color{1, 0.5f, 0.25f, 1}));
}

TEST_F(TweenEngine, ConditionWaitRunsUntilItsCallbackEndsIt) {
    int steps = 0, completed = 0;
    TweenCaseRef c = Tween::DoWaitForCondition([&](TweenCase& self) {
        // The case completes itself from inside its own step. The count then has to stay at 5,
        // which shows that finishing does not run the condition again.
        if (++steps == 5) self.Complete();
    });
    c->OnComplete([&] { ++completed; });
    Frames(10);
    EXPECT_EQ(steps, 5);
    EXPECT_EQ(completed, 1);
    bool done = false;
    int checks = 0;
    // The comma expression counts each poll and then returns the flag, so checks shows how often
    // the condition was evaluated.
    SystemTweenCases::WaitFor([&] { return ++checks, done; });
    float progress = 0;
    int loaded = 0;
    SystemTweenCases::OnCompleted([&] { return progress; }, [&] { ++loaded; });
    Time::SetTimeScale(0);  // the operation wait runs on unscaled time
    Frames(3);
    progress = 1;
    Frames(1);
    EXPECT_EQ(loaded, 1);
    Time::SetTimeScale(1);
    // The scaled wait sees its first poll only now. The flag is already set, so that single poll
    // ends it and checks stays at 1.
    done = true;
    Frames(1);
    EXPECT_EQ(checks, 1) << "a scaled wait stood still while time was stopped";
    EXPECT_EQ(Tween::Count(UpdateMethod::Frame), 0);
}

TEST_F(TweenEngine, CasesStartedInACallbackJoinTheSamePass) {
    float value = -1;
    Tween::DoWaitForCondition([&](TweenCase& self) {
        // The new case is appended behind the one being stepped, and the running pass still
        // reaches it. With a duration of 1 s its first value is one frame's time.
        Tween::DoFloat(0, 1, 1, [&](float v) { value = v; });
        // Without this kill the wait would start another float tween on each later pass.
        self.Kill();
    });
    Frames(1);
    EXPECT_NEAR(value, DT, 1e-6f);
}

TEST_F(TweenEngine, ACollectionCompletesOnceWhenItsLastCaseDoes) {
    std::vector<std::string> order;
    TweenCaseCollectionRef collection = Tween::BeginTweenCaseCollection();
    // Cases created between Begin and End join the collection without further calls. The index is
    // captured by copy because the callbacks run after the loop has ended.
    for (int i = 0; i < 3; ++i)
        Tween::DelayedCall(0.1f, [&order, i] { order.push_back(std::to_string(i)); });
    Tween::EndTweenCaseCollection();
    Tween::DelayedCall(0.1f, [&] { order.push_back("outside"); });
    ASSERT_EQ(collection->TweenCases().size(), 3u);
    collection->OnComplete([&] { order.push_back("all"); });
    collection.reset();  // the cases keep it alive
    Frames(10);
    // The collection's callback runs as part of its last member's completion, so it comes before
    // the outside call, which finishes later in the same pass.
    EXPECT_EQ(order, (std::vector<std::string>{"0", "1", "2", "all", "outside"}));
}

TEST_F(TweenEngine, AKilledCollectionNeverCompletes) {
    int calls = 0;
    TweenCaseCollectionRef collection = Tween::BeginTweenCaseCollection();
    Tween::DelayedCall(0.05f, nullptr);
    Tween::DelayedCall(0.2f, nullptr);
    Tween::EndTweenCaseCollection();
    collection->OnComplete([&] { ++calls; });
    // Five frames are about 0.083 s: the 0.05 s case has finished and the 0.2 s case has not, so
    // the collection is killed half done.
    Frames(5);
    EXPECT_FALSE(collection->IsComplete());
    EXPECT_TRUE(TweenExtensions::KillActive(collection));
    // The total is now about 0.417 s, well past the 0.2 s at which the collection would otherwise
    // have completed.
    Frames(20);
    EXPECT_EQ(calls, 0);
    EXPECT_FALSE(TweenExtensions::KillActive(TweenCaseCollectionRef{}));
    // A collection without cases has nothing to wait for and counts as complete, so there is
    // nothing for KillActive to do.
    EXPECT_TRUE(TweenCaseCollection::Create()->IsComplete());
    EXPECT_FALSE(TweenExtensions::KillActive(TweenCaseCollection::Create())) << "an empty one is complete";
}

TEST_F(TweenEngine, AFullArrayGrowsByFiftyWithAWarning) {
    Tween::Init(50, 50, 50, false);
    LogCapture log;
    std::vector<TweenCaseRef> cases;
    // Exactly 50 cases fill the array without growing it; the 51st is the one that triggers growth
    // and the single warning.
    for (int i = 0; i < 50; ++i)
        cases.push_back(Endless());
    EXPECT_EQ(Tween::Capacity(UpdateMethod::Frame), 50);
    EXPECT_TRUE(log.lines().empty());
    cases.push_back(Endless());
    EXPECT_EQ(Tween::Capacity(UpdateMethod::Frame), 100);
    ASSERT_EQ(log.lines().size(), 1u);
    EXPECT_TRUE(
        log.Contains("[Tween]: The amount of the tweens (update) was adjusted. Current size - 100. Change "
                     "the default amount to prevent performance leak!",
                     LogLevel::Warning));
    // Each phase has its own array and names itself in the warning. One call over the capacity of
    // 50 is enough to make it grow.
    for (int i = 0; i < 51; ++i)
        Tween::DelayedCall(1, nullptr, false, UpdateMethod::Late);
    EXPECT_TRUE(
        log.Contains("[Tween]: The amount of the tweens (late) was adjusted. Current size - 100. Change "
                     "the default amount to prevent performance leak!",
                     LogLevel::Warning));
    for (int i = 0; i < 51; ++i)
        Tween::DelayedCall(1, nullptr, false, UpdateMethod::Fixed);
    EXPECT_TRUE(
        log.Contains("[Tween]: The amount of the tweens (fixed) was adjusted. Current size - 100. Change "
                     "the default amount to prevent performance leak!",
                     LogLevel::Warning));
}

TEST_F(TweenEngine, GrowingInsideAPassKeepsSteppingEveryCase) {
    Tween::Init(2, 0, 0, false);
    LogCapture log;
    std::vector<float> values(3, -1);
    // This case and the wait fill both slots, so the tween started inside the wait makes the array
    // grow while the pass is walking it. A pass that kept using the old storage would miss the new
    // case.
    Tween::DoFloat(0, 1, 1, [&](float v) { values[0] = v; });
    Tween::DoWaitForCondition([&](TweenCase& self) {
        Tween::DoFloat(0, 1, 1, [&](float v) { values[2] = v; });
        self.Kill();
    });
    Frames(1);
    // Growth adds 50 to the old capacity of 2.
    EXPECT_EQ(Tween::Capacity(UpdateMethod::Frame), 52);
    EXPECT_NEAR(values[0], DT, 1e-6f);
    EXPECT_NEAR(values[2], DT, 1e-6f);
}

TEST_F(TweenEngine, ACaseOnADestroyedObjectIsKilledWithoutCompleting) {
    GameObject* target = GameObject::Create("target");
    int completed = 0;
    TweenCaseRef c = TransformTweenCases::DOScale(target->transform(), 2.0f, 1.0f);
    c->OnComplete([&] { ++completed; });
    Frames(2);
    GameObject::Destroy(target);
    Frames(1);  // destroyed at the end of this frame
    // This pass finds the target invalid and removes the case. OnComplete listeners do not run on
    // that path, so cleanup that must also happen after a destroyed target cannot rely on them.
    Frames(1);
    EXPECT_FALSE(c->IsActive());
    EXPECT_EQ(c->ActiveID(), -1);
    EXPECT_EQ(completed, 0);
    EXPECT_FALSE(c->Validate());
}

TEST_F(TweenEngine, PauseAndResumePerCaseAndPerPhase) {
    TweenCaseRef frame = Tween::DelayedCall(10, nullptr);
    TweenCaseRef late = Tween::DelayedCall(10, nullptr, false, UpdateMethod::Late);
    frame->Pause();
    Frames(3);
    EXPECT_EQ(frame->State(), 0.0f);
    frame->Resume();
    Frames(1);
    EXPECT_GT(frame->State(), 0.0f);
    // The states are recorded while both phases are paused, so any change after the next frames
    // would show a phase that still runs.
    Tween::PauseAll();
    const float frameState = frame->State(), lateState = late->State();
    Frames(3);
    EXPECT_EQ(frame->State(), frameState);
    EXPECT_EQ(late->State(), lateState);
    // Phases resume independently: the late case advances again while the frame case keeps its
    // recorded state.
    Tween::Resume(UpdateMethod::Late);
    Frames(1);
    EXPECT_EQ(frame->State(), frameState);
    EXPECT_GT(late->State(), lateState);
    Tween::ResumeAll();
    Tween::RemoveAll();
    Frames(1);
    EXPECT_EQ(Tween::Count(UpdateMethod::Frame) + Tween::Count(UpdateMethod::Late), 0);
}

TEST_F(TweenEngine, FixedAndLatePhasesUseTheirStepsAndIgnoreDelays) {
    float fixedValue = -1, lateValue = -1;
    // The 5 s delays are far longer than the single frame run below. A value can only arrive in
    // that frame if the fixed and late phases do not wait for delays.
    Tween::DoFloat(
        0, 1, 0.1f, [&](float v) { fixedValue = v; }, 5.0f, false, UpdateMethod::Fixed);
    Tween::DoFloat(
        0, 1, 1.0f, [&](float v) { lateValue = v; }, 5.0f, false, UpdateMethod::Late);
    const int frames = Tween::UpdateFramesCount();
    const int fixedFrames = Tween::FixedUpdateFramesCount();
    // The fixed case gets two steps of 0.02 s over a duration of 0.1 s, which gives 0.4. The late
    // case gets the whole frame once, 0.04 over 1 s.
    Frames(1, 0.04f);  // two fixed steps of 0.02
    EXPECT_EQ(Tween::UpdateFramesCount(), frames + 1);
    EXPECT_EQ(Tween::LateUpdateFramesCount(), frames + 1);
    EXPECT_EQ(Tween::FixedUpdateFramesCount(), fixedFrames + 2);
    EXPECT_NEAR(fixedValue, 0.4f, 1e-5f);
    EXPECT_NEAR(lateValue, 0.04f, 1e-5f);
}

TEST_F(TweenEngine, FinishedCasesStayUsableAndFreeWhatTheyCaptured) {
    std::vector<std::string> log;
    TweenRef<ProbeCase> kept = MakeTween<ProbeCase>(&log, "kept");
    kept->SetDuration(0.05f);
    // A listener that holds the case itself would leak it if the engine kept the listener.
    {
        TweenRef<ProbeCase> selfHolding = MakeTween<ProbeCase>(&log, "self");
        selfHolding->SetDuration(0.05f);
        // The listener owns its own case, forming a reference cycle. It is broken only because the
        // engine drops the listeners of a finished case, which then lets the case be destroyed.
        selfHolding->OnComplete([selfHolding] {});
        selfHolding->StartTween();
    }
    kept->StartTween();
    Frames(5);
    EXPECT_EQ(kept->defaultCompletes, 1);
    // Only the self-holding case has been destroyed, because the test still holds the other one
    // and can go on querying it.
    EXPECT_EQ(log, (std::vector<std::string>{"~self"}));
    TweenCaseRef asCase = kept;
    // A finished case and a null reference get the same answer from these helpers, so callers need
    // no check of their own before using them.
    EXPECT_FALSE(TweenExtensions::ExistsAndActive(asCase));
    EXPECT_FALSE(TweenExtensions::KillActive(asCase));
    EXPECT_FALSE(TweenExtensions::CompleteActive(asCase));
    EXPECT_FALSE(TweenExtensions::ExistsAndActive(nullptr));
    EXPECT_FALSE(TweenExtensions::CompleteActive(nullptr));
}

TEST_F(TweenEngine, ExtensionsOnArrays) {
    std::vector<TweenCaseRef> cases = {Tween::DelayedCall(1, nullptr), nullptr,
                                       Tween::DelayedCall(1, nullptr)};
    // The null entry in the middle must be skipped without stopping the loop. Both real cases
    // report completion at once, before any pass has run.
    TweenExtensions::CompleteActive(cases);
    EXPECT_TRUE(cases[0]->IsCompleted());
    EXPECT_TRUE(cases[2]->IsCompleted());
    std::vector<TweenCaseRef> more = {Endless(), nullptr, Endless()};
    EXPECT_TRUE(TweenExtensions::CompleteActive(more[0]));
    TweenExtensions::KillActive(more);
    EXPECT_FALSE(more[0]->IsActive());
    EXPECT_FALSE(more[2]->IsActive());
}

TEST_F(TweenEngine, ResetDropsEverythingAndTheEngineStartsAgain) {
    TweenCaseRef held = Endless();
    // The collection is left open on purpose, so that the reset happens while new cases are still
    // being gathered.
    Tween::BeginTweenCaseCollection();
    Tween::DelayedCall(1, nullptr);
    Frames(2);
    Tween::Reset();
    EXPECT_EQ(Tween::Count(UpdateMethod::Frame), 0);
    EXPECT_EQ(Tween::Capacity(UpdateMethod::Frame), 0);
    EXPECT_EQ(Tween::UpdateFramesCount(), 0);
    EXPECT_EQ(Tween::Host(), nullptr);
    EXPECT_FALSE(held->IsActive());
    EXPECT_EQ(held->ActiveID(), -1);
    // The engine has no arrays at this point, so killing a case that outlived the reset must not
    // touch a slot.
    held->Kill();
    Tween::Init(10, 10, 10, true);
    EXPECT_TRUE(Tween::SystemLogs());
    EXPECT_NE(Tween::DelayedCall(1, nullptr), nullptr);
    EXPECT_EQ(Tween::Count(UpdateMethod::Frame), 1);
}

TEST_F(TweenEngine, TheFirstHostStaysTheHostAndOutlivesSceneChanges) {
    EXPECT_EQ(Tween::Host(), host);
    // The host lives in the persistent scene, which is why unloading the active scene further down
    // does not take it along.
    EXPECT_EQ(hostObject->scene(), &app.scenes().persistentScene());
    auto* second = GameObject::Create("Tween 2")->AddComponent<TweenHost>();
    EXPECT_EQ(Tween::Host(), host);
    // The refused Init must leave the engine alone: the capacity stays at 300 and does not become
    // 1.
    EXPECT_FALSE(second->Init(1, 1, 1, false));
    EXPECT_EQ(Tween::Capacity(UpdateMethod::Frame), 300);
    // The idle host must not step the cases a second time.
    TweenCaseRef c = Tween::DelayedCall(10, nullptr);
    Frames(1);
    // One frame over a 10 s duration gives DT / 10. If both hosts drove the engine, the state
    // would be twice that.
    EXPECT_NEAR(c->State(), DT / 10, 1e-7f);

    Platform::Scene& next = app.scenes().CreateScene("Next", 1);
    Platform::Scene* old = app.scenes().activeScene();
    // The new scene becomes active before the old one is unloaded, so there is an active scene
    // throughout.
    app.scenes().SetActiveScene(next);
    app.scenes().UnloadScene(*old);
    EXPECT_EQ(Tween::Host(), host);

    Tween::DestroyObject();
    // The host is gone only after this frame has ended. From then on the next TweenHost to be
    // added can take its place.
    Frames(1);
    EXPECT_EQ(Tween::Host(), nullptr);
    auto* replacement = GameObject::Create("Tween 3")->AddComponent<TweenHost>();
    EXPECT_EQ(Tween::Host(), replacement);
}

namespace {

// The routine has no end of its own and writes through the pointer on each resume, so the counter
// must outlive it or the routine must be stopped first.
Platform::Routine CountFrames(int* counter) {
    for (;;) {
        ++*counter;
        co_await Platform::Wait::NextFrame();
    }
}

}  // namespace

TEST_F(TweenEngine, RoutinesRunOnTheHost) {
    int frames = 0;
    Platform::RoutineHandle handle = Tween::InvokeRoutine(CountFrames(&frames));
    EXPECT_TRUE(handle);
    Frames(3);
    // The body runs up to its first wait as soon as it is started, which counts 1, and three
    // frames add 3 more.
    EXPECT_EQ(frames, 4);
    Tween::StopRoutine(handle);
    Frames(3);
    EXPECT_EQ(frames, 4);

    Tween::DestroyObject();
    Frames(1);
    LogCapture log;
    // Without a host there is nothing to run the routine on. The caller gets an empty handle and
    // one logged error instead of a crash.
    EXPECT_FALSE(Tween::InvokeRoutine(CountFrames(&frames)));
    EXPECT_EQ(log.Count(LogLevel::Error), 1);
}
