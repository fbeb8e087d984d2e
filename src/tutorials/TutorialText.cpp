/*
 * Puts a colour tag into a message pattern and falls back to the raw message when formatting
 * fails.
 */
#include "tutorials/TutorialText.h"

#include <fmt/format.h>

#include <algorithm>

#include "platform/util/Log.h"

namespace Tallowick::TutorialText {

std::string ColorTag(Platform::Color c) {
    // The clamp keeps each channel to two digits: 0.5 gives 127.5, cut to 127, so "7F", while 1.2
    // gives "FF".
    auto channel = [](float v) { return static_cast<int>(std::clamp(v, 0.0f, 1.0f) * 255); };
    return fmt::format("#{:02X}{:02X}{:02X}", channel(c.r), channel(c.g), channel(c.b));
}

std::string Format(std::string_view message, Platform::Color color) {
    try {
        // The pattern is known only at run time, so a malformed one throws here instead of failing
        // to compile.
        return fmt::format(fmt::runtime(message), ColorTag(color));
    } catch (const fmt::format_error& e) {
        Platform::Log::Warning("[Tutorial]: the message \"{}\" is not a usable pattern ({}).", message, e.what());
        return std::string(message);
    }
}

}  // namespace Tallowick::TutorialText
