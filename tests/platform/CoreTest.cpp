/*
 * Drives the object, component, scene and routine runtime through an App stepped by hand, and
 * checks the order in which callbacks arrive. Probe components append tagged lines to the
 * fixture's event list through a global pointer, and the tests compare that list after chosen
 * steps. Creation, activation and focus changes call back at once, while updates, queued
 * destruction and routine resumption wait for App to step. Frame lengths are picked against the
 * 0.02 s fixed step, so changing one can add or drop a FixedUpdate line.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/core/GameObject.h"
#include "platform/core/Scene.h"
#include "platform/core/Template.h"
#include "platform/loop/App.h"
#include "platform/util/Log.h"

using namespace Platform;

namespace {

// Points at the running fixture's list and is null between tests; Probe checks it before writing.
std::vector<std::string>* gEvents = nullptr;

struct Probe : Component {
    std::string tag;
    explicit Probe(std::string t) : tag(std::move(t)) {}
    void Say(const char* what) {
        if (gEvents) gEvents->push_back(tag + ":" + what);
    }
    void Awake() override { Say("Awake"); }
    void OnEnable() override { Say("OnEnable"); }
    void Start() override { Say("Start"); }
    void Update(float) override { Say("Update"); }
    void FixedUpdate(float) override { Say("FixedUpdate"); }
    void LateUpdate(float) override { Say("LateUpdate"); }
    void OnDisable() override { Say("OnDisable"); }
    void OnDestroy() override { Say("OnDestroy"); }
    void OnApplicationFocus(bool f) override { Say(f ? "Focus" : "Blur"); }
};

// TearDown runs before the members are destroyed. Since events is declared after app, it dies
// first, so a Probe callback arriving while app is destroyed must find the pointer null rather
// than a dead vector.
class CoreTest : public ::testing::Test {
protected:
    void SetUp() override { gEvents = &events; }
    void TearDown() override { gEvents = nullptr; }
    App app;
    std::vector<std::string> events;
};

using Events = std::vector<std::string>;

}  // namespace

TEST_F(CoreTest, LifecycleOrderAcrossOneFrame) {
    auto* go = GameObject::Create("a");
    go->AddComponent<Probe>("p");
    // Adding a component to an active object wakes and enables it inside the call, but Start waits
    // for the next frame.
    EXPECT_EQ(events, (Events{"p:Awake", "p:OnEnable"}));
    events.clear();
    app.Step(0.02f);  // exactly one fixed step
    EXPECT_EQ(events, (Events{"p:Start", "p:FixedUpdate", "p:Update", "p:LateUpdate"}));
}

TEST_F(CoreTest, InactiveObjectDefersAwakeUntilActivated) {
    auto* parent = GameObject::Create("parent");
    parent->SetActive(false);
    auto* child = GameObject::Create("child", &parent->transform());
    child->AddComponent<Probe>("c");
    EXPECT_TRUE(events.empty());
    // The child's own flag stays true; only the combination with its parent's flag is false, and
    // that is what holds back Awake.
    EXPECT_TRUE(child->activeSelf());
    EXPECT_FALSE(child->activeInHierarchy());
    parent->SetActive(true);
    EXPECT_EQ(events, (Events{"c:Awake", "c:OnEnable"}));
    events.clear();
    parent->SetActive(false);
    EXPECT_EQ(events, (Events{"c:OnDisable"}));
    events.clear();
    app.Step(1.0f / 60);
    EXPECT_TRUE(events.empty()) << "an inactive object is not updated";
}

TEST_F(CoreTest, DisabledComponentSkipsUpdatesButObjectStays) {
    auto* go = GameObject::Create("a");
    auto* p = go->AddComponent<Probe>("p");
    // Disabled before any frame has run, so Start is still owed and arrives after the later
    // OnEnable.
    p->SetEnabled(false);
    events.clear();
    app.Step(1.0f / 60);
    EXPECT_TRUE(events.empty());
    p->SetEnabled(true);
    app.Step(1.0f / 60);
    // The second frame of 1/60 s crosses the first 0.02 s fixed step.
    EXPECT_EQ(events, (Events{"p:OnEnable", "p:Start", "p:FixedUpdate", "p:Update", "p:LateUpdate"}));
}

TEST_F(CoreTest, DestructionIsDeferredToTheEndOfTheFrame) {
    struct Killer : Component {
        GameObject* victim = nullptr;
        void Update(float) override {
            GameObject::Destroy(victim);
            // Reading the name after Destroy is valid only because the victim lives until the end
            // of the frame.
            gEvents->push_back(victim->name() + " still here");
        }
    };
    auto* victim = GameObject::Create("victim");
    victim->AddComponent<Probe>("v");
    auto* killer = GameObject::Create("killer")->AddComponent<Killer>();
    killer->victim = victim;
    Handle<GameObject> h(victim);
    events.clear();
    // One frame of 1/60 s is shorter than the 0.02 s fixed step, which is why no FixedUpdate
    // appears in the expected list.
    app.Step(1.0f / 60);
    // The victim was created first, so it updates before the killer acts; the destruction waits.
    EXPECT_EQ(events, (Events{"v:Start", "v:Update", "victim still here", "v:LateUpdate", "v:OnDisable",
                              "v:OnDestroy"}));
    // The raw victim pointer dangles from here on; the handle can still be asked.
    EXPECT_FALSE(h);
    EXPECT_TRUE(h.IsDestroyed());
    EXPECT_EQ(app.scenes().activeScene()->Find("victim"), nullptr);
}

TEST_F(CoreTest, DestroyingAParentTakesChildrenAndHandlesReportIt) {
    auto* parent = GameObject::Create("parent");
    auto* child = GameObject::Create("child", &parent->transform());
    auto* probe = child->AddComponent<Probe>("c");
    Handle<GameObject> hc(child);
    Handle<Probe> hp(probe);
    GameObject::Destroy(parent);
    GameObject::Destroy(child);  // queued twice through its parent: must not double free
    // Destroy only queues, so the handle stays valid until the step below.
    EXPECT_TRUE(hc);
    app.Step(1.0f / 60);
    EXPECT_FALSE(hc);
    EXPECT_FALSE(hp);
    // Both requests reach the same child, yet its OnDestroy must run once.
    EXPECT_EQ(std::count(events.begin(), events.end(), "c:OnDestroy"), 1);
}

TEST_F(CoreTest, ComponentDestroyAndLookup) {
    auto* go = GameObject::Create("a");
    auto* p = go->AddComponent<Probe>("p");
    EXPECT_EQ(go->GetComponent<Probe>(), p);
    GameObject::Destroy(p);
    app.Step(1.0f / 60);
    EXPECT_EQ(go->GetComponent<Probe>(), nullptr);
    // Destroying a component leaves its owner alive and active.
    EXPECT_TRUE(go->activeInHierarchy());
}

TEST_F(CoreTest, ComponentsEnabledDuringAPassStartNextFrame) {
    struct Spawner : Component {
        bool done = false;
        void Update(float) override {
            // Without this flag a new object would be spawned on every frame.
            if (done) return;
            done = true;
            GameObject::Create("late")->AddComponent<Probe>("l");
        }
    };
    GameObject::Create("s")->AddComponent<Spawner>();
    app.Step(1.0f / 60);
    // The object appears in the middle of the Update pass and misses it, but the LateUpdate pass
    // comes later and includes it. A component created this way therefore sees LateUpdate before
    // Start.
    EXPECT_EQ(events, (Events{"l:Awake", "l:OnEnable", "l:LateUpdate"}));
    events.clear();
    app.Step(1.0f / 60);
    EXPECT_EQ(events, (Events{"l:Start", "l:FixedUpdate", "l:Update", "l:LateUpdate"}));
}

TEST_F(CoreTest, TransformsComposeThroughParents) {
    auto* parent = GameObject::Create("p");
    parent->transform().SetLocalPosition({10, 0, 0});
    parent->transform().SetLocalEulerAngles({0, 0, 90});
    parent->transform().SetLocalScale({2, 2, 1});
    auto* child = GameObject::Create("c", &parent->transform());
    child->transform().SetLocalPosition({1, 0, 0});
    // Scale applies first, then rotation, then translation: (1,0,0) becomes (2,0,0), turns by 90
    // degrees to (0,2,0), and moves to (10,2,0).
    Vector3 w = child->transform().position();
    EXPECT_NEAR(w.x, 10, 1e-5);
    EXPECT_NEAR(w.y, 2, 1e-5);
    EXPECT_NEAR(child->transform().eulerAngles().z, 90, 1e-3);

    // Sets the world position, so the local one must be solved back through the parent's scale and
    // rotation.
    child->transform().SetPosition({0, 0, 0});
    EXPECT_NEAR(child->transform().position().x, 0, 1e-5);
    EXPECT_NEAR(child->transform().position().y, 0, 1e-5);

    // Reparenting keeps the world pose.
    child->transform().SetParent(nullptr);
    EXPECT_EQ(child->parent(), nullptr);
    // With no parent, local values equal world values, so the child takes over the scale of 2 and
    // the 90 degree turn it used to inherit.
    EXPECT_NEAR(child->transform().localPosition().x, 0, 1e-5);
    EXPECT_NEAR(child->transform().localScale().x, 2, 1e-5);
    EXPECT_NEAR(child->transform().localEulerAngles().z, 90, 1e-3);
}

TEST_F(CoreTest, EulerAnglesRoundTrip) {
    for (Vector3 e : {Vector3{0, 0, 45}, Vector3{30, 0, 0}, Vector3{10, 20, 30}, Vector3{0, 0, 350}}) {
        Vector3 back = Quaternion::Euler(e).EulerAngles();
        Quaternion a = Quaternion::Euler(e), b = Quaternion::Euler(back);
        // Different angle triples can describe one rotation, so quaternions are compared instead.
        // A quaternion and its negative are also the same rotation, as with 350 and -10 degrees
        // about z, hence the absolute value: 1 means equal.
        float dot = std::fabs(a.x * b.x + a.y * b.y + a.z * b.z + a.w * b.w);
        EXPECT_NEAR(dot, 1, 1e-5) << e.x << "," << e.y << "," << e.z;
    }
}

TEST_F(CoreTest, ReparentingRejectsCycles) {
    auto* a = GameObject::Create("a");
    auto* b = GameObject::Create("b", &a->transform());
    // b is already below a, so this request would close a loop; it is ignored and the hierarchy
    // stays as it was.
    a->transform().SetParent(&b->transform());
    EXPECT_EQ(b->parent(), a);
    EXPECT_EQ(a->parent(), nullptr);
}

TEST_F(CoreTest, TemplatesMakeFreshTreesUnderAParent) {
    // The builder hands over ownership of a new root. Its component does not wake while being
    // built this way, only when the tree is instantiated.
    Template tpl("Crate", [] {
        auto root = std::make_unique<GameObject>("Crate");
        root->AddComponent<Probe>("crate");
        auto lid = std::make_unique<GameObject>("Lid");
        (void)lid;
        return root;
    });
    auto* holder = GameObject::Create("holder");
    GameObject* a = tpl.Instantiate(&holder->transform());
    GameObject* b = tpl.Instantiate();
    EXPECT_NE(a, b);
    EXPECT_EQ(a->parent(), holder);
    EXPECT_EQ(b->parent(), nullptr);
    // One Awake and OnEnable pair for each of the two instances.
    EXPECT_EQ(events, (Events{"crate:Awake", "crate:OnEnable", "crate:Awake", "crate:OnEnable"}));
}

TEST_F(CoreTest, FixedStepsFollowScaledTime) {
    auto* go = GameObject::Create("a");
    go->AddComponent<Probe>("p");
    events.clear();
    app.StepFrames(60, 1.0f / 60);
    // 60 frames of 1/60 s make one second, which holds 50 steps of 0.02 s.
    EXPECT_EQ(Time::fixedStepCount(), 50);
    EXPECT_EQ(Time::frameCount(), 60);
    EXPECT_EQ(Time::lateFrameCount(), 60);
    Time::SetTimeScale(0);
    app.StepFrames(30, 1.0f / 60);
    EXPECT_EQ(Time::fixedStepCount(), 50) << "no fixed steps while time is frozen";
    // The 30 frozen frames add half a second to unscaled time and nothing to scaled time.
    EXPECT_NEAR(Time::unscaledTime(), 1.5f, 1e-4);
    EXPECT_NEAR(Time::time(), 1.0f, 1e-4);
    Time::SetTimeScale(1);
    Time::SetFixedDeltaTime(0.01f);
    app.StepFrames(6, 1.0f / 60);
    // Six frames make 0.1 s, or ten steps of 0.01 s on top of the earlier 50.
    EXPECT_EQ(Time::fixedStepCount(), 60);
}

TEST_F(CoreTest, FocusIsDeliveredToRunningComponents) {
    GameObject::Create("a")->AddComponent<Probe>("p");
    events.clear();
    // Focus changes are delivered inside this call, with no step needed.
    app.SetFocus(false);
    EXPECT_EQ(events, (Events{"p:Blur"}));
}

TEST_F(CoreTest, DontDestroyOnLoadSurvivesSceneUnload) {
    Scene& level = app.scenes().CreateScene("level", 1);
    // New objects go to the active scene, so this must come before the two Create calls for them
    // to belong to the level.
    app.scenes().SetActiveScene(level);
    auto* keep = GameObject::Create("keep");
    auto* drop = GameObject::Create("drop");
    drop->AddComponent<Probe>("d");
    // Takes the object out of the level, so unloading the level passes it by.
    GameObject::DontDestroyOnLoad(keep);
    Handle<GameObject> hk(keep), hd(drop);
    app.scenes().UnloadScene(level);
    EXPECT_TRUE(hk);
    // Unloading destroys the scene's objects right away, without waiting for a frame to end.
    EXPECT_FALSE(hd);
    EXPECT_EQ(events.back(), "d:OnDestroy");
}

// ---- routines ----

namespace {
// An empty component, since routines are started on a component and stop with its object.
struct Runner : Component {};

// The coroutine keeps only a reference to the log, so the caller's vector must outlive the
// routine.
Routine Counter(std::vector<std::string>& log) {
    log.push_back("start");
    co_await Wait::NextFrame();
    log.push_back("frame");
    co_await Wait::Seconds(0.5f);
    log.push_back("half second");
    co_await Wait::Frames(2);
    log.push_back("two frames");
}
}  // namespace

TEST_F(CoreTest, RoutinesRunToFirstWaitAndResumeOnSchedule) {
    auto* r = GameObject::Create("r")->AddComponent<Runner>();
    std::vector<std::string> log;
    // The body runs up to its first wait inside this call.
    RoutineHandle h = r->StartRoutine(Counter(log));
    EXPECT_EQ(log, (Events{"start"}));
    app.Step(1.0f / 60);
    EXPECT_EQ(log, (Events{"start", "frame"}));
    // The half second counts from the frame that logged the previous line. 29 frames make about
    // 0.483 s, just short of it.
    app.StepFrames(29, 1.0f / 60);
    EXPECT_EQ(log.size(), 2u);
    app.Step(1.0f / 60);  // 30 frames of 1/60 = 0.5 s
    EXPECT_EQ(log.back(), "half second");
    app.StepFrames(2, 1.0f / 60);
    EXPECT_EQ(log.back(), "two frames");
    // The handle stops reporting a running routine once the body has ended.
    EXPECT_FALSE(app.routines().IsRunning(h));
}

TEST_F(CoreTest, RoutinesStopOnRequestAndWithTheirObject) {
    auto* go = GameObject::Create("r");
    auto* r = go->AddComponent<Runner>();
    int ticks = 0;
    auto loop = [](int& n) -> Routine {
        for (;;) {
            ++n;
            co_await Wait::NextFrame();
        }
    };
    RoutineHandle a = r->StartRoutine(loop(ticks));
    app.StepFrames(3);
    // One pass inside StartRoutine plus one for each of the three frames.
    EXPECT_EQ(ticks, 4);
    r->StopRoutine(a);
    app.StepFrames(3);
    EXPECT_EQ(ticks, 4);

    r->StartRoutine(loop(ticks));
    go->SetActive(false);
    app.StepFrames(3);
    // The restart adds its first pass at once, giving 5; deactivating the object then ends the
    // routine before it can resume.
    EXPECT_EQ(ticks, 5);
    EXPECT_EQ(app.routines().count(), 0u);
}

TEST_F(CoreTest, NestedRoutinesAndConditions) {
    auto* r = GameObject::Create("r")->AddComponent<Runner>();
    bool gate = false;
    std::vector<std::string> log;
    auto child = [](std::vector<std::string>& l) -> Routine {
        l.push_back("child");
        co_await Wait::NextFrame();
        l.push_back("child done");
    };
    auto instant = [](std::vector<std::string>& l) -> Routine {
        l.push_back("instant");
        co_return;
    };
    // The captures live in the lambda object, not in the coroutine, so this named lambda must stay
    // in scope while the routine runs.
    auto parent = [&](std::vector<std::string>& l) -> Routine {
        // This child finishes without suspending, so the parent moves on to the next one within
        // the same call.
        co_await instant(l);
        co_await child(l);
        l.push_back("after child");
        co_await Wait::Until([&] { return gate; });
        l.push_back("gate");
    };
    r->StartRoutine(parent(log));
    EXPECT_EQ(log, (Events{"instant", "child"}));
    app.Step(1.0f / 60);
    // The parent resumes in the same frame its child ends, with no extra frame of delay.
    EXPECT_EQ(log, (Events{"instant", "child", "child done", "after child"}));
    app.StepFrames(5);
    EXPECT_EQ(log.size(), 4u);
    gate = true;
    app.Step(1.0f / 60);
    EXPECT_EQ(log.back(), "gate");
}

TEST_F(CoreTest, ScaledWaitsFreezeWithTimeButRealtimeWaitsDoNot) {
    auto* r = GameObject::Create("r")->AddComponent<Runner>();
    bool scaled = false, real = false;
    // The flag is passed as a parameter because this temporary lambda is gone once the statement
    // ends. A capture would dangle when the coroutine resumes, whereas parameters are kept in its
    // frame.
    r->StartRoutine([](bool& f) -> Routine {
        co_await Wait::Seconds(0.1f);
        f = true;
    }(scaled));
    r->StartRoutine([](bool& f) -> Routine {
        co_await Wait::SecondsRealtime(0.1f);
        f = true;
    }(real));
    Time::SetTimeScale(0);
    app.StepFrames(12);
    EXPECT_FALSE(scaled);
    EXPECT_TRUE(real);
}

TEST_F(CoreTest, AsyncSceneLoadHoldsActivationUntilAllowed) {
    SceneDefinition game{"Game", {}};
    // A definition is a list of build steps, each appending root objects to the scene being
    // loaded.
    game.steps.push_back([](auto& roots) {
        auto o = std::make_unique<GameObject>("board");
        o->AddComponent<Probe>("board");
        roots.push_back(std::move(o));
    });
    game.steps.push_back([](auto& roots) { roots.push_back(std::make_unique<GameObject>("ui")); });
    app.scenes().AddToBuild({"Boot", {}});
    int gameIndex = app.scenes().AddToBuild(std::move(game));
    auto* keeper = GameObject::Create("keeper");
    GameObject::DontDestroyOnLoad(keeper);
    GameObject::Create("boot-only");

    auto op = app.scenes().LoadSceneAsync(gameIndex);
    ASSERT_TRUE(op);
    // Must be set before stepping, or the load could activate on its own.
    op->allowSceneActivation = false;
    app.StepFrames(5);
    // Progress stops at 0.9 while activation is held back; the rest is the activation itself.
    EXPECT_FLOAT_EQ(op->progress(), 0.9f);
    EXPECT_FALSE(op->isDone());
    EXPECT_TRUE(events.empty()) << "nothing wakes before activation";
    op->allowSceneActivation = true;
    app.Step(1.0f / 60);
    EXPECT_TRUE(op->isDone());
    EXPECT_EQ(app.scenes().activeScene()->name(), "Game");
    EXPECT_NE(app.scenes().activeScene()->Find("board"), nullptr);
    EXPECT_EQ(app.scenes().GetSceneByName("Untitled"), nullptr) << "the previous scene is unloaded";
    EXPECT_EQ(app.scenes().persistentScene().Find("keeper"), keeper);
    EXPECT_EQ(events.front(), "board:Awake");
    LogCapture log;
    // Only two scenes were added to the build, so index 7 gives no operation and logs one error.
    EXPECT_FALSE(app.scenes().LoadSceneAsync(7));
    EXPECT_EQ(log.Count(LogLevel::Error), 1);
}
