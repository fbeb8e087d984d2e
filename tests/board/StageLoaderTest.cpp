// Building and taking down stages: order, depths, collision rules, the held-back physics.
#include <algorithm>

#include "BoardFixture.h"
#include "board/BaseBehavior.h"
#include "platform/render/SpriteRenderer.h"
#include "skins/PlankArtCache.h"

namespace BoardTest {

namespace {
// The plank of layer 2 is listed before that of layer 0, so tests can see the loader sort them.
// Its only hole is at (0, 0.5 + 0.5), on the base hole at (0, 1). The lower plank is pinned at x
// -1 and 1, and the hole at (3, 3) stays free.
StageData TwoLayers() {
    StageData s;
    s.holePositions = {{{-1, 0, 0}, true}, {{1, 0, 0}, true}, {{0, 1, 0}, true}, {{3, 3, 0}, false}};
    s.planksData = {Plank(PlankType::Normal_size_1, 2, {0, 0.5f, 0}, {{0, 0.5f, 0}}, 0),
                    Plank(PlankType::Normal_size_2, 0, {0, 0, 0}, {{-1, 0, 0}, {1, 0, 0}})};
    return s;
}
}  // namespace

TEST_F(BoardFixture, PiecesGetTheirDepthsAndDrawOrdersByLayer) {
    stage = TwoLayers();
    Load();
    ASSERT_EQ(loader->AmountOfPlanks(), 2);
    PlankBehavior* low = loader->Planks()[0];
    PlankBehavior* high = loader->Planks()[1];
    EXPECT_EQ(low->Layer(), 0) << "sorted by layer";
    EXPECT_EQ(stage.planksData[0].plankLayer, 0) << "and the stage data keeps that order";
    // Each layer lies 0.01 further forward, starting at -0.01: layer 2 is at -0.01 - 2 * 0.01 =
    // -0.03. A smaller z is nearer the front.
    EXPECT_FLOAT_EQ(low->Position().z, -0.01f);
    EXPECT_FLOAT_EQ(high->Position().z, -0.03f);
    EXPECT_EQ(low->SortingOrder(), 0);
    EXPECT_EQ(high->SortingOrder(), 2);
    // A plank hole lies 0.005 in front of its plank, half a layer step, so it stays behind
    // whatever is on the next layer. Its outline is likewise drawn one order above the plank, 2 +
    // 1 = 3.
    EXPECT_FLOAT_EQ(high->Holes()[0]->Position().z, -0.035f);
    EXPECT_EQ(high->Holes()[0]->OutlineSprite()->sortingOrder(), 3);
    EXPECT_EQ(high->Holes()[0]->OutlineSprite()->color(), high->Color());
    EXPECT_EQ(high->Color(), skins->GetLayerPlankColor(2));
    for (ScrewBehavior* s : loader->Screws())
        EXPECT_FLOAT_EQ(s->Position().z, 0);
    for (BaseHoleBehavior* h : loader->BaseHoles())
        EXPECT_FLOAT_EQ(h->Position().z, 0.9f);
    // The board is the rearmost piece, with the base holes just in front of it at 0.9.
    EXPECT_EQ(loader->BaseBoard()->Position(), Vector3(0, 0, 1));
    // Collisions between planks of different layers are switched off pair by pair.
    EXPECT_TRUE(Physics2D::GetIgnoreCollision(*low->Colliders()[0], *high->Colliders()[0]));
}

TEST_F(BoardFixture, PhysicsIsHeldBackForTheStartDelayEvenWhenLoadedTwiceQuickly) {
    // Remembered so the end of the test can show that holding physics back pauses the world and
    // leaves the step length alone.
    const float normal = Time::fixedDeltaTime();
    stage = TwoLayers();
    // LoadStage is called directly so that the state straight after the build can be seen, before
    // any of the delay has passed.
    ASSERT_TRUE(loader->LoadStage(stage));
    EXPECT_TRUE(loader->IsPhysicsSuspended());
    EXPECT_TRUE(world.paused());
    EXPECT_FALSE(loader->Screws()[0]->Collider()->enabled());
    // The delay is interrupted on purpose. At the next check 0.1 + 0.15 = 0.25 s have passed since
    // the first load but only 0.15 s since the second, so a resume left over from the first load
    // would show as a running world.
    Run(0.1f);
    loader->UnloadStage(false);
    stage = TwoLayers();
    ASSERT_TRUE(loader->LoadStage(stage));
    Run(0.15f);
    EXPECT_TRUE(world.paused()) << "the second load has its own full delay";
    // Now 0.25 s have passed since the second load, and its own delay must be over.
    Run(0.1f);
    EXPECT_FALSE(world.paused());
    EXPECT_FALSE(loader->IsPhysicsSuspended());
    EXPECT_FLOAT_EQ(Time::fixedDeltaTime(), normal) << "the fixed step is never touched";
    for (PlankBehavior* p : loader->Planks())
        EXPECT_TRUE(p->Rigidbody()->simulated());
    for (ScrewBehavior* s : loader->Screws())
        EXPECT_TRUE(s->Collider()->enabled());

    // A loader that goes while the world waits for it leaves the world running.
    ASSERT_TRUE(loader->LoadStage(stage));
    ASSERT_TRUE(world.paused());
    loader->UnloadStage(false);
    // The loader is destroyed while its resume is still pending. The world is shared, so nothing
    // else would start it again.
    loader.reset();
    EXPECT_FALSE(world.paused());
    // A new loader takes the place of the destroyed one, and LevelController is told of it, so
    // that later use does not reach the old object.
    loader = std::make_unique<StageLoader>(*skins);
    LevelController::SetStageLoader(loader.get());
}

// A plank taken off while still screwed comes back from its pool for a later stage, where that screw
// lies on it without pinning it: the two must meet.
TEST_F(BoardFixture, APooledPlankForgetsTheScrewsOfItsLastStage) {
    stage.holePositions = {{{-1, 0, 0}, true}, {{1, 0, 0}, true}, {{0, 2, 0}, false}};
    stage.planksData = {Plank(PlankType::Normal_size_2, 0, {0, 0, 0}, {{-1, 0, 0}, {1, 0, 0}})};
    Load();
    PlankBehavior* plank = loader->Planks()[0];
    // Copied before the unload empties the list; it tells reused screws from new ones below.
    const std::vector<ScrewBehavior*> before = loader->Screws();
    loader->UnloadStage(false);

    // The same bar lower down: the old screws go first to holes on its body, then the pins.
    stage.holePositions = {{{-0.5f, -2, 0}, true}, {{0.5f, -2, 0}, true}, {{-1, -2, 0}, true},
                           {{1, -2, 0}, true},     {{0, 2, 0}, false}};
    // The pins are listed last and fit the bar's holes at x -1 and 1. The two screws at -0.5 and
    // 0.5 lie on its body, where it has no hole.
    stage.planksData = {Plank(PlankType::Normal_size_2, 0, {0, -2, 0}, {{-1, 0, 0}, {1, 0, 0}})};
    Load();
    // The test only means something if the pool hands out the very same plank.
    ASSERT_EQ(loader->Planks()[0], plank);
    int reusedOnTheBody = 0;
    for (ScrewBehavior* screw : loader->Screws()) {
        // A screw pins when the size of its x is 1: for -1 the difference is 0, while for -0.5 it
        // is 0.5, well above the tolerance.
        const bool pins = std::fabs(std::fabs(screw->Position().x) - 1) < 0.01f;
        reusedOnTheBody += !pins && std::find(before.begin(), before.end(), screw) != before.end();
        for (Collider2D* c : plank->Colliders())
            EXPECT_EQ(Physics2D::GetIgnoreCollision(*c, *screw->Collider()), pins)
                << "screw at x " << screw->Position().x;
    }
    ASSERT_GT(reusedOnTheBody, 0) << "the pool handed out other screws: the case is not shown";
}

TEST_F(BoardFixture, UnloadingTakesEverythingBackAndTwiceIsHarmless) {
    stage = TwoLayers();
    // With false the start delay is still running, so the stage is taken down before physics has
    // begun.
    Load(false);
    // The pieces are noted before the unload, because afterwards the loader's lists no longer lead
    // to them.
    std::vector<GameObject*> pieces;
    for (PlankBehavior* p : loader->Planks()) {
        pieces.push_back(&p->gameObject());
        for (PlankHoleBehavior* h : p->Holes())
            pieces.push_back(&h->gameObject());
    }
    for (ScrewBehavior* s : loader->Screws())
        pieces.push_back(&s->gameObject());
    for (BaseHoleBehavior* h : loader->BaseHoles())
        pieces.push_back(&h->gameObject());
    pieces.push_back(&loader->BaseBoard()->gameObject());
    int freed = 0;
    // Counts only changes to free. The first base hole holds a screw, so the first unload reports
    // once and the second must add nothing.
    loader->BaseHoles()[0]->AddStateChanged([&](bool on) { freed += !on; });
    loader->UnloadStage(false);
    loader->UnloadStage(false);
    EXPECT_FALSE(loader->StageLoaded());
    EXPECT_EQ(loader->AmountOfPlanks(), 0);
    for (GameObject* go : pieces)
        EXPECT_FALSE(go->activeSelf()) << go->name();
    EXPECT_EQ(freed, 1) << "an occupied base hole reports itself free";
    // Long enough for the start delay to end although no stage is left. A resume dropped with the
    // stage would leave the shared world paused.
    Run(0.3f);
    EXPECT_FALSE(world.paused()) << "the start still resumes the world";
}

TEST_F(BoardFixture, AReusedBaseHoleDropsOldListenersAndAnAddedHoleIsFree) {
    stage = TwoLayers();
    Load();
    int calls = 0;
    BaseHoleBehavior* first = loader->BaseHoles()[0];
    first->AddStateChanged([&](bool) { ++calls; });
    loader->UnloadStage(false);
    // Unloading reports the occupied hole as free and so may still call the listener. The count
    // starts again here, so that any later call means the listener outlived the pooling.
    calls = 0;
    stage = TwoLayers();
    Load();
    // Checked because a different hole would have no old listener to drop, and the test would pass
    // for nothing.
    ASSERT_EQ(loader->BaseHoles()[0], first);
    first->SetActive(true);
    EXPECT_EQ(calls, 0);
    loader->PlaceAdditionalBaseHole({3, -3});
    // Four holes come from the stage and one is added.
    ASSERT_EQ(loader->BaseHoles().size(), 5u);
    EXPECT_FALSE(loader->BaseHoles().back()->IsActive());
    EXPECT_FLOAT_EQ(loader->BaseHoles().back()->Position().z, 0.9f);
    std::vector<IClickableObject*> over;
    // Searches the new hole's spot for planks and plank holes alone. An empty result means nothing
    // covers it.
    RaycastController::HasOverlapCircle2D({3, -3}, 0.2f, BoardLayers::PLANKS_AND_PLANK_HOLES, over);
    EXPECT_TRUE(over.empty());
}

TEST_F(BoardFixture, AReplayedStageReusesItsCutPlankPictures) {
    // The skin hands out its art through a base type; the count of cuts belongs to the cache, so
    // the cast must succeed.
    auto* art = dynamic_cast<PlankArtCache*>(skins->Data()->PlankArt());
    ASSERT_NE(art, nullptr);
    stage = TwoLayers();
    Load(false);
    // The count before the replay. Only its growth matters, since the shared art may already hold
    // pictures from other tests.
    const int cuts = art->cutsMade();
    EXPECT_GE(cuts, 1);
    const Sprite& sprite = loader->Planks()[0]->SpriteRenderer()->sprite();
    ASSERT_TRUE(sprite.valid());
    // The hole's centre is see-through, the wood beside it is not.
    const auto& px = sprite.texture->pixels();
    const int w = sprite.texture->width();
    // The pivot marks the plank's centre, and the left hole lies 1 unit to its left. With a width
    // of 300, a pivot of 0.5 and 100 pixels per unit this would be 150 - 100 = 50.
    const int cx = static_cast<int>(sprite.pivot.x * w - 1.0f * art->pixelsPerUnit());
    // Rows are counted from the top but the pivot from the bottom, hence the 1 - y.
    const int cy = static_cast<int>((1 - sprite.pivot.y) * sprite.texture->height());
    // Each pixel takes four bytes, and the one at offset 3 is its alpha. Thirty pixels to the
    // right, past the rim, the wood is opaque.
    EXPECT_EQ(px[(static_cast<std::size_t>(cy) * w + cx) * 4 + 3], 0);
    EXPECT_EQ(px[(static_cast<std::size_t>(cy) * w + cx + 30) * 4 + 3], 255);
    loader->UnloadStage(false);
    stage = TwoLayers();
    Load(false);
    EXPECT_EQ(art->cutsMade(), cuts);
}

TEST_F(BoardFixture, PlankArtMadeAheadIsWhatTheBuildUses) {
    // Art of its own: the shared art keeps the pictures earlier tests in this process made.
    skins->UnloadSkin();
    skins->LoadSkin(DefaultSkin::Build(BoardSkinSettings{}));
    auto* art = dynamic_cast<PlankArtCache*>(skins->Data()->PlankArt());
    ASSERT_NE(art, nullptr);
    stage = TwoLayers();
    // The list is not sorted yet, so index 1 is the plank of layer 0. Its scale must be part of
    // what a picture is looked up by, or the build would cut another.
    stage.planksData[1].scale = {1.3f, 0.8f, 1};  // holes keep their size on a stretched plank
    for (const PlankLevelData& p : stage.planksData)
        loader->PrepareArt(p);
    const int cuts = art->cutsMade();
    // The two planks differ in shape, so each needs a picture of its own.
    EXPECT_EQ(cuts, 2);
    Load(false);
    EXPECT_EQ(art->cutsMade(), cuts) << "the build found every picture ready";
}

}  // namespace BoardTest
