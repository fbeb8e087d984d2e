// The cost of a board frame (physics, tweens, input; no drawing) on a busy stage, and of building a
// stage from warm pools.
#include <benchmark/benchmark.h>

#include <memory>

#include "board/PlankBehavior.h"
#include "board/PlankHoleBehavior.h"
#include "board/RaycastController.h"
#include "board/ScrewBehavior.h"
#include "board/StageLoader.h"
#include "game/LevelController.h"
#include "platform/core/GameObject.h"
#include "platform/input/Input.h"
#include "platform/loop/App.h"
#include "platform/loop/Time.h"
#include "startup/HeadlessBoard.h"

namespace {

using namespace Platform;
using namespace Tallowick;

constexpr float FRAME = 1.0f / 60.0f;

// Twelve bars in three layers: a column of four per layer, each on a screw at each end, three more
// screws in free holes. Screws at the right ends are taken out later, so several planks swing.
StageData BusyStage() {
    StageData s;
    for (int layer = 0; layer < 3; ++layer) {
        for (int row = 0; row < 4; ++row) {
            const float x = -2.2f + 2.2f * static_cast<float>(layer);
            const float y = 3.6f - 2.4f * static_cast<float>(row);
            PlankLevelData p;
            p.plankType = PlankType::Normal_size_1;
            p.plankLayer = layer;
            p.position = {x, y, 0};
            p.screwsPositions = {{-0.5f, 0, 0}, {0.5f, 0, 0}};
            s.planksData.push_back(p);
            s.holePositions.push_back({{x - 0.5f, y, 0}, row % 2 == 0 || layer == 0});
            s.holePositions.push_back({{x + 0.5f, y, 0}, true});
        }
    }
    // 15 screws in all: trim the extra ones to free holes.
    int screws = 0;
    for (auto& h : s.holePositions)
        if (h.hasScrew && ++screws > 15) h.hasScrew = false;
    for (float x : {-3.0f, 0.0f, 3.0f})
        s.holePositions.push_back({{x, -4.6f, 0}, false});
    return s;
}

using Board = HeadlessBoard;

void BM_BoardFrame(benchmark::State& state) {
    Board b;
    StageData stage = BusyStage();
    b.loader->LoadStage(stage);
    b.app.StepSeconds(0.3f, FRAME);
    // Free the right-hand screw of every plank in the first layer's column: they swing.
    int swinging = 0;
    for (PlankBehavior* p : b.loader->Planks()) {
        if (p->Layer() != 0) continue;
        for (ScrewBehavior* s : b.loader->Screws()) {
            if (Vector2::Distance(s->Position().XY(), p->Holes()[1]->Position().XY()) > 0.05f) continue;
            s->Unscrew();
            ++swinging;
        }
    }
    b.app.StepSeconds(0.2f, FRAME);
    for (auto _ : state) {
        Input::InjectPointerMove({360, 640});
        b.app.Step(FRAME);
    }
    state.counters["swinging"] = swinging;
    state.counters["planks"] = static_cast<double>(b.loader->AmountOfPlanks());
    state.counters["screws"] = static_cast<double>(b.loader->Screws().size());
    state.counters["frame_share"] =
        benchmark::Counter(static_cast<double>(state.iterations()) * FRAME,
                           benchmark::Counter::kIsRate | benchmark::Counter::kInvert);
}
BENCHMARK(BM_BoardFrame)->Unit(benchmark::kMicrosecond);

void BM_LoadStageWarmPools(benchmark::State& state) {
    Board b;
    StageData stage = BusyStage();
    b.loader->LoadStage(stage);  // warms pools and the cut plank pictures
    b.loader->UnloadStage(false);
    b.app.Step(FRAME);
    for (auto _ : state) {
        b.loader->LoadStage(stage);
        state.PauseTiming();
        b.loader->UnloadStage(false);
        b.app.Step(FRAME);  // lets the tween engine drop the cases the load and unload left
        state.ResumeTiming();
    }
}
BENCHMARK(BM_LoadStageWarmPools)->Unit(benchmark::kMicrosecond);

}  // namespace

BENCHMARK_MAIN();
