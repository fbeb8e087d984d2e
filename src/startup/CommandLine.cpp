/*
 * Turns the program's arguments into launch options, or into an error message or a request for
 * help. Parse walks the arguments once; each option is matched by name, takes its value from after
 * '=' or from the next argument, and is checked by the small number readers before it is stored.
 * The first problem ends the parse through fail. Rules that join two options are tested after the
 * loop, so the order in which they were typed does not matter.
 */
#include "startup/CommandLine.h"

#include <fmt/format.h>

#include <charconv>
#include <cmath>
#include <optional>

namespace Tallowick {

namespace {

constexpr int MAX_SIDE = 8192;  // an 8K image; an offscreen target is allocated at this size
// Runs longer than this (about 11 days of frames) are a typo; the frame count is sized from it.
constexpr float MAX_SECONDS = 1e6f;
// As in a tap script: an hour of play, on or near the board.
constexpr float MAX_TAP_TIME = 3600;
// Largest distance from zero on either axis, so negative points are allowed.
constexpr float MAX_TAP_COORDINATE = 1000;
constexpr std::size_t MAX_TAPS = 10000;

// The whole text must be a number within lo and hi. "60fps" stops at the 'f' and is refused; empty
// text and a value too large for int set ec. Leading spaces and a plus sign are refused too, since
// from_chars does not skip them.
std::optional<int> WholeNumber(const std::string& text, int lo, int hi) {
    int v = 0;
    const char* end = text.data() + text.size();
    auto [p, ec] = std::from_chars(text.data(), end, v);
    if (ec != std::errc() || p != end || v < lo || v > hi) return std::nullopt;
    return v;
}

// The range test is written as a negated "inside" so that NaN, which from_chars can read, fails it
// as well; infinity fails the upper limit. "0.5" passes and "0" does not.
std::optional<float> PositiveSeconds(const std::string& text) {
    float v = 0;
    const char* end = text.data() + text.size();
    auto [p, ec] = std::from_chars(text.data(), end, v);
    if (ec != std::errc() || p != end || !(v > 0 && v <= MAX_SECONDS)) return std::nullopt;
    return v;
}

// Any sign and size is fine, but from_chars also reads "inf" and "nan", which isfinite turns away.
// Callers can then compare the result with plain limits.
std::optional<float> Number(const std::string& text) {
    float v = 0;
    const char* end = text.data() + text.size();
    auto [p, ec] = std::from_chars(text.data(), end, v);
    if (ec != std::errc() || p != end || !std::isfinite(v)) return std::nullopt;
    return v;
}

// Reads X,Y@SECONDS. In "1.5,-2@3" the comma is at 3 and the '@' at 6, so the parts are "1.5",
// "-2" (6 - 3 - 1 = 2 characters) and "3". An empty part or a second comma before the '@' makes
// Number fail.
std::optional<ScriptedTap> ParseTap(const std::string& text) {
    const auto comma = text.find(',');
    const auto at = text.find('@');
    if (comma == std::string::npos || at == std::string::npos || at < comma) return std::nullopt;
    auto x = Number(text.substr(0, comma));
    auto y = Number(text.substr(comma + 1, at - comma - 1));
    auto t = Number(text.substr(at + 1));
    if (!x || !y || !t || *t < 0 || *t > MAX_TAP_TIME) return std::nullopt;
    if (std::fabs(*x) > MAX_TAP_COORDINATE || std::fabs(*y) > MAX_TAP_COORDINATE) return std::nullopt;
    return ScriptedTap{*x, *y, *t};
}

}  // namespace

// Starts at 1 because argv[0] is the program's name.
CommandLine CommandLine::Parse(int argc, const char* const* argv) {
    std::vector<std::string> args;
    for (int i = 1; i < argc; ++i)
        args.emplace_back(argv[i]);
    return Parse(args);
}

// A repeated option normally overwrites its earlier value, while '--tap' and '--ad-faults' add to
// what is there.
CommandLine CommandLine::Parse(const std::vector<std::string>& args) {
    CommandLine cl;
    // Returns a copy of cl, so a branch can stop with one return. Options read before the error
    // stay in that copy; the outcome is what tells the caller not to use them.
    auto fail = [&cl](std::string message) {
        cl.outcome_ = Outcome::Error;
        cl.error_ = std::move(message);
        return cl;
    };
    for (std::size_t i = 0; i < args.size(); ++i) {
        std::string name = args[i];
        std::optional<std::string> inlineValue;
        // Only names with two dashes are split, at the first '=': "--data-dir=a=b" gives the value
        // "a=b". The value is copied out before name is cut short.
        if (auto eq = name.find('='); name.rfind("--", 0) == 0 && eq != std::string::npos) {
            inlineValue = name.substr(eq + 1);
            name = name.substr(0, eq);
        }
        // Moves i past the argument it takes, so an option must call it no more than once. The
        // next argument is taken even when it starts with a dash, which lets "--tap -1,2@3" work.
        // "--seed=" gives an empty text, not a missing value.
        auto value = [&]() -> std::optional<std::string> {
            if (inlineValue) return inlineValue;
            if (i + 1 < args.size()) return args[++i];
            return std::nullopt;
        };
        auto flagOnly = [&]() { return !inlineValue; };

        // Ends the parse at once: later arguments are not looked at, but an error before it has
        // already been returned.
        if (name == "--help" || name == "-h") {
            if (!flagOnly()) return fail(fmt::format("tallowick: option '{}' takes no value", name));
            cl.outcome_ = Outcome::Help;
            return cl;
        }
        if (name == "--headless") {
            if (!flagOnly()) return fail("tallowick: option '--headless' takes no value");
            cl.options_.headless = true;
            continue;
        }
        if (name == "--dump-ui") {
            if (!flagOnly()) return fail("tallowick: option '--dump-ui' takes no value");
            cl.options_.dumpUi = true;
            continue;
        }
        if (name == "--ui-demo") {
            // Uses only the text after '='. In "--ui-demo popup" the second word is left for the
            // next round, which rejects it as unexpected.
            const std::string v = inlineValue ? std::string(*inlineValue) : std::string();
            if (v == "map" || v.rfind("map:", 0) == 0) {
                // Plain "map" means level 1; "map:12" drops the four characters of "map:" and
                // reads 12. "map:" with nothing after it is an error.
                auto level = v == "map" ? std::optional<int>(1) : WholeNumber(v.substr(4), 1, 1'000'000);
                if (!level)
                    return fail(fmt::format("tallowick: '--ui-demo=map:LEVEL' expects a level of 1 or more, not '{}'",
                                            v.substr(4)));
                cl.options_.uiDemoMap = *level;
                continue;
            }
            if (v.rfind("menu:", 0) == 0) {
                auto level = WholeNumber(v.substr(5), 1, 1'000'000);
                if (!level)
                    return fail(fmt::format("tallowick: '--ui-demo=menu:LEVEL' expects a level of 1 or more, not '{}'",
                                            v.substr(5)));
                cl.options_.uiDemoMenu = *level;
                continue;
            }
            if (v == "wheel" || v == "wheel:spin" || v == "wheel:reward") {
                // Keeps the part after "wheel:", so the option holds "open", "spin" or "reward";
                // the check after the loop compares with the last two.
                cl.options_.uiDemoWheel = v == "wheel" ? "open" : v.substr(6);
                continue;
            }
            // Testing inlineValue separates a bare '--ui-demo', which opens the plain page, from
            // '--ui-demo=' with nothing after it, which is an error.
            if (inlineValue && v != "popup" && v != "game" && v != "settings" && v != "store" && v != "ad")
                return fail(fmt::format(
                    "tallowick: '--ui-demo' takes no value, 'popup', 'game', 'settings', 'store', 'ad', 'map[:LEVEL]', "
                    "'menu:LEVEL', 'wheel', 'wheel:spin' or 'wheel:reward', not '{}'",
                    v));
            const bool game = v == "game";
            const bool settings = v == "settings";
            // The ad demo runs inside the store, so "ad" sets both flags.
            const bool store = v == "store" || v == "ad";
            // True for the plain page and for "popup", which adds its own flag below. These six
            // are written together, so a later choice among them replaces an earlier one.
            cl.options_.uiDemo = !game && !settings && !store;
            cl.options_.uiDemoStore = store;
            cl.options_.uiDemoAd = v == "ad";
            cl.options_.uiDemoGame = game;
            cl.options_.uiDemoSettings = settings;
            cl.options_.uiDemoPopup = v == "popup";
            continue;
        }
        if (name == "--data-dir" || name == "--content") {
            auto v = value();
            // An empty folder is refused here because the checks after the loop read an empty
            // dataDir as not given.
            if (!v || v->empty()) return fail(fmt::format("tallowick: '{}' expects a folder", name));
            (name == "--data-dir" ? cl.options_.dataDir : cl.options_.contentDir) = *v;
            continue;
        }
        // These share one fetch of the value; the last branch below serves both width and height.
        if (name == "--frames" || name == "--seconds" || name == "--screenshot" || name == "--width" ||
            name == "--height") {
            auto v = value();
            if (!v) return fail(fmt::format("tallowick: option '{}' needs a value", name));
            if (name == "--frames") {
                auto n = WholeNumber(*v, 1, 100'000'000);
                if (!n)
                    return fail(fmt::format(
                        "tallowick: '--frames' expects a whole number of 1 or more, not '{}'", *v));
                cl.options_.frames = *n;
            } else if (name == "--seconds") {
                auto s = PositiveSeconds(*v);
                if (!s)
                    return fail(fmt::format(
                        "tallowick: '--seconds' expects a number above 0 and at most {}, not '{}'",
                        MAX_SECONDS, *v));
                cl.options_.seconds = *s;
            } else if (name == "--screenshot") {
                if (v->empty()) return fail("tallowick: '--screenshot' expects a file name");
                cl.options_.screenshot = *v;
            } else {
                // The upper limit matters because an offscreen image of this size is really
                // allocated.
                auto n = WholeNumber(*v, 1, MAX_SIDE);
                if (!n)
                    return fail(fmt::format("tallowick: '{}' expects a whole number from 1 to {}, not '{}'",
                                            name, MAX_SIDE, *v));
                (name == "--width" ? cl.options_.width : cl.options_.height) = *n;
            }
            continue;
        }
        if (name == "--record-audio") {
            auto v = value();
            if (!v || v->empty()) return fail("tallowick: '--record-audio' expects a WAV file");
            cl.options_.recordAudio = *v;
            continue;
        }
        if (name == "--replay" || name == "--record") {
            auto v = value();
            if (!v || v->empty()) return fail(fmt::format("tallowick: '{}' expects a tap script file", name));
            (name == "--replay" ? cl.options_.replay : cl.options_.record) = *v;
            continue;
        }
        if (name == "--skin") {
            auto v = value();
            if (!v || v->empty()) return fail("tallowick: '--skin' expects a board skin id");
            cl.options_.skin = *v;
            continue;
        }
        if (name == "--ad-faults") {
            auto v = value();
            if (!v || v->empty()) return fail("tallowick: '--ad-faults' expects a list of faults");
            std::string_view rest = *v;
            // Cuts one name off the front each round. For "no-fill,close-early" the comma is at 7,
            // so f is "no-fill" and rest becomes "close-early"; with no comma left, f takes all of
            // it and rest becomes empty. A leading or doubled comma gives an empty name, which is
            // an error, while a single trailing comma ends the loop quietly.
            while (!rest.empty()) {
                const std::size_t comma = rest.find(',');
                const std::string_view f = rest.substr(0, comma);
                rest = comma == std::string_view::npos ? std::string_view{} : rest.substr(comma + 1);
                LaunchOptions& o = cl.options_;
                if (f == "no-fill") o.adNoFill = true;
                else if (f == "fail-load") o.adFailLoad = true;
                else if (f == "fail-init") o.adFailInit = true;
                else if (f == "close-early") o.adCloseEarly = true;
                else if (f == "complete-twice") o.adCompleteTwice = true;
                else if (f == "late-completion") o.adLateCompletion = 2;
                else
                    return fail(fmt::format("tallowick: '--ad-faults' knows no-fill, fail-load, fail-init, "
                                            "close-early, complete-twice and late-completion, not '{}'",
                                            f));
            }
            continue;
        }
        if (name == "--seed") {
            auto v = value();
            if (!v) return fail("tallowick: '--seed' needs a value");
            // The limit stays below the largest 32-bit int, which WholeNumber returns, and the
            // lower bound of 0 keeps the cast to unsigned exact.
            auto n = WholeNumber(*v, 0, 2'000'000'000);
            if (!n)
                return fail(
                    fmt::format("tallowick: '--seed' expects a whole number of 0 or more, not '{}'", *v));
            cl.options_.seed = static_cast<uint64_t>(*n);
            continue;
        }
        if (name == "--stage") {
            auto v = value();
            if (!v || v->empty()) return fail("tallowick: '--stage' expects a stage file");
            cl.options_.stage = *v;
            continue;
        }
        if (name == "--tap") {
            auto v = value();
            if (!v) return fail("tallowick: '--tap' needs a value");
            auto tap = ParseTap(*v);
            if (!tap)
                return fail(
                    fmt::format("tallowick: '--tap' expects X,Y@SECONDS (a board point within {} and a "
                                "time from 0 to {}), not '{}'",
                                MAX_TAP_COORDINATE, MAX_TAP_TIME, *v));
            // Tested before adding, so the 10000th tap is accepted and the next one refused.
            if (cl.options_.taps.size() >= MAX_TAPS)
                return fail(fmt::format("tallowick: more than {} '--tap' options", MAX_TAPS));
            cl.options_.taps.push_back(*tap);
            continue;
        }
        // Reached when no option above matched. The dash only picks the message, and name has
        // already lost its value, so "--foo=1" is reported as '--foo'.
        if (name.rfind("-", 0) == 0)
            return fail(fmt::format("tallowick: unknown option '{}' (see --help)", name));
        return fail(fmt::format("tallowick: unexpected argument '{}' (see --help)", name));
    }
    // It sets the progress it shows, which a player's own save must never get.
    if (cl.options_.uiDemoMenu > 0 && cl.options_.dataDir.empty())
        return fail("tallowick: '--ui-demo=menu:LEVEL' changes the saved progress: give it a --data-dir of its own");
    // A spin pays coins into the save.
    if ((cl.options_.uiDemoWheel == "spin" || cl.options_.uiDemoWheel == "reward") && cl.options_.dataDir.empty())
        return fail(fmt::format("tallowick: '--ui-demo=wheel:{}' pays coins into the save: give it a --data-dir of its own",
                                cl.options_.uiDemoWheel));
    // No branch has touched outcome_ on this path, so it keeps the value it was constructed with.
    return cl;
}

// The whole text is one format string with a single placeholder, for the headless frame count, so
// a literal brace would have to be doubled. The other defaults and the fault names are typed out
// and must be changed here along with the code.
std::string CommandLine::Usage() {
    return fmt::format(
        "Usage: tallowick [options]\n"
        "  --headless         draw offscreen, without a window, and stop after the run\n"
        "  --frames N         stop after N frames (headless default: {})\n"
        "  --seconds S        stop after S seconds (headless: of game time at 1/60 s a frame)\n"
        "  --screenshot FILE  write the last frame as a PNG image\n"
        "  --width W          window or image width in pixels (default 720)\n"
        "  --height H         window or image height in pixels (default 1280)\n"
        "  --data-dir DIR     keep the save file in DIR instead of the per-user folder\n"
        "  --content DIR      read the game's content files from DIR\n"
        "  --stage FILE       open one stage from a file in the level format\n"
        "  --tap X,Y@S        tap the board at world point X,Y after S seconds (repeatable)\n"
        "  --ui-demo[=popup]  open the UI demo page (with its popup open)\n"
        "  --ui-demo=game     the game with the no-moves card from 3 s and a stage cover from 4 s\n"
        "  --ui-demo=map[:N]  the level map with level N (default 1) as the highest reached\n"
        "  --ui-demo=menu:N   the game's menu with level N as the highest reached (needs --data-dir)\n"
        "  --ui-demo=wheel[:spin|:reward]  the fortune wheel; spin: one spin from 2.2 s; reward: it ends\n"
        "                     (spin and reward need --data-dir)\n"
        "  --ui-demo=settings the game with its settings page open from 2.5 s\n"
        "  --ui-demo=store    the game with the skin store open from 2.5 s\n"
        "  --ui-demo=ad       the store, then a video for coins from 3.3 s\n"
        "  --record-audio FILE  write the sound mix as WAV (headless runs keep to the wall clock)\n"
        "  --replay FILE      play a tap script against the game and check its expectations\n"
        "  --record FILE      write the player's taps and presses as a tap script\n"
        "  --dump-ui          at the end of a headless run, list the pressable UI elements\n"
        "  --seed N           seed the shared random generator\n"
        "  --skin ID          unlock and select a board skin (ids in skins/board_skins.json)\n"
        "  --ad-faults LIST   faults of the simulated ad network: no-fill, fail-load, fail-init, close-early,\n"
        "                     complete-twice, late-completion (comma-separated)\n"
        "  --help             show this text\n",
        DEFAULT_HEADLESS_FRAMES);
}

}  // namespace Tallowick
