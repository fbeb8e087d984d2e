/*
 * Turns replay script text into a ReplayScript and back. Load reads the file's bytes and hands
 * them to Parse, which cuts the text into lines, drops comments, splits each line into words and
 * takes one branch per command. Taps, presses, drags and waits share one running time: none may
 * start before it, and each moves it on. The first bad line ends the parse with a single message.
 * ToText writes the input sorted by time, and Duration finds when the last of it is over.
 */
#include "game/replay/ReplayScript.h"

#include <fmt/format.h>

#include <algorithm>
#include <charconv>
#include <cmath>

#include "platform/storage/Storage.h"

namespace Tallowick {

namespace {
// The words are views into `line`, not copies, so they last only as long as the text behind them.
// '\r' counts as a blank, so Windows line ends read the same.
std::vector<std::string_view> Words(std::string_view line) {
    std::vector<std::string_view> out;
    std::size_t i = 0;
    while (i < line.size()) {
        while (i < line.size() && (line[i] == ' ' || line[i] == '\t' || line[i] == '\r'))
            ++i;
        std::size_t j = i;
        while (j < line.size() && line[j] != ' ' && line[j] != '\t' && line[j] != '\r')
            ++j;
        // Trailing blanks leave i and j both at the end, and no empty word is added.
        if (j > i) out.push_back(line.substr(i, j - i));
        i = j;
    }
    return out;
}

// The whole word must be a number: "1.5s" stops at the 's' and gives nothing. from_chars also
// reads "nan", which would slip through every `<` and `>` check in Parse, so only finite values
// pass.
std::optional<float> Number(std::string_view w) {
    float v = 0;
    auto [p, ec] = std::from_chars(w.data(), w.data() + w.size(), v);
    if (ec != std::errc() || p != w.data() + w.size() || !std::isfinite(v)) return std::nullopt;
    return v;
}

// Refuses a word with anything left over ("3.5" stops at the dot) and a number too large for T.
// With an unsigned T, as for the seed, a minus sign is refused too.
template <class T>
std::optional<T> Whole(std::string_view w) {
    T v{};
    auto [p, ec] = std::from_chars(w.data(), w.data() + w.size(), v);
    if (ec != std::errc() || p != w.data() + w.size()) return std::nullopt;
    return v;
}
}  // namespace

// A repeated `seed` or `level` replaces the earlier one; taps, presses and the other lists grow in
// script order. `error` is written only on failure.
std::optional<ReplayScript> ReplayScript::Parse(std::string_view text, const std::string& fileName,
                                                std::string& error) {
    ReplayScript script;
    float lastTime = 0;
    int lineNo = 0;
    // Holds lineNo by reference, so the message names the line being read at the time of the call.
    auto fail = [&](std::string what) {
        error = fmt::format("{}:{}: {}", fileName, lineNo, what);
        return std::nullopt;
    };
    std::size_t start = 0;
    // Empty text still makes one pass over a blank line and gives a script with default values.
    while (start <= text.size()) {
        std::size_t end = text.find('\n', start);
        if (end == std::string_view::npos) end = text.size();
        std::string_view line = text.substr(start, end - start);
        start = end + 1;
        // Counted before blank and comment lines are skipped, so the number matches the one in an
        // editor.
        ++lineNo;
        // The cut comes before any quotes are looked at, so a '#' inside a quoted event ends the
        // line too.
        if (auto hash = line.find('#'); hash != std::string_view::npos) line = line.substr(0, hash);
        auto w = Words(line);
        if (w.empty()) {
            if (end == text.size()) break;
            continue;
        }
        const std::string_view cmd = w[0];
        if (cmd == "seed") {
            if (w.size() != 2 || !Whole<uint64_t>(w[1])) return fail("'seed' takes one whole number");
            script.seed = *Whole<uint64_t>(w[1]);
        } else if (cmd == "level") {
            // A wrong word count leaves n empty, so the one check below covers both mistakes.
            auto n = w.size() == 2 ? Whole<int>(w[1]) : std::nullopt;
            if (!n || *n < 1 || *n > MAX_LEVEL)
                return fail(fmt::format("'level' takes a level number from 1 to {}", MAX_LEVEL));
            script.level = *n;
        } else if (cmd == "tap") {
            if (w.size() != 4) return fail("'tap' takes a time and a world position: tap TIME X Y");
            auto t = Number(w[1]), x = Number(w[2]), y = Number(w[3]);
            if (!t || !x || !y) return fail("'tap' needs numbers: tap TIME X Y");
            if (*t > MAX_TIME)
                return fail(fmt::format("tap at {} lies beyond the last time {}", *t, MAX_TIME));
            if (std::fabs(*x) > MAX_COORDINATE || std::fabs(*y) > MAX_COORDINATE)
                return fail(
                    fmt::format("tap at {} {} lies off the board (beyond {})", *x, *y, MAX_COORDINATE));
            if (script.taps.size() >= MAX_TAPS) return fail(fmt::format("more than {} taps", MAX_TAPS));
            // Equal times are allowed. lastTime starts at 0, so this also refuses a negative time.
            if (*t < lastTime)
                return fail(fmt::format("tap at {} comes before the previous time {}", *t, lastTime));
            lastTime = *t;
            script.taps.push_back({*t, *x, *y});
        } else if (cmd == "menu") {
            if (w.size() != 1) return fail("'menu' takes nothing");
            script.menu = true;
        } else if (cmd == "clock") {
            if (w.size() != 3) return fail("'clock' takes a time and seconds: clock TIME SECONDS");
            auto t = Number(w[1]), d = Number(w[2]);
            // Only the time must not be negative; the jump may be, to set the clock back. Clock
            // steps and shots are not held against lastTime, so they may stand anywhere in the
            // script.
            if (!t || !d || *t < 0) return fail("'clock' needs numbers: clock TIME SECONDS");
            script.clockSteps.push_back({*t, *d});
            script.endTime = std::max(script.endTime, *t);
        } else if (cmd == "shot") {
            auto t = w.size() == 3 ? Number(w[1]) : std::nullopt;
            if (!t || *t < 0) return fail("'shot' takes a time and a file name: shot TIME NAME.png");
            // w[2] exists here, because t has a value only when the line had three words.
            const std::string_view name = w[2];
            // Only a name: a script never writes anywhere but beside the run's own screenshot.
            if (name.find_first_of("/\\") != std::string_view::npos || name.starts_with(".") ||
                !name.ends_with(".png"))
                return fail("the name of 'shot' is a plain file name ending in .png");
            script.shots.push_back({*t, std::string(name)});
            // Keeps the run going until the shot is due, even when no input comes that late.
            script.endTime = std::max(script.endTime, *t);
        } else if (cmd == "press") {
            // A fourth word is accepted only if it is exactly "refused".
            const bool refused = w.size() == 4 && w[3] == "refused";
            if (w.size() != 3 && !refused)
                return fail("'press' takes a time and a UI id: press TIME ID [refused]");
            auto t = Number(w[1]);
            if (!t) return fail("'press' needs a time in seconds: press TIME ID");
            if (*t < lastTime)
                return fail(fmt::format("press at {} comes before the previous time {}", *t, lastTime));
            lastTime = *t;
            if (script.presses.size() >= MAX_TAPS) return fail(fmt::format("more than {} presses", MAX_TAPS));
            script.presses.push_back({*t, std::string(w[2]), refused});
        } else if (cmd == "drag") {
            if (w.size() != 7) return fail("'drag' takes a time, two screen points and seconds: drag TIME X0 Y0 X1 Y1 S");
            // In script order: v[0] is the time, v[1] to v[4] the two points, v[5] the seconds.
            std::optional<float> v[6];
            for (int i = 0; i < 6; ++i) v[i] = Number(w[i + 1]);
            for (const auto& n : v)
                if (!n) return fail("'drag' needs numbers: drag TIME X0 Y0 X1 Y1 SECONDS");
            for (int i = 1; i < 5; ++i)
                if (*v[i] < 0 || *v[i] > 1) return fail("the points of 'drag' are fractions of the screen, 0 to 1");
            if (*v[5] <= 0 || *v[5] > 60) return fail("a 'drag' lasts more than 0 and at most 60 seconds");
            if (*v[0] < lastTime)
                return fail(fmt::format("drag at {} comes before the previous time {}", *v[0], lastTime));
            // The end counts, not the start: a drag of 1 s at 3599.5 would end at 3600.5 and is
            // refused.
            if (*v[0] + *v[5] > MAX_TIME)
                return fail(fmt::format("drag at {} lies beyond the last time {}", *v[0], MAX_TIME));
            if (script.drags.size() >= MAX_TAPS) return fail(fmt::format("more than {} drags", MAX_TAPS));
            // The finger is down until the drag ends: nothing else may happen in between.
            lastTime = *v[0] + *v[5];
            // After a drag at 2 for 0.25 s, a tap at 2.1 is refused and one at 2.25 is taken.
            script.drags.push_back({*v[0], *v[1], *v[2], *v[3], *v[4], *v[5]});
        } else if (cmd == "wait") {
            auto t = w.size() == 2 ? Number(w[1]) : std::nullopt;
            if (!t || *t < 0) return fail("'wait' takes a time in seconds");
            if (*t > MAX_TIME)
                return fail(fmt::format("wait until {} lies beyond the last time {}", *t, MAX_TIME));
            if (*t < lastTime)
                return fail(fmt::format("wait until {} comes before the previous time {}", *t, lastTime));
            lastTime = *t;
            script.endTime = std::max(script.endTime, *t);
        } else if (cmd == "expect") {
            // A whole line in quotes ("coins 150") or the first word of lines (coins).
            if (auto q = line.find('"'); q != std::string_view::npos) {
                const auto close = line.find('"', q + 1);
                if (close == std::string_view::npos)
                    return fail("the quoted event of 'expect' is not closed");
                const std::string_view quoted = line.substr(q + 1, close - q - 1);
                auto rest = Words(line.substr(close + 1));
                // Rebuilds the words with the quoted text as one: `expect "coins 150" 2` becomes
                // expect, coins 150, 2.
                w.resize(1);
                w.push_back(quoted);
                w.insert(w.end(), rest.begin(), rest.end());
            }
            if (w.size() < 2 || w.size() > 3) return fail("'expect' takes an event and an optional count");
            // Only the first word is looked up, so "coins 150" is checked as "coins". Empty quotes
            // match no event and fail.
            const std::string_view name = w[1].substr(0, w[1].find(' '));
            if (std::find(std::begin(REPLAY_EVENTS), std::end(REPLAY_EVENTS), name) ==
                std::end(REPLAY_EVENTS))
                return fail(fmt::format("'expect' names no game event: '{}'", w[1]));
            ReplayExpectation e{std::string(w[1]), -1};
            if (w.size() == 3) {
                auto n = Whole<int>(w[2]);
                // The sign is tested before the cast, which would turn a negative count into a
                // huge one. 0 is allowed: the event must not occur.
                if (!n || *n < 0 || static_cast<std::size_t>(*n) > MAX_TAPS)
                    return fail(
                        fmt::format("the count of 'expect' must be a whole number from 0 to {}", MAX_TAPS));
                e.count = *n;
            }
            if (script.expectations.size() >= MAX_TAPS)
                return fail(fmt::format("more than {} expectations", MAX_TAPS));
            script.expectations.push_back(std::move(e));
        } else {
            return fail(fmt::format("unknown command '{}'", cmd));
        }
        if (end == text.size()) break;
    }
    return script;
}

// Parse copies the names and events it keeps into strings, so the result outlives the local byte
// buffer.
std::optional<ReplayScript> ReplayScript::Load(const std::string& path, std::string& error) {
    // The storage reader refuses folders and oversized files, which a stream would read as empty.
    std::vector<uint8_t> bytes;
    std::string why;
    const auto status = Platform::Storage::ReadFile(path, bytes, &why);
    if (status != Platform::Storage::ReadStatus::Ok) {
        error = status == Platform::Storage::ReadStatus::Missing
                    ? fmt::format("{}: cannot open the replay script", path)
                    : fmt::format("{}: cannot read the replay script: {}", path, why);
        return std::nullopt;
    }
    return Parse(std::string_view(reinterpret_cast<const char*>(bytes.data()), bytes.size()), path, error);
}

// Clock steps and shots count through endTime, which Parse raises for them.
float ReplayScript::Duration() const {
    float d = endTime;
    for (auto& t : taps)
        d = std::max(d, t.time);
    for (auto& p : presses)
        d = std::max(d, p.time);
    for (auto& g : drags)
        d = std::max(d, g.time + g.seconds);
    return d;
}

std::string ReplayScript::ToText() const {
    std::string out = "# Tallowick tap script: tap TIME X Y (seconds since play began, world position)";
    out += presses.empty() ? "\n" : ", press TIME ID (a UI element)\n";
    if (seed) out += fmt::format("seed {}\n", *seed);
    // 0 means the player's current level and is left out, since Parse takes only 1 and up.
    if (level > 0) out += fmt::format("level {}\n", level);
    if (menu) out += "menu\n";
    for (auto& s : shots)
        out += fmt::format("shot {:.3f} {}\n", s.time, s.name);
    for (auto& c : clockSteps)
        out += fmt::format("clock {:.3f} {}\n", c.time, c.seconds);
    // Taps, presses and drags in time order; at one time taps first, then presses, then drags.
    struct Line {
        float time;
        int rank;
        std::string text;
    };
    std::vector<Line> lines;
    lines.reserve(taps.size() + presses.size() + drags.size());
    for (auto& t : taps)
        lines.push_back({t.time, 0, fmt::format("tap {:.3f} {:.3f} {:.3f}\n", t.time, t.x, t.y)});
    for (auto& p : presses)
        lines.push_back({p.time, 1, fmt::format("press {:.3f} {}{}\n", p.time, p.id, p.refused ? " refused" : "")});
    for (auto& g : drags)
        lines.push_back({g.time, 2,
                         fmt::format("drag {:.3f} {:.3f} {:.3f} {:.3f} {:.3f} {:.3f}\n", g.time, g.x0, g.y0, g.x1,
                                     g.y1, g.seconds)});
    // Rank matters for reading back: with a tap and a 0.25 s drag both at 2, writing the drag
    // first would move the time to 2.25 and the tap would be refused. Equal time and rank keep
    // their recorded order.
    std::stable_sort(lines.begin(), lines.end(),
                     [](const Line& a, const Line& b) { return a.time != b.time ? a.time < b.time : a.rank < b.rank; });
    for (auto& l : lines)
        out += l.text;
    // Never before what it follows, which would not read back.
    if (endTime > 0) out += fmt::format("wait {:.3f}\n", std::max(endTime, Duration()));
    for (auto& e : expectations) {
        // Without the quotes, "coins 150" would read back as the event coins expected 150 times.
        const std::string event = e.event.find(' ') == std::string::npos ? e.event : "\"" + e.event + "\"";
        out +=
            e.count < 0 ? fmt::format("expect {}\n", event) : fmt::format("expect {} {}\n", event, e.count);
    }
    return out;
}

}  // namespace Tallowick
