// The engine's phase arrays: registration, the per-phase pass, removal and compaction, and the factories.
#include "framework/tween/Tween.h"

#include <cassert>
#include <cfloat>
#include <utility>
#include <vector>

#include "framework/tween/TweenCaseFunction.h"
#include "framework/tween/TweenHost.h"
#include "platform/core/GameObject.h"
#include "platform/loop/Time.h"
#include "platform/util/Log.h"

namespace Tallowick {

// Keeps the running cases in one array per update phase and steps them. A started case enters its
// phase's array through Register, and RunPass steps it there. Kill merely queues it; at the end of
// a pass ProcessKills empties its slot and gives up the engine's reference. Reorganize closes the
// gaps before the next pass or registration, so slots keep their places while a pass walks them.
// The functions share one unlocked state object, and TweenEngineAccess lets the helpers here reach
// the private registration fields of a case.
struct TweenEngineAccess {
    static void SetActiveId(TweenCase& c, int id) { c.activeId_ = id; }
    static void SetActive(TweenCase& c, bool on) { c.isActive_ = on; }
    static void Removed(TweenCase& c) { c.OnRemoved(); }
    static void DropCallbacks(TweenCase& c) {
        c.tweenCompleted.Clear();
        c.callbackData.clear();
    }
};

namespace {

constexpr int PHASE_COUNT = 3;

struct Phase {
    explicit Phase(const char* name) : label(name) {}
    const char* label;
    // Size is the capacity; the engine holds one reference on every case stored here.
    std::vector<TweenCase*> cases;
    // Counts killed cases too, until ProcessKills takes them out. Unless requiresReorganization is
    // set, slots 0 to count - 1 are exactly the filled ones.
    int count = 0;
    bool hasActive = false;
    bool requiresReorganization = false;
    // Lowest slot freed since the last Reorganize, or -1 when there is no gap.
    int reorganizeFrom = -1;
    // Upper bound of the filled slots, -1 for none. Kills do not lower it, only Reorganize does,
    // so with gaps it can lie above count - 1.
    int maxActiveLookup = -1;
    // Reserved to the capacity: a phase never queues more kills than it has cases.
    std::vector<TweenCase*> killing;
    int framesCount = 0;
};

struct EngineState {
    Phase phases[PHASE_COUNT] = {Phase("update"), Phase("fixed"), Phase("late")};
    Platform::Handle<TweenHost> host;
    bool systemLogs = false;
    TweenCaseCollectionRef collection;
    bool collectionEnabled = false;
    // Above zero while RunPass is on the stack; Reset asserts on it, because it would take the
    // arrays away from under the loop.
    int passDepth = 0;
};

EngineState s;

bool ValidMethod(UpdateMethod m) {
    const auto i = static_cast<int32_t>(m);
    return i >= 0 && i < PHASE_COUNT;
}

// Does no range check: callers taking a method from outside must ask ValidMethod first.
Phase& PhaseOf(UpdateMethod m) {
    return s.phases[static_cast<int32_t>(m)];
}

std::size_t At(int i) {
    return static_cast<std::size_t>(i);
}

void SetCapacity(Phase& ph, int capacity) {
    ph.cases.resize(At(capacity), nullptr);
    ph.killing.reserve(At(capacity));
}

// Closes the gaps left by removals without changing the order of the cases.
void Reorganize(Phase& ph) {
    if (ph.count < 1) {
        ph.requiresReorganization = false;
        ph.reorganizeFrom = -1;
        ph.maxActiveLookup = -1;
        return;
    }
    // reorganizeFrom is the lowest gap, so when it equals the highest used slot nothing below it
    // is empty and nothing has to move.
    if (ph.reorganizeFrom == ph.maxActiveLookup) {
        // Only the last slot was freed.
        ph.requiresReorganization = false;
        ph.reorganizeFrom = -1;
        ph.maxActiveLookup -= 1;
        return;
    }
    // The shift is the number of gaps passed so far. With A _ C _ E and a first gap at 1, C moves
    // from 2 to 1, the gap at 3 raises the shift to 2, and E moves from 4 to 2, which leaves
    // maxActiveLookup at 2.
    int shift = 1;
    const int oldMax = ph.maxActiveLookup;
    ph.maxActiveLookup = ph.reorganizeFrom - 1;
    for (int i = ph.reorganizeFrom + 1; i <= oldMax; ++i) {
        TweenCase* c = ph.cases[At(i)];
        if (!c) {
            ++shift;
            continue;
        }
        const int target = i - shift;
        ph.cases[At(target)] = c;
        ph.cases[At(i)] = nullptr;
        // The case must learn its new slot, since ProcessKills finds it by this id.
        TweenEngineAccess::SetActiveId(*c, target);
        ph.maxActiveLookup = target;
    }
    ph.requiresReorganization = false;
    ph.reorganizeFrom = -1;
}

// Takes every queued case out of the array, last queued first. A loop rather than an index walk: dropping
// a case can run destructors of its callbacks, which may kill further cases.
void ProcessKills(Phase& ph) {
    while (!ph.killing.empty()) {
        TweenCase* c = ph.killing.back();
        ph.killing.pop_back();
        // The id is read now and not when the kill was queued: a destructor run by this loop may
        // start a case, and Register then reorganizes and shifts the remaining ones.
        const int index = c->ActiveID();
        // Skips an entry whose slot no longer holds this case, so the count is not lowered twice.
        // The sign is tested first because At would turn -1 into a huge index.
        if (index < 0 || At(index) >= ph.cases.size() || ph.cases[At(index)] != c) continue;
        ph.cases[At(index)] = nullptr;
        ph.count -= 1;
        ph.hasActive = ph.count > 0;
        ph.requiresReorganization = true;
        if (ph.reorganizeFrom == -1 || ph.reorganizeFrom > index) ph.reorganizeFrom = index;
        // By now the slot, the count and the gap marks agree again, so code run by the callbacks'
        // destructors may register or kill cases.
        TweenEngineAccess::Removed(*c);
        TweenCaseRef::Adopt(c).Reset();  // the engine's reference
    }
}

// The built-in cases.

class DelayedCallCase final : public TweenCase {
public:
    // Has no effect of its own; the duration is the wait, and the work is done by the completion
    // callback.
    bool Validate() override { return true; }
    void Invoke(float) override {}
    void DefaultComplete() override {}
};

class FloatCase final : public TweenCaseFunction<Tween::FloatCallback, float> {
public:
    FloatCase(float start, float result, Tween::FloatCallback callback)
        : TweenCaseFunction(std::move(callback), result) {
        startValue = start;
    }
    bool Validate() override { return true; }
    void Invoke(float) override {
        // With a start of 10 and a result of 20, an interpolated 0.25 gives 12.5. Nothing is
        // clamped, so an easing that returns 1.1 passes 21 to the callback.
        if (tweenObject) tweenObject(startValue + (resultValue - startValue) * Interpolate(state));
    }
    void DefaultComplete() override {
        // Hands over the exact result, free of rounding and of whatever the easing returns at the
        // end.
        if (tweenObject) tweenObject(resultValue);
    }
};

class ColorCase final : public TweenCaseFunction<Tween::ColorCallback, Platform::Color> {
public:
    ColorCase(Platform::Color start, Platform::Color result, Tween::ColorCallback callback)
        : TweenCaseFunction(std::move(callback), result) {
        startValue = start;
    }
    bool Validate() override { return true; }
    void Invoke(float) override {
        if (tweenObject)
            tweenObject(Platform::Color::LerpUnclamped(startValue, resultValue, Interpolate(state)));
    }
    void DefaultComplete() override {
        if (tweenObject) tweenObject(resultValue);
    }
};

class ConditionCase final : public TweenCase {
public:
    explicit ConditionCase(Tween::ConditionCallback callback) : callback_(std::move(callback)) {
        // A practically endless duration, so that the callback and not elapsed time ends the case.
        duration = FLT_MAX;
    }
    bool Validate() override { return true; }
    void Invoke(float) override {
        // The callback gets the case itself and ends the wait through it: Complete() is noticed by
        // RunPass right after this call and fires the completion callbacks, Kill() ends it without
        // them.
        if (callback_) callback_(*this);
    }
    void DefaultComplete() override {}

private:
    Tween::ConditionCallback callback_;
};

class NextFrameCase final : public TweenCase {
public:
    NextFrameCase(UpdateMethod phase, int resultFrame, Callback callback)
        : phase_(phase), resultFrame_(resultFrame), callback_(std::move(callback)) {
        duration = FLT_MAX;
    }
    bool Validate() override { return true; }
    void Invoke(float) override {
        // Tests for at least, not equal, because the case may be skipped in its target pass, for
        // example while paused or while scaled time stands still.
        if (Tween::FramesCount(phase_) >= resultFrame_) {
            isPaused = false;
            state = 1;
            isCompleted = true;
        }
    }
    void DefaultComplete() override {
        if (callback_) callback_();
    }

private:
    UpdateMethod phase_;
    int resultFrame_;
    Callback callback_;
};

}  // namespace

void Tween::Init(int frameCapacity, int fixedCapacity, int lateCapacity, bool systemLogs) {
    const int capacities[PHASE_COUNT] = {frameCapacity, fixedCapacity, lateCapacity};
    for (int i = 0; i < PHASE_COUNT; ++i) {
        Phase& ph = s.phases[i];
        // Cases registered before Init keep their places.
        if (ph.requiresReorganization) Reorganize(ph);
        // Capacity does not drop below the registered cases: asking for 10 with 14 registered
        // gives 14. Shrinking loses none of them, since they were packed to the front just before.
        SetCapacity(ph, std::max({capacities[i], ph.count, 0}));
    }
    s.systemLogs = systemLogs;
}

void Tween::Reset() {
    assert(s.passDepth == 0 && "Tween::Reset inside a pass");
    EngineState old = std::move(s);
    // Moving leaves plain members such as the counts and flags unchanged in the source, so the
    // state is rebuilt from scratch.
    s = EngineState{};
    // Unregister everything before any callback or case is destroyed: their destructors may call back in.
    std::vector<TweenCase*> owned;
    for (Phase& ph : old.phases)
        for (TweenCase* c : ph.cases)
            if (c) {
                TweenEngineAccess::SetActiveId(*c, -1);
                TweenEngineAccess::SetActive(*c, false);
                owned.push_back(c);
            }
    for (TweenCase* c : owned)
        TweenEngineAccess::DropCallbacks(*c);
    // Adopt takes over the reference the engine already held, and Reset releases it. A case that
    // is also referenced elsewhere lives on, unregistered.
    for (TweenCase* c : owned)
        TweenCaseRef::Adopt(c).Reset();
    old.collection.reset();
    Ease::Reset();
}

bool Tween::Register(TweenCase* tween) {
    const UpdateMethod method = tween->GetUpdateMethod();
    if (!ValidMethod(method)) {
        Platform::Log::Error("[Tween]: Unknown update method {}; the tween was not started.",
                             static_cast<int32_t>(method));
        return false;
    }
    Phase& ph = PhaseOf(method);
    // Removed cases are not in the count, so gaps do not cause growth. A full array of 100 becomes
    // 150.
    if (ph.count >= static_cast<int>(ph.cases.size())) {
        const int capacity = static_cast<int>(ph.cases.size()) + GROWTH;
        SetCapacity(ph, capacity);
        Platform::Log::Warning(
            "[Tween]: The amount of the tweens ({}) was adjusted. Current size - {}. Change the default "
            "amount to "
            "prevent performance leak!",
            ph.label, capacity);
    }
    // Has to come before the slot is chosen: only in a gapless array is ph.count the first free
    // index.
    if (ph.requiresReorganization) Reorganize(ph);

    TweenEngineAccess::SetActive(*tween, true);
    TweenEngineAccess::SetActiveId(*tween, ph.count);
    ph.maxActiveLookup = ph.count;
    ph.cases[At(ph.count)] = TweenCaseRef(tween).Detach();  // the engine's reference
    ph.count += 1;
    ph.hasActive = true;

    if (s.collectionEnabled && s.collection) s.collection->AddTween(TweenCaseRef(tween));
    return true;
}

void Tween::QueueKill(TweenCase* tween) {
    const UpdateMethod method = tween->GetUpdateMethod();
    if (ValidMethod(method)) PhaseOf(method).killing.push_back(tween);
}

void Tween::RunPass(UpdateMethod method, float deltaTime, float unscaledDeltaTime) {
    Phase& ph = PhaseOf(method);
    // Counted before the early return, so passes without cases count too and NextFrame can rely on
    // the number.
    ph.framesCount += 1;
    if (ph.count <= 0) return;
    // The loop below stops at the count, so gaps must be gone: in A _ C the count is 2 and C in
    // slot 2 would be missed.
    if (ph.requiresReorganization) Reorganize(ph);

    ++s.passDepth;
    // Read once per pass; a callback that changes the time scale affects this test from the next
    // pass on.
    const bool scaledStopped = Platform::Time::timeScale() == 0;
    // Only the frame phase waits out delays; the other phases step their cases from the first pass.
    const bool useDelay = method == UpdateMethod::Frame;
    // The count is reread every iteration: cases started by callbacks join this pass.
    for (int i = 0; i < ph.count; ++i) {
        // Fetched through the vector each time, since a callback that starts a case can make the
        // array grow and reallocate.
        TweenCase* c = ph.cases[At(i)];
        if (!c) continue;
        if (!c->Validate()) {
            c->Kill();
            continue;
        }
        if (!c->isActive_ || c->isPaused) continue;
        float step;
        if (c->isUnscaled) {
            step = unscaledDeltaTime;
        } else {
            if (scaledStopped) continue;
            step = deltaTime;
        }
        // A pass spent on the delay neither advances the state nor calls Invoke.
        if (useDelay && c->delay > 0 && c->currentDelay < c->delay) {
            c->UpdateDelay(step);
        } else {
            c->UpdateState(step);
            c->Invoke(step);
        }
        // Tested after the delay branch as well, so Complete() also ends a case that is still
        // waiting to begin.
        if (c->isCompleted) {
            c->DefaultComplete();
            c->InvokeCompleteEvent();
            // Only queues the removal; the case keeps its slot and the engine's reference until
            // ProcessKills below.
            c->Kill();
        }
    }
    ProcessKills(ph);
    --s.passDepth;
}

TweenCaseRef Tween::DelayedCall(float delay, TweenCase::Callback callback, bool unscaledTime,
                                UpdateMethod tweenType) {
    if (delay <= 0) {
        if (callback) callback();
        return nullptr;
    }
    TweenCaseRef c = MakeTween<DelayedCallCase>();
    // The wait is set as duration, not as delay, because the fixed and late phases ignore delays.
    c->SetDuration(delay);
    c->SetUnscaledMode(unscaledTime);
    c->SetUpdateMethod(tweenType);
    c->OnComplete(std::move(callback));
    return c->StartTween();
}

TweenCaseRef Tween::DoFloat(float startValue, float resultValue, float time, FloatCallback callback,
                            float delay, bool unscaledTime, UpdateMethod tweenType) {
    TweenCaseRef c = MakeTween<FloatCase>(startValue, resultValue, std::move(callback));
    c->SetDelay(delay);
    c->SetDuration(time);
    c->SetUnscaledMode(unscaledTime);
    // Must precede StartTween, which picks the array by this method; later changes are ignored.
    c->SetUpdateMethod(tweenType);
    return c->StartTween();
}

TweenCaseRef Tween::DoColor(Platform::Color startValue, Platform::Color resultValue, float time,
                            ColorCallback callback, bool unscaledTime, UpdateMethod tweenType) {
    TweenCaseRef c = MakeTween<ColorCase>(startValue, resultValue, std::move(callback));
    c->SetDuration(time);
    c->SetUnscaledMode(unscaledTime);
    c->SetUpdateMethod(tweenType);
    return c->StartTween();
}

TweenCaseRef Tween::DoWaitForCondition(ConditionCallback callback, bool unscaledTime,
                                       UpdateMethod tweenType) {
    TweenCaseRef c = MakeTween<ConditionCase>(std::move(callback));
    c->SetUnscaledMode(unscaledTime);
    c->SetUpdateMethod(tweenType);
    return c->StartTween();
}

TweenCaseRef Tween::NextFrame(TweenCase::Callback callback, int framesOffset, bool unscaledTime,
                              UpdateMethod updateMethod) {
    if (!ValidMethod(updateMethod)) return nullptr;
    // The target depends on when the call is made. Called by a case stepping in pass 7, offset 1
    // gives 8: the new case joins pass 7, where 7 >= 8 fails, and fires in pass 8. Called between
    // passes 7 and 8, it fires in pass 8 as well.
    TweenCaseRef c =
        MakeTween<NextFrameCase>(updateMethod, FramesCount(updateMethod) + framesOffset, std::move(callback));
    c->SetUnscaledMode(unscaledTime);
    c->SetUpdateMethod(updateMethod);
    return c->StartTween();
}

TweenCaseCollectionRef Tween::BeginTweenCaseCollection() {
    // There is one current collection, so a second Begin replaces the first, which then gets no
    // further cases.
    s.collection = TweenCaseCollection::Create();
    s.collectionEnabled = true;
    return s.collection;
}

void Tween::EndTweenCaseCollection() {
    s.collectionEnabled = false;
    s.collection.reset();
}

namespace {

template <class F>
void ForEachRegistered(UpdateMethod method, F&& f) {
    if (!ValidMethod(method)) return;
    Phase& ph = PhaseOf(method);
    // Runs to maxActiveLookup and not to the count, because gaps can leave live cases beyond the
    // count.
    for (int i = 0; i <= ph.maxActiveLookup && At(i) < ph.cases.size(); ++i)
        if (TweenCase* c = ph.cases[At(i)]) f(*c);
}

}  // namespace

// Touches the cases registered now; one started afterwards runs normally.
void Tween::Pause(UpdateMethod method) {
    ForEachRegistered(method, [](TweenCase& c) { c.Pause(); });
}

void Tween::Resume(UpdateMethod method) {
    ForEachRegistered(method, [](TweenCase& c) { c.Resume(); });
}

// Kills without completing. The cases still count and keep their slots until the phase's next pass
// has run.
void Tween::Remove(UpdateMethod method) {
    ForEachRegistered(method, [](TweenCase& c) { c.Kill(); });
}

void Tween::PauseAll() {
    for (auto m : {UpdateMethod::Frame, UpdateMethod::Fixed, UpdateMethod::Late})
        Pause(m);
}

void Tween::ResumeAll() {
    for (auto m : {UpdateMethod::Frame, UpdateMethod::Fixed, UpdateMethod::Late})
        Resume(m);
}

void Tween::RemoveAll() {
    for (auto m : {UpdateMethod::Frame, UpdateMethod::Fixed, UpdateMethod::Late})
        Remove(m);
}

Platform::RoutineHandle Tween::InvokeRoutine(Platform::Routine routine) {
    TweenHost* host = s.host.Get();
    if (!host) {
        Platform::Log::Error("[Tween]: There is no tween host to run the routine on.");
        return {};
    }
    return host->StartRoutine(std::move(routine));
}

void Tween::StopRoutine(Platform::RoutineHandle handle) {
    if (TweenHost* host = s.host.Get()) host->StopRoutine(handle);
}

void Tween::DestroyObject() {
    if (TweenHost* host = s.host.Get()) Platform::GameObject::Destroy(&host->gameObject());
}

TweenHost* Tween::Host() {
    return s.host.Get();
}

bool Tween::AttachHost(TweenHost* host) {
    // The first live host stays; a second one is refused, while attaching the same one again
    // succeeds.
    if (s.host.Get()) return s.host.Get() == host;
    s.host = Platform::Handle<TweenHost>(host);
    return true;
}

void Tween::DetachHost(TweenHost* host) {
    // A refused host that detaches must not unseat the attached one.
    if (s.host.Get() == host) s.host.Reset();
}

int Tween::UpdateFramesCount() {
    return s.phases[0].framesCount;
}
int Tween::FixedUpdateFramesCount() {
    return s.phases[1].framesCount;
}
int Tween::LateUpdateFramesCount() {
    return s.phases[2].framesCount;
}
int Tween::FramesCount(UpdateMethod method) {
    return ValidMethod(method) ? PhaseOf(method).framesCount : 0;
}

// The span looks straight into the array, so growth in Register, Init or Reset can leave it
// dangling; do not keep it across calls that start cases.
std::span<TweenCase* const> Tween::Cases(UpdateMethod method) {
    if (!ValidMethod(method)) return {};
    return PhaseOf(method).cases;
}
std::span<TweenCase* const> Tween::Tweens() {
    return Cases(UpdateMethod::Frame);
}
std::span<TweenCase* const> Tween::FixedTweens() {
    return Cases(UpdateMethod::Fixed);
}
std::span<TweenCase* const> Tween::LateTweens() {
    return Cases(UpdateMethod::Late);
}
int Tween::Count(UpdateMethod method) {
    return ValidMethod(method) ? PhaseOf(method).count : 0;
}
int Tween::Capacity(UpdateMethod method) {
    return ValidMethod(method) ? static_cast<int>(PhaseOf(method).cases.size()) : 0;
}
bool Tween::SystemLogs() {
    return s.systemLogs;
}

}  // namespace Tallowick
