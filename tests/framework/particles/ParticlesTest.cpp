// Particle effects: the emitter's simulation, its place in the drawing order, and the named effects'
// registry, plays, handles and sweep.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>

#include "framework/particles/GameEffects.h"
#include "framework/particles/ParticlesController.h"
#include "framework/pool/PoolManager.h"
#include "framework/tween/Tween.h"
#include "framework/tween/TweenHost.h"
#include "platform/core/GameObject.h"
#include "platform/loop/App.h"
#include "platform/render/Camera.h"
#include "platform/render/RenderSystem.h"
#include "platform/render/Renderer.h"
#include "platform/render/SpriteRenderer.h"
#include "platform/render/Texture.h"
#include "platform/util/Log.h"

namespace Tallowick {
namespace {

using namespace Platform;

// One burst at time 0 without starting speed, so any movement comes from what a test adds.
// maxParticles follows count, which means a caller that passes 0 has to set its own limit before
// particles can appear.
ParticleSettings Burst(int count, float lifetime) {
    ParticleSettings s;
    s.bursts = {{0, count}};
    s.lifetime = {lifetime};
    s.maxParticles = count;
    s.duration = 0.1f;
    s.speed = {0};
    return s;
}

TEST(ParticleSystemTest, BurstsLiveTheirLifetimeFallUnderGravityAndStartOnTheOutline) {
    App app;
    ParticleSettings s = Burst(40, 0.5f);
    s.gravity = 10;
    auto* ps = GameObject::Create("fx")->AddComponent<ParticleSystem>(s);
    ps->Play();
    app.StepSeconds(0.3f);
    // 0.3 s is past the duration of 0.1 s but within the lifetime of 0.5 s: emission is over and
    // the 40 particles live on. Gravity 10 gives a speed of about -3 by then; the bound of -2.5
    // leaves room for the frame in which they are born.
    ASSERT_EQ(ps->particleCount(), 40);
    EXPECT_LT(ps->particles()[0].velocity.y, -2.5f);
    app.StepSeconds(0.3f);
    EXPECT_EQ(ps->particleCount(), 0);
    // At 0.6 s both the emission time and the last lifetime are over, and IsAlive needs one of
    // them still running.
    EXPECT_FALSE(ps->IsAlive());

    // Born on the edge of a square of side 2 (turned a quarter, placed at x = 10), moving outwards.
    ParticleSettings edge = Burst(50, 5);
    edge.speed = {1};
    auto* ring = GameObject::Create("outline")->AddComponent<ParticleSystem>(edge);
    ring->transform().SetPosition({10, 0, 0});
    ring->SetShapeOutline({{-1, -1}, {1, -1}, {1, 1}, {-1, 1}}, 90);
    ring->Play();
    // The tiny first step releases the burst while the particles are still practically on the
    // outline; the second then carries them one unit at speed 1.
    ring->Simulate(1e-3f);
    ring->Simulate(1.0f);
    ASSERT_EQ(ring->particleCount(), 50);
    for (const auto& p : ring->particles()) {
        // The larger of the two axis distances is 1 anywhere on this square, and a quarter turn
        // maps the square onto itself. Moving straight out from an edge for one second makes it 2:
        // (1, 0.5) goes to (2, 0.5). Flying away from the centre instead would take that point to
        // about (1.89, 0.95) and fail the check.
        const float d = std::max(std::fabs(p.position.x - 10), std::fabs(p.position.y));
        EXPECT_NEAR(d, 2.0f, 0.01f);
    }
}

TEST(ParticleSystemTest, DrawnBetweenSpritesByItsSortingOrder) {
    App app;
    auto* cam = GameObject::Create("cam");
    cam->transform().SetPosition({0, 0, -10});
    auto* camera = cam->AddComponent<Camera>();
    camera->SetTargetSize(100, 100);
    // 4 x 4 pixels with four bytes each, all 255: opaque white.
    auto tex = Texture::FromPixels("white", std::vector<uint8_t>(4 * 4 * 4, 255), 4, 4);
    for (int order : {0, 10}) {
        auto* sr = GameObject::Create("s")->AddComponent<SpriteRenderer>(Sprite::Create(tex, 4));
        sr->SetSortingOrder(order);
    }
    ParticleSettings s = Burst(5, 1);
    s.sortingOrder = 5;
    auto* ps = GameObject::Create("fx")->AddComponent<ParticleSystem>(s);
    std::vector<RenderSystem::DrawItem> list;
    RenderSystem::CollectDrawList(*camera, list);
    EXPECT_EQ(list.size(), 2u) << "nothing to draw before the first particle";
    ps->Play();
    app.StepFrames(1);
    // The same vector is passed again. A size of 3 rather than 5 shows that the list is refilled,
    // not appended to.
    RenderSystem::CollectDrawList(*camera, list);
    ASSERT_EQ(list.size(), 3u);
    EXPECT_EQ(list[1].drawable, ps);
    EXPECT_EQ(list[2].order, 10);
}

// A celebration over a page: drawn in a pass after the UI canvases, not among the sprites, and the pass goes
// with the system.
TEST(ParticleSystemTest, OverTheUIItDrawsInALatePassInsteadOfAmongTheSprites) {
    App app;
    auto renderer = Renderer::CreateOffscreen(64, 64);
    RenderSystem system(*renderer);
    auto* cam = GameObject::Create("cam");
    cam->transform().SetPosition({0, 0, -10});
    auto* camera = cam->AddComponent<Camera>();
    camera->SetTargetSize(64, 64);
    ParticleSettings s = Burst(5, 1);
    s.overUI = true;
    auto* fx = GameObject::Create("fx");
    auto* ps = fx->AddComponent<ParticleSystem>(s);
    ps->Play();
    app.StepFrames(1);
    std::vector<RenderSystem::DrawItem> list;
    RenderSystem::CollectDrawList(*camera, list);
    EXPECT_TRUE(list.empty());
    bool laterPassFound = false;
    // This pass draws nothing and is added for its id. The loops rely on ids rising from 0 in the
    // order of adding, so a pass the particle system added earlier must have an id below the
    // marker.
    const int marker = system.AddPass(ParticleSystem::OVER_UI_PASS_ORDER + 1, [&](Renderer&) {});
    for (int id = 0; id < marker; ++id)
        laterPassFound = laterPassFound || system.HasPass(id);
    EXPECT_TRUE(laterPassFound);
    // Making the object inactive is enough to remove its pass. The loop expects every id below the
    // marker to be free, so another pass added earlier in this test would break it.
    fx->SetActive(false);
    for (int id = 0; id < marker; ++id)
        EXPECT_FALSE(system.HasPass(id)) << id;
}

class EffectsTest : public ::testing::Test {
protected:
    // The pools have to be up before controller->Init(), since registering an effect gives it its
    // pool. The effects are put into the list before Init for the same reason: that is where they
    // are registered.
    void SetUp() override {
        PoolManager::Init();
        GameObject::Create("Tween")->AddComponent<TweenHost>()->Init(64, 8, 8, false);
        controllerObject = GameObject::Create("Particles");
        controller = controllerObject->AddComponent<ParticlesController>();
        controller->particles.push_back(std::make_unique<Particle>("Once", Make(Burst(10, 0.2f), "Once")));
        // A burst of 0 leaves maxParticles at 0, so the loop sets its own limit. At 50 a second
        // and a lifetime of 0.2 s about 10 particles are alive at once, well under 40.
        ParticleSettings loop = Burst(0, 0.2f);
        loop.looping = true;
        loop.rateOverTime = 50;
        loop.maxParticles = 40;
        controller->particles.push_back(std::make_unique<Particle>("Loop", Make(loop, "Loop")));
        controller->Init();
    }
    // The effects are reset before the tweens and pools they use. The app is a member, so it is
    // destroyed after this and its objects still exist while the resets run.
    void TearDown() override {
        ParticlesController::Reset();
        Tween::Reset();
        PoolManager::Reset();
    }
    // The settings are captured by value, because the template builds its objects long after the
    // caller's copy may be gone.
    static Template Make(ParticleSettings s, std::string name = "fx") {
        return Template(name, [s] {
            auto o = std::make_unique<GameObject>("fx");
            o->AddComponent<ParticleSystem>(s);
            return o;
        });
    }
    App app;
    GameObject* controllerObject = nullptr;
    ParticlesController* controller = nullptr;
};

TEST_F(EffectsTest, RegistryRefusesDuplicatesAndUnknownPlaysAreInert) {
    LogCapture log;
    Particle second("Once", Make(Burst(3, 1), "Once again"));
    EXPECT_EQ(ParticlesController::RegisterParticle(second), -1);
    EXPECT_TRUE(
        log.Contains("[Particle Controller]: Particle with name Once already register!", LogLevel::Error));
    EXPECT_EQ(second.ParticlePool(), nullptr);

    // An unknown name still gives back a case, a null one, so a chain of setters can run on
    // without a check in between.
    ParticleCase& none = ParticlesController::PlayParticle("Nope").SetPosition({1, 2, 3}).SetDuration(1);
    EXPECT_TRUE(none.IsNull());
    EXPECT_TRUE(log.Contains("[Particles System]: Particle with type Nope is missing!", LogLevel::Error));
    EXPECT_EQ(ParticlesController::RegisterParticle("", Make(Burst(1, 1), "empty")), -1);
    EXPECT_EQ(ParticlesController::RegisterParticle("NoTemplate", Template()), -1);
}

TEST_F(EffectsTest, DelayedPlaysWaitAndFinishedOnesGoBackToTheirPoolAtTheTopLevel) {
    ParticleCase& now = ParticlesController::PlayParticle("Once");
    EXPECT_EQ(ParticlesController::ActiveCount(), 1u);
    // A delayed play takes its instance from the pool at once and keeps it active; it is the
    // particle system that starts late.
    ParticleCase& later = ParticlesController::PlayParticle("Once", 0.5f);
    GameObject* waiting = later.Instance();
    ASSERT_NE(waiting, nullptr);
    EXPECT_TRUE(waiting->activeSelf());
    auto* parent = GameObject::Create("parent");
    // The target is set to show that the effect lets go of it: once finished, the instance must
    // have no parent.
    now.SetTarget(&parent->transform(), {0, 0, 0});
    GameObject* first = now.Instance();
    // After 0.4 s the first play, with a lifetime of 0.2 s, has died and been swept, while the
    // second still has 0.1 s to wait. The next 0.2 s lead to 0.6 s, past its start at 0.5 s and
    // before its particles die at 0.7 s.
    app.StepSeconds(0.4f);
    EXPECT_EQ(waiting->GetComponent<ParticleSystem>()->particleCount(), 0) << "nothing before the delay";
    EXPECT_FALSE(first->activeSelf()) << "ended at a sweep after its particles died";
    EXPECT_EQ(first->transform().parent(), nullptr);
    app.StepSeconds(0.2f);
    EXPECT_GT(waiting->GetComponent<ParticleSystem>()->particleCount(), 0);
    EXPECT_EQ(ParticlesController::DelayedCount(), 0u);
}

TEST_F(EffectsTest, ATimedLoopIsStoppedAfterItsDurationAndEndsOnceItsParticlesDie) {
    ParticleCase& c = ParticlesController::PlayParticle("Loop").SetDuration(1);
    GameObject* instance = c.Instance();
    // The checks fall on both sides of the 1 s limit, at 0.9 s and 1.15 s. Stopping ends the
    // emission but leaves the living particles alone, so the instance stays in use until they have
    // died; the last 0.4 s cover their 0.2 s and a sweep.
    app.StepSeconds(0.9f);
    EXPECT_TRUE(instance->GetComponent<ParticleSystem>()->isEmitting());
    app.StepSeconds(0.25f);  // past 1 s and at least one sweep
    EXPECT_FALSE(instance->GetComponent<ParticleSystem>()->isEmitting());
    app.StepSeconds(0.4f);
    EXPECT_FALSE(instance->activeSelf());
    EXPECT_EQ(ParticlesController::ActiveCount(), 0u);
    // The pool hands the same instance out again: no new object.
    EXPECT_EQ(ParticlesController::PlayParticle("Loop").Instance(), instance);
}

// Each name gets an App of its own, so effects do not share a scene. A new effect has to show
// particles 0.2 s after its start: one that begins later, or whose particles have all died by
// then, fails here.
TEST(GameEffectsTest, EveryNamedEffectEmits) {
    for (std::string_view name : GameEffects::Names()) {
        App app;
        auto* ps = GameObject::Create("fx")->AddComponent<ParticleSystem>(GameEffects::Settings(name));
        ps->Play();
        app.StepSeconds(0.2f);
        EXPECT_GT(ps->particleCount(), 0) << name;
    }
}

}  // namespace
}  // namespace Tallowick
