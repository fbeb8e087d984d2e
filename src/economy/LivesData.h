// The lives settings (content/lives.json) and the countdown texts they format.
#pragma once

#include <cstdint>
#include <string>

namespace Tallowick {

struct LivesData {
    static constexpr const char* FILE_NAME = "lives.json";

    int maxLivesCount = 5;
    int oneLifeRestorationDuration = 1200;  // seconds
    std::string fullText = "FULL!";
    std::string timespanFormat = "{0:mm\\:ss}";
    std::string longTimespanFormat = "{0:hh\\:mm\\:ss}";

    // Throws ContentError naming the file and the field; a missing file gives the defaults.
    static LivesData Load(const std::string& fileName);

    // The format for a span: the long one from one hour on.
    std::string FormatRemaining(int64_t seconds) const;
};

// Fills "{0:hh\:mm\:ss}"-style formats: hh/mm/ss two digits, h/m/s unpadded, d days, "\x" a literal x;
// text outside the braces is kept. Without a day field the hours count every whole hour, so a wait of a
// day or more never reads as a short one. Negative spans read as zero.
std::string FormatTimeSpan(const std::string& format, int64_t seconds);

}  // namespace Tallowick
