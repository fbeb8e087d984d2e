/*
 * Drives the save controller through a simulated app and a fixed clock, then checks the log and
 * the file it leaves on disk. Records are fetched by name or hash, changed in place and written at
 * save points: the auto-save timer, loss of focus, quitting or a direct Save call. The controller
 * is static, so the fixture has to shut it down between tests and between simulated runs. Writes
 * may finish in the background, which is why tests call WaitForWrites before they look at the
 * result. One group replaces the storage wrapper with a gate to hold or fail writes, and the last
 * test kills a real child process in the middle of writing.
 */
#include <gtest/gtest.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <atomic>
#include <condition_variable>
#include <filesystem>
#include <fstream>
#include <mutex>

#include "framework/save/BaseSaveWrapper.h"
#include "framework/save/SaveController.h"
#include "framework/save/SaveFileCodec.h"
#include "framework/save/SaveInitModule.h"
#include "framework/save/SimpleSaves.h"
#include "platform/core/GameObject.h"
#include "platform/core/Scene.h"
#include "platform/device/Clock.h"
#include "platform/loop/App.h"
#include "platform/storage/Storage.h"
#include "platform/util/Log.h"

using namespace Tallowick;
using Platform::LogCapture;
using Platform::LogLevel;

namespace {

// The order in Fields is the order of the keys in the stored text, and the tests compare that text
// literally, as in {"level":3,"note":""}. Swapping the two fields would break them.
class ProgressSave final : public SaveRecord<ProgressSave> {
public:
    int32_t level = 1;
    std::string note;
    int flushes = 0;  // not stored
    void Flush() override { ++flushes; }
    static constexpr auto Fields() {
        return std::tuple{SaveField("level", &ProgressSave::level), SaveField("note", &ProgressSave::note)};
    }
};

constexpr const char* SAVED = "[Save Controller]: Game is saved!";
constexpr const char* LOADED = "[Save Controller]: Save is loaded!";

// Matches the whole text at whatever level it was logged.
int Count(const LogCapture& log, std::string_view text) {
    int n = 0;
    for (auto& l : log.lines())
        n += l.text == text;
    return n;
}

// For messages whose end varies, such as a byte position or a system error; the level has to match
// too.
bool HasLineStarting(const LogCapture& log, std::string_view prefix, LogLevel level) {
    for (auto& l : log.lines())
        if (l.level == level && l.text.rfind(prefix, 0) == 0) return true;
    return false;
}

// Gives each test an empty folder of its own. The process id keeps parallel runs apart and the
// counter keeps tests of one process apart.
class SaveControllerTest : public ::testing::Test {
protected:
    void SetUp() override {
        static int counter = 0;
        dir_ = (std::filesystem::temp_directory_path() /
                ("tw_save_" + std::to_string(::getpid()) + "_" + std::to_string(++counter)))
                   .string();
        std::filesystem::remove_all(dir_);
        std::filesystem::create_directories(dir_);
        Platform::Storage::SetPersistentDataPath(dir_);
        // The data path and the clock are in place before the app exists and before a test calls
        // Init, so nothing reads the real time or a real save folder.
        Platform::Clock::SetCurrent(&clock_);
        app_ = std::make_unique<Platform::App>();
    }
    void TearDown() override {
        // The controller goes first, while the app, the clock and the folder it uses still exist.
        // The wrapper is then cleared so that a gate set by one test does not reach the next, and
        // the clock is unset before clock_ is destroyed.
        SaveController::Shutdown();
        app_.reset();
        BaseSaveWrapper::SetActiveWrapper(nullptr);
        Platform::Clock::SetCurrent(nullptr);
        std::filesystem::remove_all(dir_);
    }

    // A new process on the same device.
    void Restart(float autoSaveDelay = 0) {
        // Drops the records in memory and the app, but keeps the folder and the clock, so Init can
        // get its state from nowhere but the file. A delay of 0 means no auto-save.
        SaveController::Shutdown();
        app_.reset();
        app_ = std::make_unique<Platform::App>();
        SaveController::Init(autoSaveDelay, false, -1);
    }
    std::string SavePath() const { return dir_ + "/save"; }
    bool FileExists() const { return std::filesystem::exists(SavePath()); }
    // Uses EXPECT because the ASSERT macros need a function that returns void. Background writes
    // must be finished before the call.
    SaveImage ReadFile() const {
        std::vector<uint8_t> bytes;
        EXPECT_EQ(Platform::Storage::ReadFile(SavePath(), bytes), Platform::Storage::ReadStatus::Ok);
        return SaveFileCodec::Decode(bytes);
    }
    // saveObjects holds indexes into containers, so a record is found by going through the index
    // and comparing the name's hash. The list must be set. A name without a record gives nullopt,
    // which compares unequal to any text.
    static std::optional<std::string> TextOf(const SaveImage& image, std::string_view name) {
        for (int32_t i : *image.saveObjects)
            if (image.containers[static_cast<std::size_t>(i)].hash == NameHash(name))
                return image.containers[static_cast<std::size_t>(i)].json;
        return std::nullopt;
    }
    // Writes a file holding "level" = 7 and "audio" = {"value":0.5}.
    void WriteStartingFile() {
        // Leaves the controller running with both records in memory, so callers shut down or
        // restart before they test loading. Passing false as the second argument to Save has the
        // file on disk when the call returns, with no WaitForWrites.
        SaveController::Init(0, false, -1);
        SaveController::GetSaveObject<ProgressSave>("level")->level = 7;
        SaveController::GetSaveObject<SimpleFloatSave>("audio")->value = 0.5f;
        SaveController::Save(true, false);
    }

    std::string dir_;
    // The expected exit time and the time stamp in the backup name are both derived from this
    // moment.
    Platform::FakeClock clock_{Platform::CivilTime{2024, 5, 17, 21, 4, 33, 250}};
    std::unique_ptr<Platform::App> app_;
};

}  // namespace

// Init is deliberately not called: the request gives null and an error instead of starting the
// controller by itself.
TEST_F(SaveControllerTest, RecordsBeforeStartAreRefused) {
    LogCapture log;
    EXPECT_EQ(SaveController::GetSaveObject<ProgressSave>("level"), nullptr);
    EXPECT_TRUE(log.Contains("Save controller has not been initialized", LogLevel::Error));
    EXPECT_FALSE(SaveController::IsSaveLoaded());
}

TEST_F(SaveControllerTest, AutoSaveWritesWheneverTheFileIsBehindInScaledTime) {
    LogCapture log;
    int loadedCalls = 0;
    // Added before Init, since loading happens inside Init and a later listener would miss the
    // event.
    SaveController::OnSaveLoaded().Add([&] { ++loadedCalls; });
    SaveController::Init(5.0f, false, -1);
    // The folder is empty here, so a missing file counts as a normal first start and adds no
    // warning.
    EXPECT_EQ(log.lines().size(), 1u);
    EXPECT_TRUE(log.Contains(LOADED, LogLevel::Info));
    EXPECT_EQ(loadedCalls, 1);

    // Nothing marks the save: a changed record is reason enough.
    ProgressSave* progress = SaveController::GetSaveObject<ProgressSave>("level");
    ASSERT_NE(progress, nullptr);
    progress->level = 3;
    // With a delay of 5 s, the 11 s pass the save points at 5 and 10.
    app_->StepSeconds(11.0f);  // two save points: the first finds no file, the second nothing new
    SaveController::WaitForWrites();
    ASSERT_TRUE(FileExists());
    EXPECT_EQ(Count(log, SAVED), 1);
    EXPECT_EQ(TextOf(ReadFile(), "level"), R"({"level":3,"note":""})");

    progress->level = 4;
    // Game time stands at 11 s. Six real seconds at half speed bring it to 14, short of the point
    // at 15; the next four bring it to 16 and cause the write.
    Platform::Time::SetTimeScale(0.5f);
    app_->StepSeconds(6.0f);  // 3 s of game time: the next save point is still ahead
    SaveController::WaitForWrites();
    EXPECT_EQ(Count(log, SAVED), 1);
    app_->StepSeconds(4.0f);
    SaveController::WaitForWrites();
    EXPECT_EQ(Count(log, SAVED), 2);
    const SaveImage image = ReadFile();
    EXPECT_EQ(TextOf(image, "level"), R"({"level":4,"note":""})");
    // The value is the count of 100 ns ticks with the top bit set as the mark for local time.
    // LastExitTime, checked after the restart, returns the ticks without that bit:
    // 638515766732500000.
    EXPECT_EQ(image.lastExitTime, 0x88DC76B4F393AC20ull);  // local clock, local kind

    // Marking still writes without a change.
    SaveController::MarkAsSaveIsRequired();
    // Ten seconds at half speed add 5 s of game time, enough to pass exactly one more save point.
    app_->StepSeconds(10.0f);
    SaveController::WaitForWrites();
    EXPECT_EQ(Count(log, SAVED), 3);

    // After a restart a record read back and left as it was is no reason to write.
    Restart(5.0f);
    LogCapture after;
    EXPECT_EQ(SaveController::GetSaveObject<ProgressSave>("level")->level, 4);
    EXPECT_EQ(SaveController::LastExitTime(), 638515766732500000);
    app_->StepSeconds(11.0f);
    SaveController::WaitForWrites();
    EXPECT_EQ(Count(after, SAVED), 0);
}

// Guards the data of features that were not used in a session: "audio" is never requested after
// the restart, so it exists just as stored text and has to survive a write caused by "level".
TEST_F(SaveControllerTest, RecordsNotRequestedAreWrittenBackUnchanged) {
    WriteStartingFile();
    Restart();
    SaveController::GetSaveObject<ProgressSave>("level")->level = 8;
    SaveController::Save(true, true);
    SaveController::WaitForWrites();
    const SaveImage image = ReadFile();
    EXPECT_EQ(TextOf(image, "level"), R"({"level":8,"note":""})");
    EXPECT_EQ(TextOf(image, "audio"), R"({"value":0.5})");
    ASSERT_EQ(image.saveObjects->size(), 2u);
    // The second entry is "audio", which no one asked for in this run, so it is written without
    // the restored mark.
    EXPECT_FALSE(image.containers[static_cast<std::size_t>((*image.saveObjects)[1])].restored);
}

// A name is just another way to give its hash, so both lead to the same pointer. Asking for a held
// hash as a different type gives null, because the existing object cannot be returned as that
// type.
TEST_F(SaveControllerTest, OneHashOneRecord) {
    LogCapture log;
    SaveController::Init(0, false, -1);
    auto* a = SaveController::GetSaveObject<SimpleIntSave>(42);
    EXPECT_EQ(SaveController::GetSaveObject<SimpleIntSave>(42), a);
    EXPECT_EQ(SaveController::GetSaveObject<SimpleIntSave>(NameHash("level")),
              SaveController::GetSaveObject<SimpleIntSave>("level"));
    EXPECT_EQ(SaveController::GetSaveObject<SimpleBoolSave>(42), nullptr);
    EXPECT_TRUE(log.Contains("[Save Controller]: Record 42 is already held as another record type.",
                             LogLevel::Error));
}

TEST_F(SaveControllerTest, FocusLossIsTheOnlySavePointWithoutAutoSave) {
    LogCapture log;
    SaveController::Init(0, false, -1);
    SaveController::GetSaveObject<SimpleIntSave>("haptic")->value = 1;
    SaveController::MarkAsSaveIsRequired();
    // Even a marked save is not written by the passing of time, because a delay of 0 leaves no
    // timer. Gaining focus is no save point either.
    app_->StepSeconds(100.0f, 0.25f);
    app_->SetFocus(true);
    SaveController::WaitForWrites();
    EXPECT_FALSE(FileExists());
    app_->SetFocus(false);
    SaveController::WaitForWrites();
    EXPECT_TRUE(FileExists());
    EXPECT_EQ(Count(log, SAVED), 1);
    app_->SetFocus(false);  // nothing new
    EXPECT_EQ(Count(log, SAVED), 1);
}

// The value 99 exists in memory only, while the file holds 7. If the second Init loaded again, the
// change would be lost and the pointer held by the caller would no longer be the current record.
TEST_F(SaveControllerTest, StartingTwiceKeepsTheFirstSave) {
    WriteStartingFile();
    Restart();
    LogCapture log;
    auto* progress = SaveController::GetSaveObject<ProgressSave>("level");
    progress->level = 99;
    SaveController::Init(1.0f, false, -1);
    EXPECT_EQ(SaveController::GetSaveObject<ProgressSave>("level"), progress);
    EXPECT_EQ(progress->level, 99);
    EXPECT_EQ(Count(log, LOADED), 0);
}

// A clear start neither reads nor removes the file: the record has its default of 1 while the disk
// still holds 7. As nothing was loaded, the loaded event stays silent.
TEST_F(SaveControllerTest, ClearStartLeavesTheFileAlone) {
    WriteStartingFile();
    SaveController::Shutdown();
    LogCapture log;
    int loadedCalls = 0;
    SaveController::OnSaveLoaded().Add([&] { ++loadedCalls; });
    SaveController::Init(0, true, -1);
    EXPECT_TRUE(log.Contains("[Save Controller]: Created clear save!", LogLevel::Info));
    EXPECT_EQ(loadedCalls, 0);
    EXPECT_EQ(SaveController::GetSaveObject<ProgressSave>("level")->level, 1);
    EXPECT_EQ(TextOf(ReadFile(), "level"), R"({"level":7,"note":""})");
}

TEST_F(SaveControllerTest, AnUnreadableFileIsMovedAsideBeforeTheFirstWrite) {
    // Half of a valid file keeps a good beginning, so decoding fails on the missing rest and not
    // at the first byte.
    std::vector<uint8_t> garbage = SaveFileCodec::Encode(SaveImage{});
    garbage.resize(garbage.size() / 2);
    ASSERT_TRUE(Platform::Storage::WriteFileAtomic(SavePath(), garbage));

    LogCapture log;
    SaveController::Init(0, false, -1);
    EXPECT_TRUE(HasLineStarting(
        log, "[Save Controller]: The save file \"" + SavePath() + "\" is damaged at byte ", LogLevel::Error));
    // Damage does not stop the start: the controller goes on with default records and still
    // reports the save as loaded.
    EXPECT_TRUE(log.Contains(LOADED));
    EXPECT_EQ(SaveController::GetSaveObject<ProgressSave>("level")->level, 1);
    EXPECT_TRUE(FileExists());  // nothing moved or written yet

    SaveController::GetSaveObject<ProgressSave>("level")->level = 2;
    SaveController::MarkAsSaveIsRequired();
    app_->SetFocus(false);
    SaveController::WaitForWrites();
    // The suffix is the date and time of clock_, 2024-05-17 21:04:33.
    const std::string backup = SavePath() + ".corrupt-20240517-210433";
    EXPECT_TRUE(log.Contains("[Save Controller]: The unreadable save file was moved to \"" + backup + "\".",
                             LogLevel::Warning));
    std::vector<uint8_t> kept;
    ASSERT_EQ(Platform::Storage::ReadFile(backup, kept), Platform::Storage::ReadStatus::Ok);
    // The damaged bytes must survive exactly, so that they can still be examined or recovered.
    EXPECT_EQ(kept, garbage);
    EXPECT_EQ(TextOf(ReadFile(), "level"), R"({"level":2,"note":""})");

    // Only once: later writes replace the good file as usual.
    SaveController::Save(true, false);
    // Counts the folder entries: the new save and one backup. A second backup or a leftover
    // temporary file would make it 3.
    EXPECT_EQ(std::distance(std::filesystem::directory_iterator(dir_), std::filesystem::directory_iterator()),
              2);
}

// Quitting is a save point, but it writes only when the records differ from the file.
TEST_F(SaveControllerTest, QuittingWritesUnsavedChangesAndWaits) {
    WriteStartingFile();
    Restart(30.0f);
    LogCapture log;
    app_->Quit();  // nothing changed since the file was read
    EXPECT_EQ(Count(log, SAVED), 0);
    // Takes back the quit request so that the same app can run more frames and quit a second time.
    app_->ClearQuit();

    // Level progress never asks for a save itself.
    SaveController::GetSaveObject<ProgressSave>("level")->note = "quit";
    app_->StepFrames(3);
    app_->Quit();
    // There is no WaitForWrites before this check, so it passes only if Quit itself waits for the
    // write to end.
    EXPECT_EQ(Count(log, SAVED), 1);
    EXPECT_EQ(TextOf(ReadFile(), "level"), R"({"level":7,"note":"quit"})");  // already on disk
}

namespace {
// Blocks each write until released, and records what it was given.
class GateWrapper final : public BaseSaveWrapper {
public:
    // Always starts from an empty save, so no test using the gate depends on a file.
    std::unique_ptr<GlobalSave> Load(const std::string&, LoadReport&) override {
        return std::make_unique<GlobalSave>();
    }
    // Runs on the writing thread. It announces its arrival, then sleeps until the gate opens and
    // keeps a copy of the image. The image is added after the wait, so images lists writes that
    // got through, in that order, including one reported as failed.
    bool Save(const SaveImage& image, const std::string&) override {
        // A second write entering before the first has left would raise this to 2, and maxInside
        // keeps the highest value seen.
        const int now = ++inside;
        maxInside = std::max(maxInside.load(), now);
        {
            std::unique_lock lock(mutex);
            ++entered;
            changed.notify_all();
            // Waiting releases the mutex, which lets Open and WaitEntered take it while a write is
            // held.
            changed.wait(lock, [&] { return open; });
            images.push_back(image);
        }
        --inside;
        // The exchange resets the flag, so one setting makes exactly one write fail.
        return !failNext.exchange(false);
    }
    void Delete(const std::string&) override {}
    // Asks for background writes, without which a held Save would block the test thread that has
    // to open the gate.
    bool UseThreads() const override { return true; }

    // The gate is not closed again: once open, later writes pass straight through.
    void Open() {
        std::lock_guard lock(mutex);
        open = true;
        changed.notify_all();
    }
    // Returns once n writes in total have entered Save, whether or not they have finished.
    void WaitEntered(int n) {
        std::unique_lock lock(mutex);
        changed.wait(lock, [&] { return entered >= n; });
    }

    // Guards open, entered and images. The atomics below are used outside the lock.
    std::mutex mutex;
    std::condition_variable changed;
    bool open = false;
    int entered = 0;
    std::vector<SaveImage> images;
    std::atomic<int> inside{0}, maxInside{0};
    std::atomic<bool> failNext{false};
};
}  // namespace

// Shows three rules at once: writes never overlap, a waiting write is replaced by a newer one, and
// each write works on the state as it was when Save was called.
TEST_F(SaveControllerTest, WritesRunInTheBackgroundOneAtATimeOnSnapshots) {
    auto gate = std::make_shared<GateWrapper>();
    BaseSaveWrapper::SetActiveWrapper(gate);
    SaveController::Init(0, false, -1);
    auto* progress = SaveController::GetSaveObject<ProgressSave>("level");
    for (int level = 1; level <= 3; ++level) {
        progress->level = level;
        SaveController::MarkAsSaveIsRequired();
        SaveController::Save(false, true);  // returns while the first write is held
        // Makes sure the first write has really begun. Otherwise the second save point could
        // replace it while it was still waiting, and level 1 would never be written.
        if (level == 1) gate->WaitEntered(1);
    }
    progress->level = 100;  // after the last save point: must not reach any write
    gate->Open();
    SaveController::WaitForWrites();
    // Level 1 was held in the gate, level 2 was waiting and gave way to level 3, so two writes
    // remain.
    ASSERT_EQ(gate->images.size(), 2u);  // the second save point was overtaken by the third
    EXPECT_EQ(TextOf(gate->images[0], "level"), R"({"level":1,"note":""})");
    EXPECT_EQ(TextOf(gate->images[1], "level"), R"({"level":3,"note":""})");
    EXPECT_EQ(gate->maxInside.load(), 1);
}

TEST_F(SaveControllerTest, AFailedWriteIsRetriedAtTheNextSavePoint) {
    auto gate = std::make_shared<GateWrapper>();
    gate->Open();
    // The gate is already open, so the first write goes straight through and reports failure.
    gate->failNext = true;
    BaseSaveWrapper::SetActiveWrapper(gate);
    SaveController::Init(0, false, -1);
    SaveController::GetSaveObject<ProgressSave>("level");
    SaveController::Save(true, true);
    SaveController::WaitForWrites();
    SaveController::Save(false, true);  // nothing marked, but the file is behind
    SaveController::WaitForWrites();
    // The failed attempt is recorded too, so 2 means one failure and one retry. The third Save
    // adds nothing, because the file has caught up by then.
    EXPECT_EQ(gate->images.size(), 2u);
    SaveController::Save(false, true);
    SaveController::WaitForWrites();
    EXPECT_EQ(gate->images.size(), 2u);
}

// A folder in the file's place cannot be replaced: the log says so and nothing claims the game was saved.
TEST_F(SaveControllerTest, AFailedWriteSaysWhatFailedAndTheNextSavePointWritesAgain) {
    // Puts a folder where the file belongs, which makes the final replacement fail on a real file
    // system without a substitute wrapper.
    std::filesystem::create_directories(SavePath());
    LogCapture log;
    SaveController::Init(0, false, -1);
    SaveController::GetSaveObject<ProgressSave>("level")->level = 5;
    app_->SetFocus(false);
    SaveController::WaitForWrites();
    EXPECT_EQ(Count(log, SAVED), 0);
    EXPECT_TRUE(HasLineStarting(log, "[Save Controller]: The save file could not be written: ", LogLevel::Error));
    EXPECT_TRUE(log.Contains(
        "[Save Controller]: Game is not saved: writing \"save\" failed; the next save point tries again.",
        LogLevel::Error));

    std::filesystem::remove_all(SavePath());
    // Nothing has changed since the failure. The write happens because the controller still knows
    // that the file is behind.
    app_->SetFocus(false);
    SaveController::WaitForWrites();
    EXPECT_EQ(Count(log, SAVED), 1);
    EXPECT_EQ(TextOf(ReadFile(), "level"), R"({"level":5,"note":""})");
}

TEST_F(SaveControllerTest, InfoTimeCopiesAndDeletion) {
    WriteStartingFile();
    Restart();
    LogCapture log;
    SaveController::GetSaveObject<ProgressSave>("level");
    SaveController::Info();
    // Info logs two lines per record. The second record was not requested after the restart, so
    // its text is shown empty although the file holds one.
    const std::vector<std::string> expected = {"Hash: 1594891052", R"(Save Object: {"level":7,"note":""})",
                                               "Hash: 1527888204", "Save Object: "};
    ASSERT_EQ(log.lines().size(), expected.size());
    for (std::size_t i = 0; i < expected.size(); ++i)
        EXPECT_EQ(log.lines()[i].text, expected[i]);

    SaveController::Shutdown();
    // Game time is counted from the third argument: started at 10 and updated to 15, it reads 5,
    // and that is the value stored in the file.
    SaveController::Init(0, false, 10.0f);
    SaveController::UpdateTime(15.0f);
    EXPECT_FLOAT_EQ(SaveController::GameTime(), 5.0f);
    SaveController::Save(true, false);
    EXPECT_FLOAT_EQ(ReadFile().gameTime, 5.0f);

    auto copy = SaveController::GetGlobalSave();
    ASSERT_TRUE(copy->saveObjects);
    EXPECT_EQ(copy->saveObjects->size(), 2u);
    // The caller gets an object of its own, separate from the one the controller works with.
    EXPECT_NE(copy.get(), SaveController::CurrentSave());

    SaveController::PresetsSave("preset");
    EXPECT_TRUE(std::filesystem::exists(dir_ + "/preset"));
    SaveController::DeleteSaveFile();
    EXPECT_FALSE(FileExists());
    SaveController::DeleteSaveFile();  // a missing file is fine
}

TEST_F(SaveControllerTest, StartUpModuleStartsTheSaveWithItsHiddenHost) {
    LogCapture log;
    // The argument is the auto-save delay, so stepping 2.1 s below passes one save point.
    SaveInitModule module(2.0f);
    EXPECT_EQ(module.ModuleName(), "Save Controller");
    module.CreateComponent();
    EXPECT_TRUE(log.Contains(LOADED));
    // The host lives in the persistent scene and is looked up by this exact spelling, which has to
    // stay in step with the name the module's code gives it.
    EXPECT_NE(app_->scenes().persistentScene().Find("[SAVE CALLBACK RECIEVER]"), nullptr);
    SaveController::GetSaveObject<SimpleBoolSave>("haptic")->value = true;
    SaveController::MarkAsSaveIsRequired();
    app_->StepSeconds(2.1f);
    SaveController::WaitForWrites();
    EXPECT_EQ(TextOf(ReadFile(), "haptic"), R"({"value":true})");
}

// Kills a process that keeps replacing the file at random moments: what is left is always one of
// the complete saves.
TEST_F(SaveControllerTest, AKillAtAnyMomentLeavesAWholeSave) {
    // The two saves differ in length and content, so a cut-off file or a mixture of both equals
    // neither.
    SaveImage a, b;
    a.containers = {{1, std::string(5000, 'a'), true}};
    a.saveObjects = std::vector<int32_t>{0};
    b = a;
    b.containers[0].json = std::string(9000, 'b');
    const std::vector<uint8_t> bytesA = SaveFileCodec::Encode(a), bytesB = SaveFileCodec::Encode(b);
    // A whole save is in place before the first child starts, so there is a file to read even if a
    // child is killed before finishing any write.
    ASSERT_TRUE(Platform::Storage::WriteFileAtomic(SavePath(), bytesA));
    const std::string path = SavePath();
    for (int round = 0; round < 10; ++round) {
        // The child never leaves its loop, so it cannot run on into the test framework's code; the
        // kill is what ends it. It alternates between b on even turns and a on odd ones.
        const pid_t child = ::fork();
        ASSERT_GE(child, 0);
        if (child == 0) {
            for (int i = 0;; ++i)
                Platform::Storage::WriteFileAtomic(path, i % 2 ? bytesA : bytesB);
        }
        ::usleep(static_cast<useconds_t>(2000 + round * 1500));
        ::kill(child, SIGKILL);
        // The delay grows from 2 ms in round 0 to 15.5 ms in round 9, to hit different moments.
        // SIGKILL cannot be caught, so the child gets no chance to clean up, and waiting for it
        // guarantees that nobody is writing when the file is read.
        int status = 0;
        ::waitpid(child, &status, 0);
        std::vector<uint8_t> left;
        ASSERT_EQ(Platform::Storage::ReadFile(path, left), Platform::Storage::ReadStatus::Ok);
        // Which of the two is left depends on timing, so both are accepted.
        EXPECT_TRUE(left == bytesA || left == bytesB) << "round " << round << ": " << left.size() << " bytes";
    }
}
