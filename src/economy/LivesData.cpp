/*
 * Reads the lives settings over built-in defaults and turns a number of seconds into countdown
 * text. FormatRemaining picks the short or the long format by the length of the wait, and
 * FormatTimeSpan walks through that format character by character to fill in its fields.
 */
#include "economy/LivesData.h"

#include <filesystem>

#include <fmt/format.h>

#include "framework/content/Content.h"

namespace Tallowick {

LivesData LivesData::Load(const std::string& fileName) {
    LivesData data;
    if (!std::filesystem::exists(ContentPaths::Resolve(fileName))) return data;
    const ContentFile file = ContentFile::Load(fileName);
    const JsonNode root = file.Root();
    // The current value is passed as the default, so a file may list just the settings it wants to
    // change.
    data.maxLivesCount = root.Get("maxLivesCount", data.maxLivesCount);
    data.oneLifeRestorationDuration = root.Get("oneLifeRestorationDuration", data.oneLifeRestorationDuration);
    data.fullText = root.Get("fullText", data.fullText.c_str());
    data.timespanFormat = root.Get("timespanFormat", data.timespanFormat.c_str());
    data.longTimespanFormat = root.Get("longTimespanFormat", data.longTimespanFormat.c_str());
    if (data.maxLivesCount < 1) root["maxLivesCount"].Fail("must be at least 1");
    // The lives manager divides the elapsed time by this duration, so zero must not get through.
    if (data.oneLifeRestorationDuration < 1) root["oneLifeRestorationDuration"].Fail("must be at least 1 second");
    return data;
}

std::string LivesData::FormatRemaining(int64_t seconds) const {
    // 3599 seconds give 59:59 and 3600 give 01:00:00 with the default formats; the short one has
    // no hour field and would show 00:00 for a full hour.
    return FormatTimeSpan(seconds >= 3600 ? longTimespanFormat : timespanFormat, seconds);
}

std::string FormatTimeSpan(const std::string& format, int64_t seconds) {
    if (seconds < 0) seconds = 0;
    const bool hasDays = format.find('d') != std::string::npos;
    const int64_t days = seconds / 86400;
    // 90000 seconds are 1 day and 1 hour when the format shows days, and 25 hours when it does
    // not.
    const int64_t hours = hasDays ? seconds / 3600 % 24 : seconds / 3600;
    const int64_t minutes = seconds / 60 % 60;
    const int64_t secs = seconds % 60;

    std::string out;
    bool inField = false;
    for (size_t i = 0; i < format.size(); ++i) {
        const char c = format[i];
        if (!inField) {
            if (c == '{' && format.compare(i, 3, "{0:") == 0) {
                inField = true;
                // Skips the rest of "{0:" together with the loop's own step. Any other opening
                // brace is copied as text.
                i += 2;
            } else {
                out += c;
            }
            continue;
        }
        if (c == '}') {
            inField = false;
        } else if (c == '\\' && i + 1 < format.size()) {
            out += format[++i];
        } else if (c == 'h' || c == 'm' || c == 's' || c == 'd') {
            // A doubled letter is one padded field, and its second letter is consumed here. With
            // "{0:mm\:ss}", 754 seconds give 12, a literal colon and 34.
            const bool twice = i + 1 < format.size() && format[i + 1] == c;
            if (twice) ++i;
            const int64_t v = c == 'h' ? hours : c == 'm' ? minutes : c == 's' ? secs : days;
            out += twice ? fmt::format("{:02}", v) : fmt::format("{}", v);
        } else {
            out += c;
        }
    }
    return out;
}

}  // namespace Tallowick
