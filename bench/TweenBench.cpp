// Tween engine benchmarks: stepping many float animations against tweeny, and heap use per frame in a
// steady state. Prints ours/tweeny ratios and the bytes allocated per frame at the end.
#include <benchmark/benchmark.h>

#include <atomic>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <map>
#include <new>
#include <string>
#include <vector>

#include <tweeny/tweeny.h>

#include "framework/tween/TransformTweenCases.h"
#include "framework/tween/Tween.h"
#include "framework/tween/TweenHost.h"
#include "platform/core/GameObject.h"
#include "platform/loop/App.h"
#include "platform/util/Log.h"

// Every heap allocation of the process is counted while this is on.
namespace {
std::atomic<bool> gCounting{false};
std::atomic<uint64_t> gBytes{0};
std::atomic<uint64_t> gAllocations{0};

void* Allocate(std::size_t size) {
    if (gCounting.load(std::memory_order_relaxed)) {
        gBytes.fetch_add(size, std::memory_order_relaxed);
        gAllocations.fetch_add(1, std::memory_order_relaxed);
    }
    if (void* p = std::malloc(size ? size : 1)) return p;
    throw std::bad_alloc();
}
}  // namespace

void* operator new(std::size_t size) {
    return Allocate(size);
}
void* operator new[](std::size_t size) {
    return Allocate(size);
}
void operator delete(void* p) noexcept {
    std::free(p);
}
void operator delete[](void* p) noexcept {
    std::free(p);
}
void operator delete(void* p, std::size_t) noexcept {
    std::free(p);
}
void operator delete[](void* p, std::size_t) noexcept {
    std::free(p);
}

using namespace Tallowick;

namespace {

constexpr int FRAMES = 600;
constexpr float DT = 1.0f / 60.0f;
constexpr int DT_MS = 16;
// Long enough that every animation is still running after the 600 frames.
constexpr float DURATION_S = 30.0f;
constexpr uint16_t DURATION_MS = 30000;

// One engine with its host, made and torn down around each measured run.
struct Engine {
    explicit Engine(int capacity) {
        Platform::Log::SetConsoleEnabled(false);
        Tween::Reset();
        auto* host = Platform::GameObject::Create("Tween")->AddComponent<TweenHost>();
        host->Init(capacity, 30, 30, false);
    }
    ~Engine() { Tween::Reset(); }
    Platform::App app;
};

void BM_OursFloat(benchmark::State& state) {
    const int n = static_cast<int>(state.range(0));
    std::vector<float> out(static_cast<std::size_t>(n));
    for (auto _ : state) {
        state.PauseTiming();
        {
            Engine engine(n);
            for (int i = 0; i < n; ++i) {
                float* slot = &out[static_cast<std::size_t>(i)];
                Tween::DoFloat(0, 1, DURATION_S + 0.001f * static_cast<float>(i % 100), [slot](float v) {
                    *slot = v;
                })->SetEasing(Ease::Type::QuadOut);
            }
            state.ResumeTiming();
            for (int f = 0; f < FRAMES; ++f)
                engine.app.Step(DT);
            state.PauseTiming();
            benchmark::DoNotOptimize(out.data());
            if (Tween::Count(UpdateMethod::Frame) != n) state.SkipWithError("an animation finished early");
        }
        state.ResumeTiming();
    }
    state.SetItemsProcessed(state.iterations() * n * FRAMES);
}

// tweeny's lean form: the stepped value is returned and stored by the caller.
void BM_TweenyFloat(benchmark::State& state) {
    const int n = static_cast<int>(state.range(0));
    std::vector<float> out(static_cast<std::size_t>(n));
    for (auto _ : state) {
        state.PauseTiming();
        std::vector<tweeny::tween<float>> tweens;
        tweens.reserve(static_cast<std::size_t>(n));
        for (int i = 0; i < n; ++i)
            tweens.push_back(tweeny::from(0.0f)
                                 .to(1.0f)
                                 .during(static_cast<uint16_t>(DURATION_MS + 1 * (i % 100)))
                                 .via(tweeny::easing::quadraticOut));
        state.ResumeTiming();
        for (int f = 0; f < FRAMES; ++f)
            for (int i = 0; i < n; ++i)
                out[static_cast<std::size_t>(i)] = tweens[static_cast<std::size_t>(i)].step(DT_MS);
        state.PauseTiming();
        benchmark::DoNotOptimize(out.data());
        if (tweens.back().progress() >= 1.0f) state.SkipWithError("an animation finished early");
        tweens.clear();
        state.ResumeTiming();
    }
    state.SetItemsProcessed(state.iterations() * n * FRAMES);
}

// tweeny writing through a step callback, as our cases do.
void BM_TweenyFloatCallback(benchmark::State& state) {
    const int n = static_cast<int>(state.range(0));
    std::vector<float> out(static_cast<std::size_t>(n));
    for (auto _ : state) {
        state.PauseTiming();
        std::vector<tweeny::tween<float>> tweens;
        tweens.reserve(static_cast<std::size_t>(n));
        for (int i = 0; i < n; ++i) {
            float* slot = &out[static_cast<std::size_t>(i)];
            tweens.push_back(tweeny::from(0.0f)
                                 .to(1.0f)
                                 .during(static_cast<uint16_t>(DURATION_MS + 1 * (i % 100)))
                                 .via(tweeny::easing::quadraticOut)
                                 .onStep([slot](float v) {
                                     *slot = v;
                                     return false;
                                 }));
        }
        state.ResumeTiming();
        for (int f = 0; f < FRAMES; ++f)
            for (auto& t : tweens)
                t.step(DT_MS);
        state.PauseTiming();
        benchmark::DoNotOptimize(out.data());
        tweens.clear();
        state.ResumeTiming();
    }
    state.SetItemsProcessed(state.iterations() * n * FRAMES);
}

// Repeated, and compared by the fastest repetition: the machine may be busy with other work.
constexpr int REPETITIONS = 5;
BENCHMARK(BM_OursFloat)->Arg(1000)->Arg(10000)->Repetitions(REPETITIONS)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_TweenyFloat)->Arg(1000)->Arg(10000)->Repetitions(REPETITIONS)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_TweenyFloatCallback)
    ->Arg(1000)
    ->Arg(10000)
    ->Repetitions(REPETITIONS)
    ->Unit(benchmark::kMillisecond);

// A steady state of 300 running cases of the kinds the game uses; counts heap bytes over 600 frames.
uint64_t gSteadyBytesPerFrame = UINT64_MAX;

void BM_SteadyStateAllocations(benchmark::State& state) {
    Engine engine(300);
    std::vector<Platform::GameObject*> objects;
    std::vector<float> values(100);
    std::vector<Platform::Color> colors(50);
    for (int i = 0; i < 100; ++i)
        objects.push_back(Platform::GameObject::Create("piece"));
    for (int i = 0; i < 100; ++i) {
        float* slot = &values[static_cast<std::size_t>(i)];
        Tween::DoFloat(0, 1, 1000, [slot](float v) { *slot = v; })->SetEasing(Ease::Type::QuadOut);
    }
    for (int i = 0; i < 50; ++i) {
        Platform::Color* slot = &colors[static_cast<std::size_t>(i)];
        Tween::DoColor({0, 0, 0, 0}, {1, 1, 1, 1}, 1000, [slot](Platform::Color c) { *slot = c; });
    }
    for (int i = 0; i < 50; ++i)
        TransformTweenCases::DOScale(objects[static_cast<std::size_t>(i)]->transform(), 2.0f, 1000)
            ->SetEasing(Ease::Type::BackOut)
            ->OnTimeReached(0.9f, [] {});
    for (int i = 50; i < 100; ++i)
        TransformTweenCases::DOMove(objects[static_cast<std::size_t>(i)]->transform(),
                                    Platform::Vector3{1, 2, 3}, 1000, 0.5f);
    for (int i = 0; i < 50; ++i)
        Tween::DelayedCall(1000, [] {});
    engine.app.StepFrames(10, DT);  // past the delays, into the steady state

    uint64_t bytes = 0, frames = 0;
    for (auto _ : state) {
        gBytes = 0;
        gCounting = true;
        for (int f = 0; f < FRAMES; ++f)
            engine.app.Step(DT);
        gCounting = false;
        bytes += gBytes.load();
        frames += FRAMES;
    }
    if (Tween::Count(UpdateMethod::Frame) != 300) state.SkipWithError("cases finished early");
    gSteadyBytesPerFrame = frames ? bytes / frames : 0;
    state.counters["bytes_per_frame"] = static_cast<double>(bytes) / static_cast<double>(frames);
    state.counters["allocations"] = static_cast<double>(gAllocations.load());
}

BENCHMARK(BM_SteadyStateAllocations)->Iterations(3)->Unit(benchmark::kMillisecond);

// Keeps the fastest repetition of each benchmark so that the ratios can be printed after the table.
class RatioReporter : public benchmark::ConsoleReporter {
public:
    void ReportRuns(const std::vector<Run>& runs) override {
        for (const Run& r : runs) {
            if (r.run_type != Run::RT_Iteration) continue;
            const std::string name =
                r.run_name.function_name + (r.run_name.args.empty() ? "" : "/" + r.run_name.args);
            auto [it, fresh] = times.try_emplace(name, r.GetAdjustedRealTime());
            if (!fresh && r.GetAdjustedRealTime() < it->second) it->second = r.GetAdjustedRealTime();
        }
        ConsoleReporter::ReportRuns(runs);
    }
    std::map<std::string, double> times;
};

}  // namespace

int main(int argc, char** argv) {
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 1;
    RatioReporter reporter;
    benchmark::RunSpecifiedBenchmarks(&reporter);
    benchmark::Shutdown();

    std::printf("\nours / tweeny (fastest of %d runs of %d frames, lower is better; goal <= 0.50):\n",
                REPETITIONS, FRAMES);
    for (const char* arg : {"1000", "10000"}) {
        const int n = std::atoi(arg);
        auto ours = reporter.times.find(std::string("BM_OursFloat/") + arg);
        auto lean = reporter.times.find(std::string("BM_TweenyFloat/") + arg);
        auto callback = reporter.times.find(std::string("BM_TweenyFloatCallback/") + arg);
        if (ours == reporter.times.end()) continue;
        if (lean != reporter.times.end())
            std::printf("  %5d animations: %.2f against tweeny returning values\n", n,
                        ours->second / lean->second);
        if (callback != reporter.times.end())
            std::printf("  %5d animations: %.2f against tweeny with step callbacks\n", n,
                        ours->second / callback->second);
    }
    if (gSteadyBytesPerFrame != UINT64_MAX)
        std::printf("steady state, 300 running cases: %llu bytes allocated per frame\n",
                    static_cast<unsigned long long>(gSteadyBytesPerFrame));
    return 0;
}
