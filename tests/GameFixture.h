// The real start-up on a fresh data folder, for tests that play the game in process: content laid over
// the shipped files, taps through the real input, the transcript counted by line.
#pragma once

#include <gtest/gtest.h>

#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <map>
#include <memory>
#include <string>

#include "board/RaycastController.h"
#include "framework/content/Content.h"
#include "game/GameController.h"
#include "game/LevelController.h"
#include "platform/device/Screen.h"
#include "platform/input/Input.h"
#include "platform/loop/App.h"
#include "platform/storage/Storage.h"
#include "platform/ui/EventSystem.h"
#include "platform/util/Random.h"
#include "powerups/PUController.h"
#include "startup/Bootstrap.h"
#include "startup/GameLoading.h"
#include "startup/GameSceneUI.h"
#include "startup/GameTranscript.h"
#include "tutorials/TutorialCanvasController.h"
#include "ui/UIController.h"
#include "ui/UIId.h"
#include "ui/game/UIGame.h"
#include "ui/pages/UIMainMenu.h"

namespace Tallowick::Testing {

class GameFixture : public ::testing::Test {
protected:
    static constexpr float DT = 1.0f / 60;

    void SetUp() override {
        dir_ = std::filesystem::temp_directory_path() / (Name() + std::to_string(::getpid()));
        std::filesystem::remove_all(dir_);
        std::filesystem::create_directories(dir_ / "data");
        Platform::Storage::SetPersistentDataPath((dir_ / "data").string());
        oldRoot_ = ContentPaths::Root();
        PUController::Reset();
        // A freed plank's first swing takes a random side, and how long it swings decides when the board
        // is still: without a seed, a test would see whatever earlier tests in the process left drawn.
        Platform::Random::InitState(7);
    }
    void TearDown() override {
        Stop();
        ContentPaths::SetRoot(oldRoot_);
        Platform::Screen::SetSize(720, 1280);
        std::filesystem::remove_all(dir_);
    }
    virtual std::string Name() const { return "tw_game_"; }

    // The shipped content with these files (name, text) in place of its own.
    void UseContent(const std::map<std::string, std::string>& files) {
        const std::filesystem::path content = dir_ / "content";
        if (!std::filesystem::exists(content)) std::filesystem::copy(oldRoot_, content, std::filesystem::copy_options::recursive);
        for (const auto& [name, text] : files)
            std::ofstream(content / name, std::ios::trunc) << text;
        ContentPaths::SetRoot(content.string());
    }

    // Start-up as the game runs it; returns once level `levelIndex` (0-based) is on the board.
    void Start(int levelIndex) {
        app_ = std::make_unique<Platform::App>();
        Platform::Input::AttachTo(*app_);
        Platform::EventSystem::AttachTo(*app_);
        eventToken_ = GameTranscript::Listen([this](const std::string& line) { ++events[line]; });
        auto settings = Bootstrap::LoadSettings();
        ASSERT_TRUE(settings);
        Bootstrap::Start(*app_, settings, [this, levelIndex] {
            GameSceneOptions o;
            o.startLevel = levelIndex;
            o.onReady = [] { GameLoading::MarkAsReadyToHide(); };
            GameSceneUI::AddTo(o);
            controller_ = GameController::Create(*app_, std::move(o));
            if (controller_) page_ = dynamic_cast<UIGame*>(&LevelController::GamePage());
        });
        for (int i = 0; i < 1000 && !LevelController::Level(); ++i)
            app_->Step(DT);
        ASSERT_TRUE(LevelController::Level());
        // Past the loading screen and the stage's start delay.
        StepSeconds(3);
    }
    void Stop() {
        if (!app_) return;
        app_->Quit();
        Bootstrap::Shutdown();
        GameTranscript::Stop(eventToken_);
        app_.reset();
        LevelController::Reset();
        RaycastController::Reset();
        Platform::Input::Reset();
        controller_ = nullptr;
        page_ = nullptr;
    }
    void StepSeconds(float s) {
        for (int i = 0; i < static_cast<int>(s / DT); ++i)
            app_->Step(DT);
    }
    void StepFrames(int n) {
        for (int i = 0; i < n; ++i)
            app_->Step(DT);
    }
    // A tap at a world position, through the pointer.
    void TapAt(Platform::Vector3 world) {
        Platform::Input::InjectTap(TutorialCanvasController::WorldToScreen(world));
        StepSeconds(0.6f);
    }
    // A press on the UI element with that id, as a tap script makes it; "" when it reached the element,
    // else why not.
    std::string Press(const std::string& id, int frames = 2) {
        UIId* element = UIId::Find(id);
        if (!element) return "no such element";
        const UIId::Check check = element->CheckPress();
        if (!check.pressable) return check.reason;
        Platform::Input::InjectTap(check.screen);
        StepFrames(frames);
        return "";
    }
    std::string PressReason(const std::string& id) {
        UIId* element = UIId::Find(id);
        return element ? (element->CheckPress().pressable ? "" : element->CheckPress().reason) : "no such element";
    }

    std::map<std::string, int> events;
    std::filesystem::path dir_;
    std::string oldRoot_;
    std::unique_ptr<Platform::App> app_;
    GameController* controller_ = nullptr;
    UIGame* page_ = nullptr;
    uint64_t eventToken_ = 0;
};

}  // namespace Tallowick::Testing
