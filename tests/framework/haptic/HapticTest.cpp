// Vibration: motor conversions, the saved switch and the trigger with rising intensity, on the recording
// backend.
#include <gtest/gtest.h>

#include <unistd.h>

#include <filesystem>

#include "framework/haptic/Haptic.h"
#include "framework/haptic/HapticHandler.h"
#include "framework/save/SaveController.h"
#include "platform/loop/App.h"
#include "platform/storage/Storage.h"
#include "platform/util/Log.h"

namespace Tallowick {
namespace {

// Amplitude scales an intensity by 255 and keeps the result within 1 to 255: 0.4 gives 0.4 * 255 =
// 102, while 0 and -1 both end at 1 rather than 0, and 2 is cut to 255.
TEST(HapticConversion, AmplitudesAndPatterns) {
    const std::pair<float, int> amplitudes[] = {{0.4f, 102}, {-1, 1}, {2, 255}, {0, 1}, {1, 255}};
    for (auto [intensity, amplitude] : amplitudes)
        EXPECT_EQ(BaseHapticWrapper::Amplitude(intensity), amplitude) << intensity;
    const int a = BaseHapticWrapper::Amplitude(0.5f);
    // An event's start and length are in seconds, the motor's timings in milliseconds: 0 to 0.1 s
    // becomes 100 ms, the gap up to 0.3 s becomes 200 ms at amplitude 0, and the second event adds
    // another 100 ms.
    EXPECT_EQ(BaseHapticWrapper::Convert(HapticPattern("p", {{0.5f, 0, 0, 0.1f}, {0.5f, 0, 0.3f, 0.1f}})),
              (MotorPattern{{100, 200, 100}, {a, 0, a}}));
    EXPECT_EQ(BaseHapticWrapper::Convert(Haptic::PATTERN_LIGHT()), (MotorPattern{{300}, {255}}));
    // Overlapping events get no pause between them.
    EXPECT_EQ(BaseHapticWrapper::Convert(HapticPattern("o", {{1, 0, 0, 0.2f}, {1, 0, 0.1f, 0.1f}})),
              (MotorPattern{{200, 100}, {255, 255}}));
}

class HapticTest : public ::testing::Test {
protected:
    void SetUp() override {
        // The process id keeps test processes that run side by side out of one another's
        // directory. Leftovers are removed first, so that no saved switch from an earlier run is
        // found.
        dir_ = (std::filesystem::temp_directory_path() / ("tw_haptic_" + std::to_string(::getpid()))).string();
        std::filesystem::remove_all(dir_);
        std::filesystem::create_directories(dir_);
        Platform::Storage::SetPersistentDataPath(dir_);
        app_ = std::make_unique<Platform::App>();
        SaveController::Init(0, false, -1);
        Start();
    }
    void TearDown() override {
        // Taken down in the reverse of SetUp; the directory goes last, after saving has been shut
        // down.
        Haptic::Reset();
        SaveController::Shutdown();
        app_.reset();
        std::filesystem::remove_all(dir_);
    }
    // The raw pointer is taken before the move hands the wrapper over to Haptic. The wrapper has
    // to be set before Init, which refuses to start without one.
    void Start() {
        auto w = std::make_unique<RecordingHapticWrapper>();
        recorder_ = w.get();
        Haptic::SetWrapper(std::move(w));
        Haptic::Init();
    }
    std::string dir_;
    std::unique_ptr<Platform::App> app_;
    // Not owned: it points at the wrapper that Haptic holds, and Start() sets it anew.
    RecordingHapticWrapper* recorder_ = nullptr;
};

TEST_F(HapticTest, OffOnAFirstRunSilentWhileOffAndTheSwitchIsSaved) {
    EXPECT_FALSE(Haptic::IsActive());
    Haptic::Play(Haptic::HAPTIC_MEDIUM);
    Haptic::Play("light");
    EXPECT_TRUE(recorder_->calls.empty());

    std::vector<bool> heard;
    Haptic::StateChanged().Add([&](bool v) { heard.push_back(v); });
    Haptic::SetActive(true);
    Haptic::Play(Haptic::HAPTIC_MEDIUM);
    Haptic::Play(0, 1);  // no length: nothing
    Haptic::Play("light");
    Haptic::Play("unknown");
    // Four plays follow the switch-on, but two reach the wrapper: the one without length and the
    // unknown name are dropped.
    ASSERT_EQ(recorder_->calls.size(), 2u);
    EXPECT_EQ(recorder_->calls[0].timings, (std::vector<int64_t>{80}));
    EXPECT_EQ(recorder_->calls[0].amplitudes, (std::vector<int32_t>{102}));
    EXPECT_EQ(recorder_->calls[1].patternID, "light");
    EXPECT_EQ(heard, (std::vector<bool>{true}));

    SaveController::Save(true, false);
    // A restart is played through here on the same directory. The write has to be finished before
    // the teardown, or the second Init could miss the saved switch.
    SaveController::WaitForWrites();
    Haptic::Reset();
    SaveController::Shutdown();
    app_.reset();
    app_ = std::make_unique<Platform::App>();
    SaveController::Init(0, false, -1);
    Start();
    EXPECT_TRUE(Haptic::IsActive());
}

TEST_F(HapticTest, WithoutADeviceStartIsRefusedWithAWarning) {
    // SetUp has already started haptics, so it is reset before Init is tried without a wrapper.
    Haptic::Reset();
    Haptic::SetWrapper(nullptr);
    Platform::LogCapture log;
    Haptic::Init();
    EXPECT_TRUE(log.Contains("[Haptic]: Unsupported platform", Platform::LogLevel::Warning));
    Haptic::SetActive(true);
    Haptic::Play(Haptic::HAPTIC_HARD);  // nothing to call, nothing breaks
    EXPECT_FALSE(Haptic::IsInitialized());
}

TEST_F(HapticTest, TheHandlerClimbsInQuickSuccessionRespectsItsGapAndStartsOverAfterAPause) {
    Haptic::SetActive(true);
    HapticHandler h;
    h.advancedSettings = true;
    h.dynamicIntensity = true;
    h.intensityRange = {0.2f, 1.0f};
    h.intensitySteps = 4;
    h.minDelay = 0.05f;
    for (float t : {1.0f, 1.1f, 1.12f, 1.2f, 1.3f, 1.4f, 1.5f, 3.0f}) h.Play(t);  // 1.12 comes too soon
    std::vector<int32_t> amps;
    for (auto& c : recorder_->calls) amps.push_back(c.amplitudes[0]);
    const auto A = BaseHapticWrapper::Amplitude;
    // Four steps from 0.2 to 1.0 add 0.2 per play. The play at 1.12 is 0.02 after the last one,
    // under the gap of 0.05, and is dropped without using up a step. 1.4 reaches the top, 1.5
    // stays there, and the pause before 3.0 starts again at 0.2.
    EXPECT_EQ(amps, (std::vector<int32_t>{A(0.2f), A(0.4f), A(0.6f), A(0.8f), A(1.0f), A(1.0f), A(0.2f)}));

    recorder_->calls.clear();
    HapticHandler none = h;
    none.intensitySteps = 0;  // no steps: the top of the range, no division by zero
    // Time 10 opens a new series and 10.1 follows quickly, so the second play is the one whose
    // intensity depends on the step count.
    none.Play(10);
    none.Play(10.1f);
    ASSERT_EQ(recorder_->calls.size(), 2u);
    EXPECT_EQ(recorder_->calls[1].amplitudes[0], A(1.0f));
}

}  // namespace
}  // namespace Tallowick
