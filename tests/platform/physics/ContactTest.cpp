// Contact filtering (ignored pairs, the layer matrix) and trigger reports, stepped through the App.
#include <string>
#include <vector>

#include "PhysicsFixture.h"
#include "platform/loop/Time.h"
#include "platform/physics/Collider2D.h"
#include "platform/physics/Physics2D.h"
#include "platform/physics/PolygonCollider2D.h"
#include "platform/util/Log.h"

using namespace Platform;
using namespace PhysicsTest;

namespace {

class ContactTest : public PhysicsFixture {
protected:
    // Two boxes put one on top of the other, with no gravity: only a contact can move them.
    void Overlapping() {
        world.SetGravity({0, 0});
        a = Box("a", {0, 0, 0}, {1, 1});
        b = Box("b", {0.2f, 0, 0}, {1, 1});
        ca = a->gameObject().GetComponent<Collider2D>();
        cb = b->gameObject().GetComponent<Collider2D>();
    }
    float Gap() const { return XY(b->gameObject()).x - XY(a->gameObject()).x; }

    Rigidbody2D* a = nullptr;
    Rigidbody2D* b = nullptr;
    Collider2D* ca = nullptr;
    Collider2D* cb = nullptr;
};

}  // namespace

TEST_F(ContactTest, IgnoringAnExistingContactLetsTheBodyFallThroughAtOnce) {
    BoxCollider2D* floor = StaticBox("floor", {0, -1, 0}, {10, 1});
    Rigidbody2D* crate = Box("crate", {0, 0.5f, 0}, {1, 1});
    Run(1.5f);  // settled on the floor and asleep
    ASSERT_NEAR(XY(crate->gameObject()).y, 0.0f, 0.02f);
    ASSERT_FALSE(crate->IsAwake());

    Physics2D::IgnoreCollision(*floor, *crate->gameObject().GetComponent<Collider2D>());
    EXPECT_TRUE(Physics2D::GetIgnoreCollision(*crate->gameObject().GetComponent<Collider2D>(), *floor));
    Run(0.5f);
    EXPECT_LT(XY(crate->gameObject()).y, -1.0f);
}

TEST_F(ContactTest, IgnoringCanBeUndoneEvenWhileBothSleep) {
    Overlapping();
    world.IgnoreCollision(*ca, *cb);
    Run(1.0f);
    EXPECT_NEAR(Gap(), 0.2f, 1e-5f) << "ignored: no push";
    ASSERT_FALSE(a->IsAwake());
    ASSERT_FALSE(b->IsAwake());

    world.IgnoreCollision(*cb, *ca, false);
    EXPECT_FALSE(world.GetIgnoreCollision(*ca, *cb));
    Run(0.5f);
    EXPECT_GT(Gap(), 0.9f) << "colliding again: pushed apart";
}

TEST_F(ContactTest, IgnoreStateSurvivesPoolingUntilClearedOrDestroyed) {
    Overlapping();
    world.IgnoreCollision(*ca, *cb);
    b->gameObject().SetActive(false);
    b->gameObject().SetActive(true);
    Run(0.5f);
    EXPECT_NEAR(Gap(), 0.2f, 1e-5f);
    EXPECT_TRUE(world.GetIgnoreCollision(*ca, *cb));

    // A piece going back to its pool can drop its pairs.
    world.ClearIgnoredCollisions(*cb);
    EXPECT_FALSE(world.GetIgnoreCollision(*ca, *cb));
    Run(0.5f);
    EXPECT_GT(Gap(), 0.9f);

    // Destroying a collider forgets its pairs; a collider made later never inherits them.
    world.IgnoreCollision(*ca, *cb);
    GameObject::Destroy(&b->gameObject());
    app.Step(FRAME);
    Rigidbody2D* c = Box("c", {0.2f, 0, 0}, {1, 1});
    EXPECT_FALSE(world.GetIgnoreCollision(*ca, *c->gameObject().GetComponent<Collider2D>()));
}

TEST_F(ContactTest, LayerMatrixAndLayerChangesFilterContacts) {
    Overlapping();
    a->gameObject().SetLayer(9);
    b->gameObject().SetLayer(11);
    Physics2D::IgnoreLayerCollision(9, 11);
    EXPECT_TRUE(Physics2D::GetIgnoreLayerCollision(11, 9));
    EXPECT_FALSE(Physics2D::GetIgnoreLayerCollision(9, 9));
    EXPECT_EQ(world.GetLayerCollisionMask(9) & (1u << 11), 0u);
    Run(0.5f);
    EXPECT_NEAR(Gap(), 0.2f, 1e-5f);

    b->gameObject().SetLayer(9);  // same layer as a now
    Run(0.5f);
    EXPECT_GT(Gap(), 0.9f);
}

TEST_F(ContactTest, LayerOutsideTheRangeIsRefused) {
    LogCapture log;
    GameObject* go = Make("x", {0, 0, 0});
    go->SetLayer(32);
    go->SetLayer(-1);
    EXPECT_EQ(go->layer(), 0);
    world.IgnoreLayerCollision(3, 40);
    EXPECT_EQ(log.Count(LogLevel::Error), 3);
}

namespace {

struct Report {
    std::string receiver;
    std::string other;
    bool enter;
    int64_t step;
    bool operator==(const Report&) const = default;
};

std::vector<Report>* gReports = nullptr;

struct TriggerProbe : Component {
    void OnTriggerEnter2D(Collider2D& other) override { Add(other, true); }
    void OnTriggerExit2D(Collider2D& other) override { Add(other, false); }
    void Add(Collider2D& other, bool enter) {
        if (gReports)
            gReports->push_back(
                {gameObject().name(), other.gameObject().name(), enter, Time::fixedStepCount()});
    }
};

// Changes the world from inside the report: legal only because reports come after the step.
struct DeactivateOnEnter : Component {
    void OnTriggerEnter2D(Collider2D& other) override {
        Rigidbody2D* rb = other.attachedRigidbody();
        if (rb) rb->gameObject().SetActive(false);
    }
};

class TriggerTest : public PhysicsFixture {
protected:
    void SetUp() override { gReports = &reports; }
    void TearDown() override { gReports = nullptr; }

    // A catcher region below and a plank made of two boxes on child objects, dropped through it.
    void Build() {
        catcher = StaticBox("catcher", {0, -3, 0}, {10, 1});
        catcher->SetTrigger(true);
        catcher->gameObject().AddComponent<TriggerProbe>();
        plank = Make("plank", {0, 0, 0})->AddComponent<Rigidbody2D>();
        plank->gameObject().AddComponent<TriggerProbe>();
        for (float x : {-0.75f, 0.75f}) {
            GameObject* part = Make(x < 0 ? "left" : "right", {x, 0, 0}, &plank->gameObject());
            part->AddComponent<BoxCollider2D>()->SetSize({1.5f, 0.4f});
        }
    }

    std::vector<Report> reports;
    std::vector<Report> catcherReports() const {
        std::vector<Report> out;
        for (const Report& r : reports)
            if (r.receiver == "catcher") out.push_back(r);
        return out;
    }
    BoxCollider2D* catcher = nullptr;
    Rigidbody2D* plank = nullptr;
};

}  // namespace

TEST_F(TriggerTest, CrossingReportsEnterOnceAndExitOnceToBothSides) {
    Build();
    Run(1.5f);  // falls about 11 units: through the region and out
    // Each part is its own collider: one enter, later one exit, per part, to the catcher.
    for (const char* part : {"left", "right"}) {
        std::vector<Report> seen;
        for (const Report& r : catcherReports())
            if (r.other == part) seen.push_back(r);
        ASSERT_EQ(seen.size(), 2u) << part;
        EXPECT_TRUE(seen[0].enter);
        EXPECT_FALSE(seen[1].enter);
        EXPECT_LT(seen[0].step, seen[1].step);
    }
    // The body object hears of it too, with the catcher as the other collider.
    int bodyEnters = 0;
    int bodyExits = 0;
    for (const Report& r : reports) {
        if (r.receiver != "plank") continue;
        EXPECT_EQ(r.other, "catcher");
        (r.enter ? bodyEnters : bodyExits)++;
    }
    EXPECT_EQ(bodyEnters, 2);
    EXPECT_EQ(bodyExits, 2);
}

TEST_F(TriggerTest, PiecesOfOneColliderCountAsOne) {
    catcher = StaticBox("catcher", {0, -3, 0}, {10, 1});
    catcher->SetTrigger(true);
    catcher->gameObject().AddComponent<TriggerProbe>();
    plank = Make("plank", {0, 0, 0})->AddComponent<Rigidbody2D>();
    auto* poly = plank->gameObject().AddComponent<PolygonCollider2D>();
    const Vector2 u[] = {{-1.5f, -0.25f}, {1.5f, -0.25f}, {1.5f, 0.75f}, {1, 0.75f},
                         {1, 0.25f},      {-1, 0.25f},    {-1, 0.75f},   {-1.5f, 0.75f}};
    poly->SetPoints(u);
    ASSERT_GT(poly->pieceCount(), 1);
    Run(1.5f);
    std::vector<Report> seen = catcherReports();
    ASSERT_EQ(seen.size(), 2u);
    EXPECT_TRUE(seen[0].enter);
    EXPECT_FALSE(seen[1].enter);
}

TEST_F(TriggerTest, ReportsArriveAfterTheStepAndMayChangeTheWorld) {
    Build();
    catcher->gameObject().AddComponent<DeactivateOnEnter>();
    Run(1.5f);
    // Deactivating the plank inside the report did not abort; the plank stopped where it was caught,
    // and leaving the world that way is not reported as an exit.
    EXPECT_FALSE(plank->gameObject().activeSelf());
    EXPECT_GT(XY(plank->gameObject()).y, -3.5f);
    std::vector<Report> seen = catcherReports();
    ASSERT_GE(seen.size(), 1u);
    for (const Report& r : seen)
        EXPECT_TRUE(r.enter);
}

// Caught, pooled and taken again elsewhere before the next step.
struct RecycleOnEnter : Component {
    void OnTriggerEnter2D(Collider2D& other) override {
        Rigidbody2D* rb = other.attachedRigidbody();
        if (!rb || !rb->gameObject().activeSelf()) return;
        rb->gameObject().SetActive(false);
        rb->transform().SetPosition({20, 5, 0});
        rb->ResetMotion();
        rb->gameObject().SetActive(true);
    }
};

TEST_F(TriggerTest, ReuseWithinOneFrameLeavesNoStaleReport) {
    Build();
    catcher->gameObject().AddComponent<RecycleOnEnter>();
    Run(1.5f);
    for (const Report& r : catcherReports())
        EXPECT_TRUE(r.enter) << "exit from the earlier use: " << r.other;
    EXPECT_FALSE(catcherReports().empty());
    EXPECT_NEAR(XY(plank->gameObject()).x, 20.0f, 1e-3f);
}

TEST_F(TriggerTest, TriggersAreFoundByQueriesAndDoNotPush) {
    Build();
    EXPECT_EQ(world.OverlapPoint({0, -3}), catcher);
    world.SetQueriesHitTriggers(false);
    EXPECT_EQ(world.OverlapPoint({0, -3}), nullptr);
    world.SetQueriesHitTriggers(true);
    Run(1.5f);
    EXPECT_LT(XY(plank->gameObject()).y, -5.0f) << "fell straight through the region";
}
