// The level map: opening at the right place, drag, fling and the rubber bands, node states and taps, the
// pool, a Show during a Hide's unloading, a progress past the end of the list, and map data that cannot work.
#include <gtest/gtest.h>

#include <cmath>

#include "../platform/ui/UiFixture.h"
#include "platform/render/TextureLibrary.h"
#include "platform/ui/Text.h"
#include "platform/util/Log.h"
#include "ui/map/MapBehavior.h"
#include "ui/map/MapBuilder.h"
#include "ui/map/MapChunkBehavior.h"
#include "ui/map/MapLevelBehavior.h"

namespace UiTesting {

using namespace Tallowick;

class MapTest : public UiFixture {
protected:
    void SetUp() override {
        UiFixture::SetUp();
        MapBehavior::Reset();
        clicks.clear();
        MapLevelBehavior::OnLevelClicked.Add([this](int id) { clicks.push_back(id); });
    }
    void TearDown() override {
        MapBehavior::Reset();
        UiFixture::TearDown();
    }
    MapBehavior* Open(MapProgress progress, MapData data = MapData::Default()) {
        map = MapBuilder::Build(textures, std::move(data));
        if (!map) return nullptr;
        map->SetProgress(progress);
        map->Show();
        Step();
        return map;
    }
    float Lowest() const { return map->LowestLoadedChunk()->Position(); }
    float L() const { return map->Data().firstChunkMaxLevelVerticalOffset; }
    float H() const { return static_cast<float>(Screen::height()); }
    // A drag by dy visible heights over n frames from the middle of the screen, then the release.
    void Drag(float dy, int n = 10, bool release = true) {
        Vector2 p{540, H() * 0.5f};
        Input::InjectPointerDown(p);
        Step();
        // The last step of the finger arrives with the release, as it does on a device.
        const int held = release ? n - 1 : n;
        for (int i = 0; i < held; ++i) {
            p.y += dy * H() / n;
            Input::InjectPointerMove(p);
            Step();
        }
        if (release) {
            p.y += dy * H() / n;
            Input::InjectPointerMove(p);
            Input::InjectPointerUp(p);
            Step();
        }
    }
    // The column has no gaps and covers the visible area with the margins.
    void ExpectColumn() const {
        const auto& chunks = map->LoadedChunks();
        ASSERT_FALSE(chunks.empty());
        for (std::size_t i = 1; i < chunks.size(); ++i) {
            EXPECT_NEAR(chunks[i]->Position(), chunks[i - 1]->Top(), 1e-4f);
            EXPECT_EQ(chunks[i]->ChunkId(), chunks[i - 1]->ChunkId() + 1);
        }
        EXPECT_GT(chunks.back()->Top(), 1.0f);
        EXPECT_TRUE(chunks.front()->ChunkId() == 0 || chunks.front()->Position() < 0);
        EXPECT_LE(chunks.back()->Position(), 1 + MapBehavior::MARGIN);
        EXPECT_GE(chunks.front()->Top(), -MapBehavior::MARGIN);
    }
    MapLevelBehavior* Node(int level) const {
        for (auto* c : map->LoadedChunks())
            if (auto* n = c->Level(level)) return n;
        return nullptr;
    }
    Vector2 ScreenCentre(MapLevelBehavior* node) {
        CanvasSystem::UpdateLayout();
        const Rect r = node->gameObject().GetComponent<RectTransform>()->ScreenBounds();
        return {r.x + r.width / 2, r.y + r.height / 2};
    }
    TextureLibrary textures;
    MapBehavior* map = nullptr;
    std::vector<int> clicks;
};

TEST_F(MapTest, FreshPlayerOpensAtTheStartWithLevelOneCurrentAndTheRestLocked) {
    ASSERT_TRUE(Open({0, 100, false}));
    EXPECT_EQ(map->LowestLoadedChunk()->ChunkId(), 0);
    EXPECT_LE(Lowest(), L() + 1e-5f);
    ExpectColumn();
    EXPECT_EQ(Node(0)->state(), MapLevelBehavior::State::Current);
    for (int level = 1; level < 6; ++level) EXPECT_EQ(Node(level)->state(), MapLevelBehavior::State::Closed);
}

TEST_F(MapTest, OpensWithTheCurrentLevelAtItsRestingHeight) {
    ASSERT_TRUE(Open({56, 0, true}));
    ExpectColumn();
    MapLevelBehavior* current = Node(56);
    ASSERT_TRUE(current);
    EXPECT_EQ(current->state(), MapLevelBehavior::State::Current);
    EXPECT_EQ(Node(55)->state(), MapLevelBehavior::State::Open);
    EXPECT_NEAR(ScreenCentre(current).y / H(), 0.4f, 0.01f);
}

TEST_F(MapTest, DraggingTheStartUpStopsAtTheLimitAndSpringsBack) {
    ASSERT_TRUE(Open({0, 100, false}));
    Drag(0.5f, 10, false);
    EXPECT_NEAR(Lowest(), L() + 0.1f, 1e-4f);
    Input::InjectPointerUp(Input::pointerPosition());
    Step();
    Frames(20);  // 0.33 s
    EXPECT_NEAR(Lowest(), L(), 1e-4f);
    EXPECT_FALSE(map->IsSettling());
}

TEST_F(MapTest, DragAndFlingMoveTheMapAndItRestsInsideItsBounds) {
    ASSERT_TRUE(Open({30, 0, true}));
    const int lowestBefore = map->LowestLoadedChunk()->ChunkId();
    Drag(-0.6f);  // pull down: later levels come up
    Frames(70);
    ExpectColumn();
    EXPECT_GT(map->LowestLoadedChunk()->ChunkId(), lowestBefore);
    // A quick flick up: the map keeps moving after the release and stops by itself.
    Drag(0.3f, 3);
    const float atRelease = Lowest();
    EXPECT_TRUE(map->IsSettling());
    Frames(90);
    EXPECT_FALSE(map->IsSettling());
    EXPECT_NE(Lowest(), atRelease);
    ExpectColumn();
    // Flung hard towards the start, it rests at the start's limit.
    for (int i = 0; i < 6; ++i) {
        Drag(0.9f, 2);
        Frames(90);
    }
    EXPECT_EQ(map->LowestLoadedChunk()->ChunkId(), 0);
    EXPECT_NEAR(Lowest(), L(), 1e-4f);
    ExpectColumn();
}

TEST_F(MapTest, FinishedListRestsWithTheFirstMissingLevelAtItsLimit) {
    // 20 levels: the first missing node is level 21 in the fourth chunk.
    ASSERT_TRUE(Open({19, 20, false}));
    Frames(30);
    auto end = [this] {
        for (auto* c : map->LoadedChunks())
            if (c->HasDisabledLevels()) return c->FirstDisabledLevelPostion();
        return -1.0f;
    };
    EXPECT_GE(end(), 0.7f - 1e-4f);
    Drag(-0.8f, 10, false);
    EXPECT_NEAR(end(), 0.6f, 1e-3f);  // T - 0.1 at the lowest
    Input::InjectPointerUp(Input::pointerPosition());
    Step();
    Frames(20);
    EXPECT_NEAR(end(), 0.7f, 1e-3f);
    ExpectColumn();
}

TEST_F(MapTest, TapOnANodeReportsItsLevelAndALockedNodeDoesNothing) {
    ASSERT_TRUE(Open({3, 100, false}));
    struct Case {
        int level;
        bool reported;
    };
    for (Case c : {Case{3, true}, Case{1, true}, Case{4, false}, Case{5, false}}) {
        clicks.clear();
        Tap(ScreenCentre(Node(c.level)));
        Step();
        if (c.reported)
            EXPECT_EQ(clicks, std::vector<int>{c.level}) << c.level;
        else
            EXPECT_TRUE(clicks.empty()) << c.level;
    }
    EXPECT_EQ(Node(3)->levelNumber->text(), "4");  // 1-based label, 0-based report
}

TEST_F(MapTest, ReleaseWithoutAPressOnTheMapDoesNotMoveIt) {
    ASSERT_TRUE(Open({30, 0, true}));
    MapBehavior::DisableScroll();
    Input::InjectPointerDown({540, 400});
    Step();
    MapBehavior::EnableScroll();
    const float before = Lowest();
    Input::InjectPointerMove({540, 1400});
    Step();
    Input::InjectPointerUp({540, 1400});
    Step();
    Frames(30);
    EXPECT_FLOAT_EQ(Lowest(), before);
}

TEST_F(MapTest, ADragThatStartsOnANodeMovesTheMapWithoutPlayingAndPressesOverTheMapAreNotDrags) {
    ASSERT_TRUE(Open({30, 0, true}));
    // Down on the current node, away and back onto it: a drag, not a tap of the node.
    const Vector2 node = ScreenCentre(Node(30));
    Input::InjectPointerDown(node);
    Step();
    Input::InjectPointerMove({node.x, node.y - 300});
    Step();
    Input::InjectPointerMove(node);
    Step();
    Input::InjectPointerUp(node);
    Step();
    EXPECT_TRUE(clicks.empty());
    // A press on a button of a canvas over the map does not take the map along.
    GameObject* over = MakeCanvas("Menu", 0);
    MakeButton(over, "Play", {540, 300}, {600, 200});
    Step();
    const float before = Lowest();
    Input::InjectPointerDown({540, 300});
    Step();
    Input::InjectPointerMove({540, 900});
    Step();
    Input::InjectPointerUp({540, 900});
    Step();
    Frames(60);
    EXPECT_FLOAT_EQ(Lowest(), before);
}

TEST_F(MapTest, ChunksArePooledAndScrollingFarCreatesNoMore) {
    ASSERT_TRUE(Open({0, 0, true}));
    auto total = [this] { return map->LoadedChunks().size() + map->PooledCount(); };
    for (int i = 0; i < 12; ++i) Drag(-0.9f, 4);
    Frames(60);
    const std::size_t warm = total();
    for (int i = 0; i < 12; ++i) Drag(-0.9f, 4);
    Frames(60);
    EXPECT_GT(map->LowestLoadedChunk()->ChunkId(), 10);
    EXPECT_EQ(total(), warm);
    EXPECT_LE(warm, 3u * 4u);
}

TEST_F(MapTest, ShowDuringTheUnloadingOfAnEarlierHideKeepsTheNewColumn) {
    ASSERT_TRUE(Open({30, 0, true}));
    map->Hide();
    Frames(40);  // one chunk unloaded, the rest still waiting
    EXPECT_GT(map->UnloadingCount(), 0u);
    map->Show();
    const auto shown = map->LoadedChunks();
    Frames(180);
    EXPECT_EQ(map->UnloadingCount(), 0u);
    EXPECT_EQ(map->LoadedChunks(), shown);
    for (auto* c : map->LoadedChunks()) EXPECT_TRUE(c->gameObject().activeSelf());
    ExpectColumn();
}

TEST_F(MapTest, ProgressPastTheEndOfTheListStillShowsAColumn) {
    // Highest reached = level count, in a chunk other than the first: no node is current.
    ASSERT_TRUE(Open({20, 20, false}));
    Frames(30);
    ExpectColumn();
    EXPECT_EQ(Node(19)->state(), MapLevelBehavior::State::Open);
}

TEST_F(MapTest, DataThatCannotMakeAMapIsRefusedWithAMessage) {
    struct Case {
        const char* what;
        void (*spoil)(MapData&);
        const char* message;
    };
    const Case cases[] = {
        {"no templates", [](MapData& d) { d.chunks.clear(); }, "[Map]: the map has no chunk templates; the map is not shown"},
        {"no nodes", [](MapData& d) { d.chunks[1].nodes.clear(); },
         "[Map]: chunk template 1 ('lake') has no level nodes; the map is not shown"},
        {"no height", [](MapData& d) { d.chunks[2].aspect = 0; },
         "[Map]: chunk template 2 ('hills') has no height; the map is not shown"},
    };
    for (const Case& c : cases) {
        LogCapture log;
        MapData data = MapData::Default();
        c.spoil(data);
        EXPECT_EQ(MapBuilder::Build(textures, data), nullptr) << c.what;
        EXPECT_TRUE(log.Contains(c.message, LogLevel::Error)) << c.what;
    }
    LogCapture log;
    Screen::SetSize(1080, 0);
    EXPECT_EQ(MapBuilder::Build(textures), nullptr);
    EXPECT_TRUE(log.Contains("[Map]: the screen has no size; the map is not shown", LogLevel::Error));
}

}  // namespace UiTesting
