// The game's command line: what to open, for how long, and where to leave a screenshot.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace Tallowick {

// A tap a stage run makes by itself: at a world point on the board, after some seconds.
struct ScriptedTap {
    float x = 0, y = 0;
    float seconds = 0;
};

struct LaunchOptions {
    bool headless = false;
    int frames = 0;     // 0: no limit (headless then runs DEFAULT_HEADLESS_FRAMES)
    float seconds = 0;  // 0: no limit
    std::string screenshot;
    int width = 720;
    int height = 1280;
    std::string dataDir;     // persistent data directory; empty: the per-user default
    std::string contentDir;  // authored content; empty: found beside the program
    std::string stage;       // a stage file in the level format: opens that stage on the board
    std::vector<ScriptedTap> taps;
    bool uiDemo = false;  // the UI toolkit's demo page instead of the test scene
    bool uiDemoPopup = false;
    bool uiDemoGame = false;  // the real game page, showing its hidden parts in turn
    int uiDemoMap = 0;        // the level map with this 1-based level as the highest reached; 0: no map
    int uiDemoMenu = 0;       // the game on its menu with this 1-based level as the highest reached
    std::string uiDemoWheel;  // the fortune wheel: "open", "spin" (one spin at 2.2 s) or "reward" (it ends)
    bool uiDemoStore = false;  // the game with the skin store open
    bool uiDemoAd = false;     // and its video for coins started
    bool uiDemoSettings = false;  // the game with its settings page open
    std::string recordAudio;  // a WAV file of the sound mix (headless runs keep to the wall clock)
    std::string replay;  // a tap script played against the game
    std::string record;  // where the player's taps are written
    std::string skin;    // board skin id unlocked and selected before the first level
    // Faults of the simulated ad network, for trying what each does to the game (comma-separated).
    bool adNoFill = false, adFailLoad = false, adFailInit = false, adCloseEarly = false, adCompleteTwice = false;
    float adLateCompletion = 0;  // seconds the completion arrives after the placeholder closed
    bool dumpUi = false;  // list the UI elements tap scripts can press, after a headless run
    std::optional<uint64_t> seed;
};

class CommandLine {
public:
    enum class Outcome { Run, Help, Error };
    static constexpr int DEFAULT_HEADLESS_FRAMES = 60;
    static constexpr int EXIT_USAGE = 2;

    // args without the program name.
    static CommandLine Parse(const std::vector<std::string>& args);
    static CommandLine Parse(int argc, const char* const* argv);
    static std::string Usage();

    Outcome outcome() const { return outcome_; }
    const LaunchOptions& options() const { return options_; }
    // One line that says what was wrong, when outcome() is Error.
    const std::string& error() const { return error_; }
    int exitCode() const { return outcome_ == Outcome::Error ? EXIT_USAGE : 0; }

private:
    Outcome outcome_ = Outcome::Run;
    LaunchOptions options_;
    std::string error_;
};

}  // namespace Tallowick
