// The piece factory: pools per template, reuse order, layer tints, loading and unloading skins.
#include "BoardFixture.h"

namespace BoardTest {

TEST_F(BoardFixture, PoolsGrowAndReuseTheOldestFreePieceFirst) {
    // Taking three pieces while none is given back makes the pool grow by one each time; an active
    // piece is not handed out again.
    PlankBehavior* p[3];
    for (auto& plank : p)
        plank = skins->GetPlank(PlankType::Normal_size_3);
    EXPECT_NE(p[0], p[1]);
    EXPECT_EQ(skins->PlankPool(PlankType::Normal_size_3)->PooledObjects().size(), 3u);
    // The number in the name counts from zero, so the third piece ends in 2.
    EXPECT_EQ(p[2]->gameObject().name(), "Normal_size_3 e2");
    // The third piece is released before the first, yet the first comes back first: the pool goes
    // by creation order, not by release order.
    p[2]->gameObject().SetActive(false);
    p[0]->gameObject().SetActive(false);
    EXPECT_EQ(skins->GetPlank(PlankType::Normal_size_3), p[0]);
    EXPECT_EQ(skins->GetPlank(PlankType::Normal_size_3), p[2]);
    EXPECT_EQ(skins->PlankPool(PlankType::Normal_size_3)->PooledObjects().size(), 3u);
}

TEST_F(BoardFixture, AStageNeedingMorePiecesGrowsThePoolsAndTheNextReusesThem) {
    stage.holePositions = {{{-1, 0, 0}, true}, {{1, 0, 0}, true}, {{-1, 2, 0}, true}, {{1, 2, 0}, true}};
    stage.planksData = {Plank(PlankType::Normal_size_2, 0, {0, 0, 0}, {{-1, 0, 0}, {1, 0, 0}}),
                        Plank(PlankType::Normal_size_2, 1, {0, 2, 0}, {{-1, 0, 0}, {1, 0, 0}})};
    // Kept because loading works on the StageData it is given.
    StageData again = stage;
    Load();
    // A copy of the list, since unloading empties the loader's own.
    std::vector<ScrewBehavior*> first = loader->Screws();
    loader->UnloadStage(false);
    stage = again;
    Load();
    // The same screws come back in the same order, and the pools stay at four each. Eight would
    // mean that the second load made new pieces.
    EXPECT_EQ(loader->Screws(), first);
    EXPECT_EQ(skins->ScrewPool()->PooledObjects().size(), 4u);
    EXPECT_EQ(skins->PlankHolePool()->PooledObjects().size(), 4u);
}

TEST(PlanksSkinData, LayerColoursCycleThroughThePalette) {
    PlanksSkinData skin;
    skin.layerColors = {Color(1, 0, 0), Color(0, 1, 0), Color(0, 0, 1)};
    // With three colours, layer 7 gives 7 % 3 = 1, the second colour, and layer 3 wraps round to
    // 0, the first.
    EXPECT_EQ(skin.GetLayerColor(7), Color(0, 1, 0));
    EXPECT_EQ(skin.GetLayerColor(3), Color(1, 0, 0));
    LogCapture log;
    // A negative layer falls back to the first colour and logs one error, so the capture has to
    // exist before the call.
    EXPECT_EQ(skin.GetLayerColor(-1), Color(1, 0, 0)) << "a negative layer gets a colour, not a crash";
    EXPECT_EQ(log.Count(LogLevel::Error), 1);
}

TEST_F(BoardFixture, LoadingUnloadingAndLoadingAgainGivesFreshPoolsUnderTheSameNames) {
    skins->UnloadSkin();
    // The second call finds nothing loaded and must do no harm. With no skin the getters answer
    // with null.
    skins->UnloadSkin();
    EXPECT_FALSE(skins->IsSkinLoaded());
    EXPECT_EQ(skins->GetScrew(), nullptr);
    EXPECT_EQ(skins->GetPlank(PlankType::Normal_size_1), nullptr);
    EXPECT_FALSE(PoolManager::HasPool("Screw"));
    EXPECT_FALSE(PoolManager::HasPool("Normal_size_1"));

    skins->LoadSkin(SharedSkin());
    ScrewBehavior* screw = skins->GetScrew();
    ASSERT_NE(screw, nullptr);
    // The handle can still be asked about the screw after it is destroyed, when the raw pointer
    // may no longer be used.
    Handle<ScrewBehavior> old(screw);
    skins->UnloadSkin();
    // Destroying is deferred until this flush; without it the handle could still find the screw.
    app.FlushDestroyed();
    EXPECT_TRUE(old.IsDestroyed()) << "pieces go with their pools";
    skins->LoadSkin(SharedSkin());
    EXPECT_TRUE(PoolManager::HasPool("Screw"));
    EXPECT_TRUE(PoolManager::HasPool("Base Board"));
    EXPECT_TRUE(PoolManager::HasPool("Custom_shape_Star"));
    // The pool names are free to register again, and the new pools start empty instead of taking
    // over old pieces.
    EXPECT_TRUE(skins->ScrewPool()->PooledObjects().empty());
    EXPECT_EQ(log.Count(LogLevel::Error), 0);
}

TEST_F(BoardFixture, AShapeMissingFromTheSkinYieldsNoPieceAndAnIncompleteBuild) {
    // A copy, because cutting down the shared skin would take its shapes from the other tests.
    auto partial = std::make_shared<PlanksSkinData>(*SharedSkin());
    partial->planks.resize(1);  // Normal_size_1 only
    skins->UnloadSkin();
    skins->LoadSkin(partial);
    EXPECT_EQ(skins->GetPlank(PlankType::Normal_size_2), nullptr);
    // The shape missing here exists in the full skin. The loader must return false and name the
    // type instead of using a null plank.
    stage.planksData = {Plank(PlankType::Normal_size_2, 0, {0, 0, 0}, {})};
    EXPECT_FALSE(loader->LoadStage(stage));
    EXPECT_TRUE(log.Contains(
        "[Stage Loader]: No plank of type Normal_size_2 in the current skin; the stage is incomplete."));
}

}  // namespace BoardTest
