// Recorded tap scripts: what a replay plays against the real game and what `--record` writes.
//
// One command per line; '#' starts a comment; times are seconds since play began (non-decreasing):
//   seed 42                  seeds the shared random generator (optional, first)
//   level 3                  plays the third level (displayed number; optional)
//   tap 1.25 -0.5 2.0        at 1.25 s, a tap at world position (-0.5, 2.0)
//   menu                     starts on the main menu whatever the progress; time 0 is the menu's first
//                            frame (the level's own time 0 otherwise)
//   clock 4.0 3600           at 4 s, the wall clock jumps an hour ahead (negative: back); in a replay
//                            the wall clock otherwise runs with the game's frames
//   shot 3.5 menu.png        at 3.5 s, a screenshot named so, beside the one of --screenshot (a plain
//                            file name ending in .png)
//   press 3.0 complete/next  at 3 s, a press and release at the centre of the UI element with that id
//                            (docs/ui-ids.md); the run fails when it is hidden, covered or disabled
//   press 3.0 map/level-9 refused   the same press where the element must not take it (disabled or
//                            covered); the run fails when it could; the finger still comes down there
//   drag 2.0 0.5 0.3 0.5 0.8 0.25   at 2 s the finger comes down at (0.5, 0.3) of the screen (0 the
//                            left and bottom edges, 1 the right and top), moves evenly to (0.5, 0.8)
//                            over 0.25 s and lifts there (a quick one flings)
//   wait 2.5                 keeps playing until 2.5 s before the expectations are checked
//   expect level-complete    the run must have seen this event at least once (one of REPLAY_EVENTS);
//                            with a count it must have seen it exactly that often: expect plank-removed 3;
//                            a whole line in quotes: expect "coins 150"
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace Tallowick {

struct ReplayTap {
    float time = 0;
    float x = 0;
    float y = 0;
};

struct ReplayClockStep {
    float time = 0;
    double seconds = 0;
};

struct ReplayShot {
    float time = 0;
    std::string name;
};

// The game events a script can expect (the first word of each transcript line, also of a quoted whole
// line); any other name in an `expect` is an error, so a misspelt one cannot pass unnoticed.
inline constexpr std::string_view REPLAY_EVENTS[] = {
    "level-loaded",   "screw-selected",   "screw-moved",        "plank-removed",
    "stage-complete", "level-complete",   "level-failed",       "coins",
    "powerup-used",   "powerup-stock",    "page-shown",         "page-hidden",
    "popup-shown",    "tutorial-started", "tutorial-completed", "tutorial-ended",
    "lives",          "map-rest",         "hint-shown",         "hint-no-way-out",
    "hint-not-found"};

struct ReplayPress {
    float time = 0;
    std::string id;
    bool refused = false;  // the element must not take the press
};

struct ReplayDrag {
    float time = 0;
    float x0 = 0, y0 = 0, x1 = 0, y1 = 0;  // fractions of the screen, from the bottom-left corner
    float seconds = 0;
};

struct ReplayExpectation {
    std::string event;
    int count = -1;  // -1: at least once
};

struct ReplayScript {
    // A script is a bug report or a solution: an hour of play and a few thousand taps are plenty, and
    // the run's frame count is sized from its times.
    static constexpr float MAX_TIME = 3600;
    static constexpr float MAX_COORDINATE = 1000;
    static constexpr std::size_t MAX_TAPS = 100000;
    static constexpr int MAX_LEVEL = 100000;

    std::optional<uint64_t> seed;
    int level = 0;  // 0: the player's current level
    std::vector<ReplayTap> taps;
    bool menu = false;
    std::vector<ReplayClockStep> clockSteps;
    std::vector<ReplayShot> shots;
    std::vector<ReplayPress> presses;
    std::vector<ReplayDrag> drags;
    float endTime = 0;  // the script runs at least until here
    std::vector<ReplayExpectation> expectations;

    // Throws nothing: on a bad line returns nullopt and sets error to "FILE:LINE: what".
    static std::optional<ReplayScript> Parse(std::string_view text, const std::string& fileName,
                                             std::string& error);
    static std::optional<ReplayScript> Load(const std::string& path, std::string& error);
    std::string ToText() const;
    // When the last tap, press, drag or wait is over.
    float Duration() const;
};

}  // namespace Tallowick
