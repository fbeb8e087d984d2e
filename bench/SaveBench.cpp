// Cost of a save point on the main thread and of the write behind it, with 30 records of the game's kinds.
#include <benchmark/benchmark.h>
#include <unistd.h>

#include <filesystem>

#include "framework/save/SaveController.h"
#include "framework/save/SaveFileCodec.h"
#include "framework/save/Serializer.h"
#include "framework/save/SimpleSaves.h"
#include "platform/loop/App.h"
#include "platform/storage/Storage.h"
#include "platform/util/Log.h"

using namespace Tallowick;

namespace {

// Measures the steps of saving and loading apart from each other: the save call with and without a
// change, flush and snapshot, encoding, encoding with the file write, and decoding. Each benchmark
// builds a SaveFixture, which points storage at a temporary directory, registers 30 records and
// saves them once before the timed loop starts. The record types describe themselves through a
// static Fields() that pairs each saved name with a member pointer. SaveController is reached
// through static calls, so fixtures have to follow one another and not overlap.
struct LevelRecord final : SaveRecord<LevelRecord> {
    int32_t displayLevelNumber = 41, realLevelNumber = 17, maxReachedLevel = 41, lastRandomLevel = -1;
    bool isPlayingRandomLevel = true;
    static constexpr auto Fields() {
        return std::tuple{SaveField("displayLevelNumber", &LevelRecord::displayLevelNumber),
                          SaveField("realLevelNumber", &LevelRecord::realLevelNumber),
                          SaveField("maxReachedLevel", &LevelRecord::maxReachedLevel),
                          SaveField("lastRandomLevel", &LevelRecord::lastRandomLevel),
                          SaveField("isPlayingRandomLevel", &LevelRecord::isPlayingRandomLevel)};
    }
};
// Not a SaveRecord, as it is stored only as an element of AudioRecord's list. A member may share
// the struct's name only while the struct declares no constructor; adding one stops this from
// compiling.
struct Volume {
    int32_t AudioType = 0;
    float Volume = 0.8f;
    static constexpr auto Fields() {
        return std::tuple{SaveField("AudioType", &Volume::AudioType), SaveField("Volume", &Volume::Volume)};
    }
};
struct AudioRecord final : SaveRecord<AudioRecord> {
    std::vector<Volume> VolumeDatas{{0, 0.8f}, {1, 0.35f}};
    static constexpr auto Fields() { return std::tuple{SaveField("VolumeDatas", &AudioRecord::VolumeDatas)}; }
};
struct LivesRecord final : SaveRecord<LivesRecord> {
    int32_t livesCount = 4;
    int64_t date = 638515766732500000;
    bool infiniteLives = false;
    static constexpr auto Fields() {
        return std::tuple{SaveField("livesCount", &LivesRecord::livesCount),
                          SaveField("date", &LivesRecord::date),
                          SaveField("infiniteLives", &LivesRecord::infiniteLives)};
    }
};
struct TutorialRecord final : SaveRecord<TutorialRecord> {
    bool isFinished = true;
    int32_t progress = 3;
    static constexpr auto Fields() {
        return std::tuple{SaveField("isFinished", &TutorialRecord::isFinished),
                          SaveField("progress", &TutorialRecord::progress)};
    }
};
struct PowerUpRecord final : SaveRecord<PowerUpRecord> {
    int32_t amount = 2;
    bool isUnlocked = true;
    static constexpr auto Fields() {
        return std::tuple{SaveField("amount", &PowerUpRecord::amount),
                          SaveField("isUnlocked", &PowerUpRecord::isUnlocked)};
    }
};

// Starts the save in a fresh directory with 30 records, each flushed once so every text is present.
class SaveFixture {
public:
    SaveFixture() {
        // The process id keeps two benchmark processes apart. Fixtures within one process reuse
        // the same name, which works because each removes the directory when it ends.
        dir_ = (std::filesystem::temp_directory_path() / ("tw_save_bench_" + std::to_string(::getpid())))
                   .string();
        std::filesystem::create_directories(dir_);
        // Set before Init and the first save, so that the save file lands in the temporary
        // directory.
        Platform::Storage::SetPersistentDataPath(dir_);
        Platform::Log::SetConsoleEnabled(false);
        SaveController::Init(0, false, -1);
        // The returned objects are ignored: asking for a name is what registers its record. The
        // calls add up to 6 + 5 + 4 + 12 + 3 = 30.
        SaveController::GetSaveObject<LevelRecord>("level");
        SaveController::GetSaveObject<AudioRecord>("audio");
        SaveController::GetSaveObject<LivesRecord>("Lives");
        SaveController::GetSaveObject<SimpleBoolSave>("haptic");
        SaveController::GetSaveObject<SimpleIntSave>("currency:0");
        SaveController::GetSaveObject<SimpleIntSave>("Skin Controller Save");
        for (const char* id : {"FirstLevel", "PURemovePlank", "PUExtraHole", "PURemoveScrew", "PUTimer"})
            SaveController::GetSaveObject<TutorialRecord>(std::string("TUTORIAL:").append(id));
        for (const char* type : {"DestroyPlank", "AddExtraHole", "RemoveScrew", "Timer"})
            SaveController::GetSaveObject<PowerUpRecord>(std::string("powerUp_").append(type));
        for (int i = 0; i < 12; ++i)
            SaveController::GetSaveObject<SimpleBoolSave>("skin_" + std::to_string(i));
        SaveController::GetSaveObject<SimpleBoolSave>("CurrencyProduct_coins_small");
        SaveController::GetSaveObject<SimpleBoolSave>("CurrencyProduct_coins_big");
        SaveController::GetSaveObject<SimpleLongSave>("TimerProduct_daily");
        // Done here, so the timed loops do not pay for the first save of all the records.
        SaveController::Save(true, false);
    }
    ~SaveFixture() {
        // Shutdown comes before the copy and the removal, so the controller is done with the
        // directory when it disappears.
        SaveController::Shutdown();
        Platform::Log::SetConsoleEnabled(true);
        // Setting this variable to a path keeps a copy of the save file. Each fixture overwrites
        // it, so the copy left at the end is from the last one destroyed.
        if (const char* keep = std::getenv("TW_SAVE_BENCH_KEEP"))
            std::filesystem::copy_file(dir_ + "/save", keep,
                                       std::filesystem::copy_options::overwrite_existing);
        std::filesystem::remove_all(dir_);
    }
    std::size_t records() const { return SaveController::CurrentSave()->saveObjectsList.size(); }
    std::size_t fileBytes() const { return std::filesystem::file_size(dir_ + "/save"); }

private:
    std::string dir_;
    // As a member it exists before the constructor body calls SaveController and is destroyed
    // after Shutdown has returned.
    Platform::App app_;
};

// What a save point costs the frame: flush, texts, snapshot, hand-over to the write thread.
void BM_SavePointMainThread(benchmark::State& state) {
    SaveFixture fixture;
    for (auto _ : state) {
        // The mark is the one difference from the loop of BM_SavePointNothingChanged, which calls
        // Save with the same arguments.
        SaveController::MarkAsSaveIsRequired();
        SaveController::Save(false, true);
    }
    // The file size is read below, so pending writes must finish first. The wait stands outside
    // the loop and is not part of the measured time.
    SaveController::WaitForWrites();
    state.counters["records"] = static_cast<double>(fixture.records());
    state.counters["file_bytes"] = static_cast<double>(fixture.fileBytes());
}
BENCHMARK(BM_SavePointMainThread)->Unit(benchmark::kMicrosecond);

// The usual save point: every record's text compared with the file's, nothing to write.
void BM_SavePointNothingChanged(benchmark::State& state) {
    SaveFixture fixture;
    // Lets any write left from the fixture finish, so that it does not compete with the timed
    // loop.
    SaveController::WaitForWrites();
    for (auto _ : state)
        SaveController::Save(false, true);
    state.counters["records"] = static_cast<double>(fixture.records());
}
BENCHMARK(BM_SavePointNothingChanged)->Unit(benchmark::kMicrosecond);

void BM_FlushAndSnapshot(benchmark::State& state) {
    SaveFixture fixture;
    // The current save is handed out as const, while Flush needs a mutable object.
    auto* save = const_cast<GlobalSave*>(SaveController::CurrentSave());
    for (auto _ : state) {
        save->Flush(true);
        benchmark::DoNotOptimize(save->Snapshot());
    }
}
BENCHMARK(BM_FlushAndSnapshot)->Unit(benchmark::kMicrosecond);

// The write thread's work: encode and replace the file (with its sync to disk).
void BM_WriteThreadEncode(benchmark::State& state) {
    SaveFixture fixture;
    // Taken once before the loop, so the time covers encoding alone and every pass encodes the
    // same image.
    const SaveImage image = SaveController::CurrentSave()->Snapshot();
    std::size_t bytes = 0;
    for (auto _ : state)
        bytes = SaveFileCodec::Encode(image).size();
    state.counters["file_bytes"] = static_cast<double>(bytes);
}
BENCHMARK(BM_WriteThreadEncode)->Unit(benchmark::kMicrosecond);

void BM_WriteThreadEncodeAndReplaceFile(benchmark::State& state) {
    SaveFixture fixture;
    const SaveImage image = SaveController::CurrentSave()->Snapshot();
    for (auto _ : state)
        benchmark::DoNotOptimize(Serializer::Serialize(image, "save"));
}
BENCHMARK(BM_WriteThreadEncodeAndReplaceFile)->Unit(benchmark::kMicrosecond);

void BM_LoadDecode(benchmark::State& state) {
    SaveFixture fixture;
    // Encoded in memory beforehand: the loop measures decoding without reading the disk.
    const std::vector<uint8_t> bytes = SaveFileCodec::Encode(SaveController::CurrentSave()->Snapshot());
    for (auto _ : state)
        benchmark::DoNotOptimize(SaveFileCodec::Decode(bytes));
    state.counters["file_bytes"] = static_cast<double>(bytes.size());
}
BENCHMARK(BM_LoadDecode)->Unit(benchmark::kMicrosecond);

}  // namespace

BENCHMARK_MAIN();
