// Raising a game event: a typed event that nobody hears against a line formatted for nobody (what every
// event cost before the transcript became an adapter), and the transcript's line when someone listens.
#include <benchmark/benchmark.h>

#include <fmt/format.h>

#include <string>

#include "board/BoardEvents.h"
#include "framework/utils/Callbacks.h"
#include "framework/utils/Events.h"
#include "startup/GameTranscript.h"

using namespace Tallowick;

namespace {

const Platform::Vector3 AT{-3.25f, 4.5f, 0};

void BM_TypedEventNobodyListens(benchmark::State& state) {
    for (auto _ : state) {
        Events<BoardEvent::ScrewMoved>::Raise({nullptr, AT});
        benchmark::ClobberMemory();
    }
}
BENCHMARK(BM_TypedEventNobodyListens);

// The peer: the line made whether or not anybody reads it.
void BM_FormattedLineNobodyListens(benchmark::State& state) {
    MulticastCallback<const std::string&> lines;
    for (auto _ : state) {
        lines.Invoke(fmt::format("screw-moved {:.2f} {:.2f}", AT.x, AT.y));
        benchmark::ClobberMemory();
    }
}
BENCHMARK(BM_FormattedLineNobodyListens);

void BM_TranscriptListening(benchmark::State& state) {
    std::size_t length = 0;
    auto token = GameTranscript::Listen([&](const std::string& line) { length += line.size(); });
    for (auto _ : state)
        Events<BoardEvent::ScrewMoved>::Raise({nullptr, AT});
    GameTranscript::Stop(token);
    benchmark::DoNotOptimize(length);
}
BENCHMARK(BM_TranscriptListening);

}  // namespace

BENCHMARK_MAIN();
