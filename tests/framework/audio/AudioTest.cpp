// The audio service heard through a capture of the final mix (SDL's disk driver, run faster than real
// time), and its saved volumes.
#include <gtest/gtest.h>

#include <unistd.h>

#include <chrono>
#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <thread>

#include "framework/audio/AudioController.h"
#include "framework/audio/GameSounds.h"
#include "framework/audio/MusicSource.h"
#include "framework/content/Content.h"
#include "framework/save/SaveController.h"
#include "framework/tween/Tween.h"
#include "framework/tween/TweenHost.h"
#include "platform/audio/AudioDevice.h"
#include "platform/audio/AudioSource.h"
#include "platform/audio/MusicTrack.h"
#include "platform/audio/SoundClip.h"
#include "platform/core/GameObject.h"
#include "platform/loop/App.h"
#include "platform/storage/Storage.h"
#include "platform/util/Log.h"

namespace Tallowick {
namespace {

using Platform::AudioDevice;

// Peak of |sample| over interleaved stereo, 0..1.
float Peak(const std::vector<int16_t>& s, std::size_t from = 0, std::size_t to = SIZE_MAX) {
    // Widened to int because the magnitude of -32768 does not fit 16 bits. Dividing by 32768 makes
    // that sample exactly 1, and an empty range gives 0.
    int peak = 0;
    for (std::size_t i = from; i < std::min(to, s.size()); ++i) peak = std::max(peak, std::abs(static_cast<int>(s[i])));
    return static_cast<float>(peak) / 32768.0f;
}

// The device is opened once for the whole suite, while each test gets its own App and save folder.
// The services start only when a test calls Start, so that a test can set them up differently.
class AudioTest : public ::testing::Test {
protected:
    static void SetUpTestSuite() {
        // A file-backed device that mixes many times faster than real time.
        setenv("SDL_AUDIODRIVER", "disk", 1);
        // SDL reads these when its audio starts, so they are set before Open. The driver's output
        // is thrown away; the tests listen through the capture.
        setenv("SDL_DISKAUDIOFILE", "/dev/null", 1);
        setenv("SDL_DISKAUDIODELAY", "1", 1);
        AudioDevice::Open();
    }
    static void TearDownTestSuite() { AudioDevice::Close(); }

    void SetUp() override {
        dir_ = (std::filesystem::temp_directory_path() / ("tw_audio_" + std::to_string(::getpid()))).string();
        std::filesystem::remove_all(dir_);
        std::filesystem::create_directories(dir_);
        Platform::Storage::SetPersistentDataPath(dir_);
        app_ = std::make_unique<Platform::App>();
        clips_.soundFonts = {"/usr/share/sounds/sf2/TimGM6mb.sf2"};
    }
    void TearDown() override {
        // The controller lets go of its sounds before the save service and the App go. It was
        // handed a pointer to `clips_`, which as a member outlives this call.
        AudioController::Reset();
        SaveController::Shutdown();
        app_.reset();
        std::filesystem::remove_all(dir_);
    }
    void Start() {
        // Saves come first, because the controller takes its volumes from the "audio" record.
        SaveController::Init(0, false, -1);
        AudioController::Init(&clips_, 4);
    }
    // Mixes `seconds` of output and returns it.
    static std::vector<int16_t> Hear(float seconds) {
        // The extra second is room to spare, so the capture is not full before the wanted length
        // is reached.
        AudioDevice::StartCapture(seconds + 1);
        const auto want = static_cast<std::size_t>(seconds * static_cast<float>(AudioDevice::SampleRate()));
        const auto until = std::chrono::steady_clock::now() + std::chrono::seconds(20);
        // The device mixes on its own, so this polls until enough frames are there. After 20
        // seconds it gives up, so a stalled device yields a short result instead of hanging the
        // run. Frames are counted here, but the returned vector holds two samples for each.
        while (AudioDevice::CapturedFrames() < want && std::chrono::steady_clock::now() < until)
            std::this_thread::sleep_for(std::chrono::milliseconds(2));
        AudioDevice::StopCapture();
        return AudioDevice::TakeCaptured();
    }

    std::string dir_;
    std::unique_ptr<Platform::App> app_;
    AudioClips clips_;
};

TEST_F(AudioTest, APlayedClipIsHeardAndNothingAtSoundVolumeZero) {
    ASSERT_TRUE(AudioDevice::IsOpen());
    Start();
    AudioController::PlaySound(clips_.screwPick);
    EXPECT_GT(Peak(Hear(0.3f)), 0.2f);

    AudioController::SetVolume(AudioType::Sound, 0);
    Hear(0.6f);  // let the first clip end
    AudioController::PlaySound(clips_.screwPick);
    // Exactly zero, not merely quiet: at volume 0 nothing at all may reach the mix.
    EXPECT_EQ(Peak(Hear(0.3f)), 0.0f);
}

// Start-up hands the clips to a worker; what a clip plays is still exactly its recipe's samples.
TEST_F(AudioTest, ClipsMadeAheadHoldTheirRecipesSamples) {
    Start();
    for (const AudioClip* c : {&clips_.screwPick, &clips_.levelComplete, &clips_.buttonSound}) {
        const auto clip = AudioController::Resolve(*c);
        ASSERT_TRUE(clip) << c->name;
        // The expected samples are made afresh here, so a recipe must give the same samples every
        // time it runs.
        EXPECT_EQ(clip->pcm().samples, GameSounds::Make(c->name).samples) << c->name;
    }
}

TEST_F(AudioTest, TheFifthSoundGrowsThePoolAndTurningSoundOffSilencesAllAtOnce) {
    Start();
    // The pool starts with four sources. The clips are started back to back so that the first four
    // are still busy when the fifth needs a source.
    for (int i = 0; i < 5; ++i) AudioController::PlaySound(clips_.levelComplete);
    EXPECT_EQ(AudioController::PoolSize(), 5u);
    AudioController::SetVolume(AudioType::Sound, 0);
    // The capture begins after the volume change, so even a short tail of the five clips would
    // show.
    EXPECT_EQ(Peak(Hear(0.2f)), 0.0f);
    EXPECT_FALSE(AudioController::IsAudioTypeActive(AudioType::Sound));
}

TEST_F(AudioTest, TheTuneLoopsWithoutAGap) {
    Start();
    auto* track = AudioController::Music();
    ASSERT_NE(track, nullptr);
    ASSERT_TRUE(track->isMidi()) << "the sound font should be installed";
    const auto song = GameSounds::Tune();
    // Beats to seconds: 32 beats at 120 a minute, for example, would last 16 seconds.
    const float loop = song.lengthBeats * 60 / song.bpm;
    track->SetVolume(1);
    track->Play();
    // Listens 1.5 seconds past the loop's end, and the length check below insists on at least one
    // of them. Without that check a short capture could pass without ever reaching the seam.
    const auto out = Hear(loop + 1.5f);
    track->Stop();
    ASSERT_GE(out.size() / 2, static_cast<std::size_t>((loop + 1) * static_cast<float>(AudioDevice::SampleRate())));
    // No 40 ms stretch without sound from the start to a second past the loop's end.
    const std::size_t window = static_cast<std::size_t>(AudioDevice::SampleRate()) / 25 * 2;
    const std::size_t start = window * 5;  // the synthesiser's first note onset
    // Windows follow each other without overlap, and a last partial one is skipped. The message
    // turns the sample index back into seconds by halving it and dividing by the rate.
    for (std::size_t at = start; at + window <= out.size(); at += window)
        ASSERT_GT(Peak(out, at, at + window), 0.002f) << "silent at " << at / 2.0 / AudioDevice::SampleRate() << " s";
}

TEST_F(AudioTest, VolumesSurviveARestartAndAFirstRunHasEverythingOn) {
    Start();
    EXPECT_TRUE(AudioController::IsAudioTypeActive(AudioType::Music));
    EXPECT_TRUE(AudioController::IsAudioTypeActive(AudioType::Sound));
    AudioController::SetVolume(AudioType::Music, 0);
    AudioController::SetVolume(AudioType::Sound, 0.5f);
    // Half volume already reports as not active, so this call does not tell whether a type can be
    // heard.
    EXPECT_FALSE(AudioController::IsAudioTypeActive(AudioType::Sound));
    SaveController::Save(true, false);
    // Save may return before the file is written. The restart below reads that file, so the write
    // has to be finished first.
    SaveController::WaitForWrites();
    std::string text;
    SaveController::GetSaveObject<AudioSave>("audio")->WriteJson(text);
    // The whole text is compared, so a change to a field name, the order, the numbers behind the
    // types or the way a volume is written fails here.
    EXPECT_EQ(text, R"({"VolumeDatas":[{"AudioType":0,"Volume":0.0},{"AudioType":1,"Volume":0.5}]})");

    // Takes the services down in the same order as TearDown but keeps the folder, so the new App
    // finds the saved volumes.
    AudioController::Reset();
    SaveController::Shutdown();
    app_.reset();
    app_ = std::make_unique<Platform::App>();
    Start();
    EXPECT_EQ(AudioController::GetVolume(AudioType::Music), 0.0f);
    EXPECT_EQ(AudioController::GetVolume(AudioType::Sound), 0.5f);
}

TEST_F(AudioTest, WithoutAClipSetNothingPlaysButVolumesStillWork) {
    Platform::LogCapture log;
    // Does what Start does, but with a null clip set. The log capture is opened first because the
    // error comes out during Init.
    SaveController::Init(0, false, -1);
    AudioController::Init(nullptr, 4);
    EXPECT_TRUE(log.Contains("[AudioController]: Audio Clips is NULL! Please assign audio clips scriptable on Audio "
                             "Controller script.",
                             Platform::LogLevel::Error));
    AudioController::PlaySound(clips_.buttonSound);
    // No source is made, although four were asked for and a clip was played.
    EXPECT_EQ(AudioController::PoolSize(), 0u);
    int heard = 0;
    // Volumes do not depend on the clips: the change is still stored and announced once.
    AudioController::VolumeChanged().Add([&](AudioType, float) { ++heard; });
    AudioController::SetVolume(AudioType::Music, 0);
    EXPECT_EQ(heard, 1);
    EXPECT_EQ(AudioController::GetVolume(AudioType::Music), 0.0f);
}

TEST_F(AudioTest, MusicKeepsItsOwnLevelAfterAToggleAndActivatingTwiceDoesNotRestart) {
    Start();
    // The music fades in by a tween, and tweens need a host in the App to advance them.
    Platform::GameObject::Create("Tween")->AddComponent<TweenHost>()->Init(16, 4, 4, false);
    auto* obj = Platform::GameObject::Create("Music");
    auto* music = obj->AddComponent<MusicSource>(0.6f);
    music->Init();
    music->Activate();
    // Half a second lets the fade-in finish, so the full level can be checked.
    app_->StepSeconds(0.5f);
    EXPECT_NEAR(music->CurrentVolume(), 0.6f, 1e-4f);
    AudioController::SetVolume(AudioType::Music, 0);
    // No frame has run since the change, so the toggle acts at once and not by a fade. The source
    // keeps its 0.6 apart from the type's volume, which is why switching back to 1 restores 0.6.
    EXPECT_EQ(music->CurrentVolume(), 0.0f);
    AudioController::SetVolume(AudioType::Music, 1);
    EXPECT_NEAR(music->CurrentVolume(), 0.6f, 1e-4f);
    music->Activate();  // already the active one: no fade from silence
    // Checked before any frame runs: a restarted fade would still be near zero here.
    EXPECT_NEAR(music->CurrentVolume(), 0.6f, 1e-4f);
    Platform::GameObject::Destroy(obj);
    // Destroy takes effect when a frame is stepped, so one has to pass before the active source is
    // gone.
    app_->StepFrames(1);
    EXPECT_EQ(MusicSource::Active(), nullptr);
    Tween::Reset();
}

// The tune is made off the main thread: a source that starts before it is made plays it once it is, at the
// level asked for meanwhile, and one destroyed while waiting leaves nothing behind.
TEST_F(AudioTest, ASourceStartedBeforeTheTuneIsMadePlaysItOnceMade) {
    Start();
    Platform::GameObject::Create("Tween")->AddComponent<TweenHost>()->Init(16, 4, 4, false);
    auto* gone = Platform::GameObject::Create("Gone");
    auto* first = gone->AddComponent<MusicSource>(0.9f);
    first->Init();
    first->Activate();
    // Destroyed before a frame has run, while it may still be waiting for the tune. The different
    // levels, 0.9 and 0.5, tell later which source the track follows.
    Platform::GameObject::Destroy(gone);
    auto* music = Platform::GameObject::Create("Music")->AddComponent<MusicSource>(0.5f);
    music->Init();
    music->Activate();
    app_->StepSeconds(0.5f);
    EXPECT_NEAR(music->CurrentVolume(), 0.5f, 1e-4f) << "the level it will play at";
    // Waits in real time, up to 1000 times 5 ms or five seconds, because the tune is made on
    // another thread and stepping the App would not hurry it.
    for (int i = 0; i < 1000 && !AudioController::MusicReady(); ++i)
        std::this_thread::sleep_for(std::chrono::milliseconds(5));
    ASSERT_TRUE(AudioController::MusicReady());
    // The waiting source starts the finished tune during a frame, so one is stepped before the
    // track is checked.
    app_->StepFrames(1);
    auto* track = AudioController::Music();
    ASSERT_NE(track, nullptr);
    EXPECT_TRUE(track->IsPlaying());
    // 0.5 and not 0.9: the level asked for by the destroyed source has not reached the track.
    EXPECT_NEAR(track->volume(), 0.5f, 1e-4f);
    AudioController::SetVolume(AudioType::Music, 0);
    EXPECT_EQ(track->volume(), 0.0f);
    track->Stop();
    Tween::Reset();
}

TEST(AudioPlacement, DistanceAndDirectionSetLevelAndBalance) {
    struct Case {
        float blend, spread, x;
        float gain, pan;
    };
    // With a maximum distance of 30, x = 15 gives 1 - 15/30 = 0.5. In the last row the placed gain
    // at 30 is 0 and the flat gain 1, so a blend of 0.5 gives 0.5; the pan likewise lies halfway
    // between 0 and 1.
    const Case cases[] = {
        {0, 180, 15, 1, 0},       // flat: as if at the listener
        {1, 0, 15, 0.5f, 1},      // half the maximum distance on the linear roll-off, fully right
        {1, 180, -15, 0.5f, -0.5f},  // the spread narrows the balance
        {1, 0, 60, 0, 1},         // beyond the maximum distance
        {0.5f, 0, 30, 0.5f, 0.5f},   // half placed
    };
    // The listener belongs to the device, not to a source, so it is put at the origin first. Each
    // x is then the distance itself, and its sign the side.
    AudioDevice::SetListenerPosition({0, 0, 0});
    for (const Case& c : cases) {
        Platform::AudioSource s;
        s.SetSpatialBlend(c.blend);
        s.SetSpread(c.spread);
        s.SetMaxDistance(30);
        s.SetPosition({c.x, 0, 0});
        EXPECT_NEAR(s.SpatialGain(), c.gain, 1e-4f) << c.blend << " " << c.spread << " " << c.x;
        EXPECT_NEAR(s.Pan(), c.pan, 1e-4f) << c.blend << " " << c.spread << " " << c.x;
    }
}

TEST(AudioContent, EveryClipSoundsAndAnUnknownNameIsRefused) {
    for (std::string_view name : GameSounds::Names()) {
        const auto pcm = GameSounds::Make(name);
        const float peak = Platform::Synth::Peak(pcm);
        EXPECT_GT(pcm.Seconds(), 0.03f) << name;
        // Loud enough to be heard, yet within the full range, above which samples would be cut
        // off.
        EXPECT_TRUE(peak > 0.3f && peak <= 1.0f) << name;
        // Tails fade out rather than stop with a click.
        EXPECT_LT(std::fabs(pcm.samples.back()), 0.01f) << name;
    }
    // The value lacks a letter. The error has to name the field that holds it, so that the entry
    // can be found in the file.
    const auto file = ContentFile::Parse(R"({"clips": {"screwPick": "screwPik"}})", "audio.json");
    try {
        AudioClips::FromContent(file.Root());
        // Reached only if no error was thrown; without it a name taken silently would pass the
        // test.
        FAIL() << "an unknown clip was taken";
    } catch (const ContentError& e) {
        EXPECT_NE(std::string(e.what()).find("clips.screwPick"), std::string::npos) << e.what();
    }
}

}  // namespace
}  // namespace Tallowick
