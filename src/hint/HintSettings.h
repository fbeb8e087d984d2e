// What a hint costs and when it is offered, read from content.
#pragma once

#include <string>

namespace Tallowick {

class JsonNode;

struct HintSettings {
    static constexpr const char* FILE_NAME = "hint.json";
    static constexpr double MAX_SEARCH_SECONDS = 30;
    static constexpr float MAX_SHOW_SECONDS = 60;

    int requiredLevel = 2;     // 1-based; below it the button shows its lock
    int price = 60;            // coins for a hint shown
    int freePerLevel = 1;      // hints shown without charge each time a level starts
    double searchSeconds = 2;  // the search's budget
    float showSeconds = 6;     // how long a move shows when the player does not make it
    std::string description = "Shows a move that keeps the stage winnable.";

    // Throws ContentError naming the file, the entry and the field.
    static HintSettings Load(const std::string& fileName);
    static HintSettings Read(const JsonNode& root);
    // What start-up read (the defaults before).
    static const HintSettings& Current();
    static void SetCurrent(HintSettings settings);
};

}  // namespace Tallowick
