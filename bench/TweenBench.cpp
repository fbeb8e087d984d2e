// Tween engine benchmarks: stepping many float animations against tweeny, and heap use per frame in a
// steady state. Prints ours/tweeny ratios and the bytes allocated per frame at the end.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <atomic>
#include <chrono>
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

#include "CountingAllocator.h"

using namespace Tallowick;

namespace {

// Compares the tween engine with tweeny in two ways and measures its heap use. The registered
// benchmarks run first, and RatioReporter keeps their fastest times, from which main prints the
// first ratios. Then main calls RunPairs once for each kind of animation, outside the benchmark
// library, and reports the worst ratio. Our side is driven by stepping a whole App, tweeny's by
// stepping each tween in a loop. gSteadyBytesPerFrame carries the heap figure from its benchmark
// to main, so the printing has to come after the benchmarks have run.
constexpr int FRAMES = 600;
constexpr float DT = 1.0f / 60.0f;
// tweeny is stepped in whole milliseconds, so its clock runs slightly behind ours: 600 frames make
// 9.6 s there and 10 s here, both about a third of the duration.
constexpr int DT_MS = 16;
// Long enough that every animation is still running after the 600 frames.
constexpr float DURATION_S = 30.0f;
// The benchmarks add up to 99 ms to this. 30,099 still fits 16 bits, whose limit is 65,535; a base
// above 65,436 would wrap.
constexpr uint16_t DURATION_MS = 30000;

// One engine with its host, made and torn down around each measured run.
struct Engine {
    // The App member is built before this body runs, so the host object is created with an App in
    // place. The reset drops tween state left by an earlier engine.
    explicit Engine(int capacity) {
        Platform::Log::SetConsoleEnabled(false);
        Tween::Reset();
        auto* host = Platform::GameObject::Create("Tween")->AddComponent<TweenHost>();
        host->Init(capacity, 30, 30, false);
    }
    // The body runs before the App member is destroyed, so the tweens are dropped while the
    // objects they may point at still exist.
    ~Engine() { Tween::Reset(); }
    Platform::App app;
};

void BM_OursFloat(benchmark::State& state) {
    const int n = static_cast<int>(state.range(0));
    std::vector<float> out(static_cast<std::size_t>(n));
    for (auto _ : state) {
        state.PauseTiming();
        {
            // The inner block ends the engine's life while the timer is paused, which keeps the
            // teardown out of the figure.
            Engine engine(n);
            for (int i = 0; i < n; ++i) {
                // The callback keeps a raw pointer into out, so the vector must not be resized
                // while the engine lives.
                float* slot = &out[static_cast<std::size_t>(i)];
                // Durations spread from 30.000 to 30.099 s, the same spread in milliseconds as on
                // tweeny's side.
                Tween::DoFloat(0, 1, DURATION_S + 0.001f * static_cast<float>(i % 100), [slot](float v) {
                    *slot = v;
                })->SetEasing(Ease::Type::QuadOut);
            }
            state.ResumeTiming();
            for (int f = 0; f < FRAMES; ++f)
                engine.app.Step(DT);
            state.PauseTiming();
            benchmark::DoNotOptimize(out.data());
            // An animation that ended would leave less work for the remaining frames and flatter
            // the result, so all n must still be counted.
            if (Tween::Count(UpdateMethod::Frame) != n) state.SkipWithError("an animation finished early");
        }
        // The timer has to be running again at the end of the pass, because the next one starts by
        // pausing it.
        state.ResumeTiming();
    }
    // One item is one animation stepped by one frame: with 1,000 animations a pass counts 600,000.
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
        // Cleared while the timer is paused, so that destroying the tweens is not measured.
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
                                     // Returning true would make tweeny drop the callback after
                                     // its first step.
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
// The Arg values are repeated as text in main, which looks the results up by them; a size added
// here is not printed there by itself.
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
    // The capacity equals the number of cases started below: 100 floats, 50 colours, 50 scales, 50
    // moves and 50 delayed calls.
    Engine engine(300);
    std::vector<Platform::GameObject*> objects;
    std::vector<float> values(100);
    std::vector<Platform::Color> colors(50);
    for (int i = 0; i < 100; ++i)
        objects.push_back(Platform::GameObject::Create("piece"));
    for (int i = 0; i < 100; ++i) {
        // Both value vectors get their full size up front, since the callbacks hold pointers to
        // their elements.
        float* slot = &values[static_cast<std::size_t>(i)];
        Tween::DoFloat(0, 1, 1000, [slot](float v) { *slot = v; })->SetEasing(Ease::Type::QuadOut);
    }
    for (int i = 0; i < 50; ++i) {
        Platform::Color* slot = &colors[static_cast<std::size_t>(i)];
        Tween::DoColor({0, 0, 0, 0}, {1, 1, 1, 1}, 1000, [slot](Platform::Color c) { *slot = c; });
    }
    // Scales use objects 0 to 49 and moves 50 to 99, so no object carries two cases.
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
        // Counting stops before the total is read, so the work of the benchmark loop between
        // passes stays out of it.
        gCounting = false;
        bytes += gBytes.load();
        frames += FRAMES;
    }
    // Still 300 after the last frame means that none of the cases ended and the counted frames all
    // carried the full load.
    if (Tween::Count(UpdateMethod::Frame) != 300) state.SkipWithError("cases finished early");
    // Whole-number division: 900 bytes over 1,800 frames gives 0 here, while the counter below
    // shows 0.5.
    gSteadyBytesPerFrame = frames ? bytes / frames : 0;
    state.counters["bytes_per_frame"] = static_cast<double>(bytes) / static_cast<double>(frames);
    state.counters["allocations"] = static_cast<double>(gAllocations.load());
}

// The fixed count gives 1,800 measured frames, about 30 s of animation time, far short of the
// 1,000 s the cases last.
BENCHMARK(BM_SteadyStateAllocations)->Iterations(3)->Unit(benchmark::kMillisecond);

// The game's kinds of animation against tweeny doing the same job, the two sides taking turns: each pair
// steps both for the same frames back to back, so a busy machine slows both alike; the median of the pairs'
// ratios is the figure. Every animation hands its value to a target, as the game's do.
enum class Kind { Float, Position, Scale, Colour };
constexpr int PAIR_ANIMATIONS = 5000;
constexpr int PAIR_FRAMES = 40;
// Our side plays 41 x 40 = 1,640 frames in one engine, about 27.3 s of the 30 s the shortest
// animation lasts. At 1,800 frames animations begin to end, so raising either number may call for
// a longer DURATION_S.
constexpr int PAIRS = 41;

// These are quotients of times, so a value below 1 means that our engine took less time than
// tweeny.
struct PairResult {
    double ratio = 0;                // ours / tweeny, each side's lower-quartile turn
    double fastest = 0, middle = 0;  // the same from each side's tenth and middle turns
};

float Duration(int i) {
    return DURATION_S + 0.001f * static_cast<float>(i % 100);
}
// The same length as Duration(i) in milliseconds: for i = 142 both add 42 ms, giving 30,042.
uint16_t DurationMs(int i) {
    return static_cast<uint16_t>(DURATION_MS + i % 100);
}

// Sets up both sides for one kind of animation, lets them take turns and compares their times. The
// same animations run on through all the turns; nothing is restarted between pairs.
PairResult RunPairs(Kind kind) {
    const int n = PAIR_ANIMATIONS;
    Engine engine(n);
    std::vector<Platform::GameObject*> ours, theirs;
    // The first half receives our values and the second half tweeny's, so the sides never write to
    // the same element.
    std::vector<float> values(static_cast<std::size_t>(n) * 2);
    std::vector<Platform::Color> colours(static_cast<std::size_t>(n) * 2);
    // The other kinds write to the vectors above and need no objects. The first n objects are
    // ours, the next n are tweeny's.
    if (kind == Kind::Position || kind == Kind::Scale)
        for (int i = 0; i < 2 * n; ++i)
            (i < n ? ours : theirs).push_back(Platform::GameObject::Create("piece"));
    for (int i = 0; i < n; ++i) {
        const auto at = static_cast<std::size_t>(i);
        switch (kind) {
            case Kind::Float:
                Tween::DoFloat(0, 1, Duration(i), [slot = &values[at]](float v) {
                    *slot = v;
                })->SetEasing(Ease::Type::QuadOut);
                break;
            case Kind::Position:
                TransformTweenCases::DOMove(ours[at]->transform(), {1, 2, 0}, Duration(i))
                    ->SetEasing(Ease::Type::QuadOut);
                break;
            case Kind::Scale:
                // A single factor for all axes; tweeny's side below gets the same target written
                // out as (2, 2, 2).
                TransformTweenCases::DOScale(ours[at]->transform(), 2.0f, Duration(i))
                    ->SetEasing(Ease::Type::QuadOut);
                break;
            case Kind::Colour:
                Tween::DoColor({0, 0, 0, 0}, {1, 1, 1, 1}, Duration(i),
                               [slot = &colours[at]](Platform::Color c) { *slot = c; })
                    ->SetEasing(Ease::Type::QuadOut);
                break;
        }
    }
    // tweeny's lean form, the quicker of its two: the stepped value is returned and the caller hands it on.
    std::vector<tweeny::tween<float>> floats;
    std::vector<tweeny::tween<float, float, float>> triples;
    std::vector<tweeny::tween<float, float, float, float>> quads;
    for (int i = 0; i < n; ++i) {
        if (kind == Kind::Float)
            floats.push_back(
                tweeny::from(0.0f).to(1.0f).during(DurationMs(i)).via(tweeny::easing::quadraticOut));
        if (kind == Kind::Position || kind == Kind::Scale) {
            const Platform::Transform& t = theirs[static_cast<std::size_t>(i)]->transform();
            const bool move = kind == Kind::Position;
            // tweeny needs its start value now, so it is read from the object, which nothing has
            // animated yet.
            const Platform::Vector3 from = move ? t.position() : t.localScale();
            const Platform::Vector3 to = move ? Platform::Vector3{1, 2, 0} : Platform::Vector3{2, 2, 2};
            triples.push_back(tweeny::from(from.x, from.y, from.z)
                                  .to(to.x, to.y, to.z)
                                  .during(DurationMs(i))
                                  .via(tweeny::easing::quadraticOut));
        }
        if (kind == Kind::Colour)
            quads.push_back(tweeny::from(0.0f, 0.0f, 0.0f, 0.0f)
                                .to(1.0f, 1.0f, 1.0f, 1.0f)
                                .during(DurationMs(i))
                                .via(tweeny::easing::quadraticOut));
    }
    // One frame of tweeny's side. Floats and colours go to the upper half of their vectors, so
    // tween 3 writes to element 5,003; the triples go to the transforms of its own objects.
    const auto stepTweeny = [&] {
        const auto half = static_cast<std::size_t>(n);
        for (std::size_t i = 0; i < floats.size(); ++i)
            values[half + i] = floats[i].step(DT_MS);
        for (std::size_t i = 0; i < triples.size(); ++i) {
            const auto v = triples[i].step(DT_MS);
            Platform::Transform& t = theirs[i]->transform();
            if (kind == Kind::Position)
                t.SetPosition({v[0], v[1], v[2]});
            else
                t.SetLocalScale({v[0], v[1], v[2]});
        }
        for (std::size_t i = 0; i < quads.size(); ++i) {
            const auto v = quads[i].step(DT_MS);
            colours[half + i] = {v[0], v[1], v[2], v[3]};
        }
    };
    const auto clock = [] { return std::chrono::steady_clock::now(); };
    std::vector<double> oursTimes, theirTimes;
    for (int p = 0; p < PAIRS; ++p) {
        const auto t0 = clock();
        for (int f = 0; f < PAIR_FRAMES; ++f)
            engine.app.Step(DT);
        // This reading ends our turn and starts tweeny's, so nothing falls between the two.
        const auto t1 = clock();
        for (int f = 0; f < PAIR_FRAMES; ++f)
            stepTweeny();
        const auto t2 = clock();
        // Stored after both turns have been clocked, so growth of these vectors is not timed.
        oursTimes.push_back(std::chrono::duration<double>(t1 - t0).count());
        theirTimes.push_back(std::chrono::duration<double>(t2 - t1).count());
    }
    benchmark::DoNotOptimize(values.data());
    benchmark::DoNotOptimize(colours.data());
    // This runs outside a benchmark and has no state to mark as failed. The warning goes to stderr
    // and the ratios are still returned.
    if (Tween::Count(UpdateMethod::Frame) != n)
        std::fprintf(stderr, "tw_bench_tween: animations ended early\n");
    // A busy machine only ever slows a turn down: each side counts by its quicker turns.
    const auto quantile = [](std::vector<double> v, double q) {
        std::sort(v.begin(), v.end());
        // With 41 turns the positions are whole: 0.1 picks index 4, 0.25 index 10 and 0.5 index 20
        // of the sorted times.
        return v[static_cast<std::size_t>(q * static_cast<double>(v.size() - 1))];
    };
    // Each side is sorted by itself, so a quotient can set turns from different pairs against each
    // other.
    return {quantile(oursTimes, 0.25) / quantile(theirTimes, 0.25),
            quantile(oursTimes, 0.1) / quantile(theirTimes, 0.1),
            quantile(oursTimes, 0.5) / quantile(theirTimes, 0.5)};
}

// Keeps the fastest repetition of each benchmark so that the ratios can be printed after the table.
class RatioReporter : public benchmark::ConsoleReporter {
public:
    void ReportRuns(const std::vector<Run>& runs) override {
        for (const Run& r : runs) {
            // Repetitions also yield aggregate rows such as the mean and the standard deviation. A
            // deviation is usually far smaller than a run's time and would be kept as the fastest.
            if (r.run_type != Run::RT_Iteration) continue;
            // Gives keys such as "BM_OursFloat/1000", without the repetition suffix of the full
            // name; main searches for exactly this form.
            const std::string name =
                r.run_name.function_name + (r.run_name.args.empty() ? "" : "/" + r.run_name.args);
            // The first repetition inserts its time and later ones replace it only when lower: 12,
            // 10, 11 leaves 10.
            auto [it, fresh] = times.try_emplace(name, r.GetAdjustedRealTime());
            if (!fresh && r.GetAdjustedRealTime() < it->second) it->second = r.GetAdjustedRealTime();
        }
        // Without this call to the base class the usual console table would not appear.
        ConsoleReporter::ReportRuns(runs);
    }
    std::map<std::string, double> times;
};

}  // namespace

int main(int argc, char** argv) {
    benchmark::Initialize(&argc, argv);
    // Initialize removes the options it knows from argv, so anything left over is unknown and ends
    // the program.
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
        // A benchmark filter can leave out any of the three. Without our time there is no ratio
        // for this size; without one of tweeny's, only that line is dropped.
        if (ours == reporter.times.end()) continue;
        if (lean != reporter.times.end())
            std::printf("  %5d animations: %.2f against tweeny returning values\n", n,
                        ours->second / lean->second);
        if (callback != reporter.times.end())
            std::printf("  %5d animations: %.2f against tweeny with step callbacks\n", n,
                        ours->second / callback->second);
    }
    std::printf(
        "\nours / tweeny returning values, %d turns each of %d frames taken in pairs, %d animations\n"
        "(lower-quartile turns; in brackets the tenth and the middle turns):\n",
        PAIRS, PAIR_FRAMES, PAIR_ANIMATIONS);
    double worst = 0;
    for (auto [kind, name] : {std::pair{Kind::Float, "float"}, std::pair{Kind::Position, "position"},
                              std::pair{Kind::Scale, "scale"}, std::pair{Kind::Colour, "colour"}}) {
        // Each call builds its own Engine, so the kinds do not share running tweens. These pairs
        // run whatever filter was given to the benchmarks.
        const PairResult r = RunPairs(kind);
        worst = std::max(worst, r.ratio);
        std::printf("  %-9s %.2f  (%.2f, %.2f)\n", name, r.ratio, r.fastest, r.middle);
    }
    std::printf("goal|4|tween engine / tweeny, worst of float, move, scale, colour|%.2f|ratio|<= 0.50\n",
                worst);
    // The largest value marks that the steady-state benchmark did not run. Zero could not serve,
    // as it is a possible result.
    if (gSteadyBytesPerFrame != UINT64_MAX)
        std::printf("steady state, 300 running cases: %llu bytes allocated per frame\n",
                    static_cast<unsigned long long>(gSteadyBytesPerFrame));
    return 0;
}
