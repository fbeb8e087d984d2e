// The rich-text subset of UI labels: <color=#RRGGBB[AA]>..</color>, <b>..</b>, <br> and <sprite name="x">.
// Anything else that looks like a tag is shown as written.
#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "platform/core/Math.h"

namespace Platform {

struct RichRun {
    enum class Kind { Text, Sprite, LineBreak };
    Kind kind = Kind::Text;
    std::string text;  // the text, or the sprite's name
    bool hasColor = false;
    Color color;
    bool bold = false;
    bool operator==(const RichRun&) const = default;
};

// Neighbouring runs of the same style are merged; "\n" is a line break like <br>.
std::vector<RichRun> ParseRichText(std::string_view text, bool richText = true);
// The text without its tags (sprites and breaks left out); for logs and tests.
std::string StripRichText(std::string_view text);

}  // namespace Platform
