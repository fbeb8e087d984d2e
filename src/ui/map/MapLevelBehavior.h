// A level node on the map: its number, its look for passed, current and locked levels, and the tap.
#pragma once

#include <array>

#include "platform/core/Component.h"
#include "platform/render/Sprite.h"
#include "platform/core/Math.h"
#include "platform/util/Multicast.h"

namespace Platform {
class Button;
class Image;
class Text;
}  // namespace Platform

namespace Tallowick {

class MapLevelBehavior : public Platform::Component {
public:
    enum class State { Open, Current, Closed };

    // The 0-based level of a tapped node; the main menu listens while it is shown.
    static inline Platform::MulticastCallback<int> OnLevelClicked;  // cleared by MapBehavior::Reset

    Platform::Button* button = nullptr;
    Platform::Image* innerCircle = nullptr;
    Platform::Image* ring = nullptr;
    // Holds the number as text for those who read it; the digits below draw it. Glyphs drawn once and
    // shared keep a recycled chunk from rendering labels while the map scrolls.
    Platform::Text* levelNumber = nullptr;
    struct Glyphs {
        std::array<Platform::Sprite, 10> sprites;
        std::array<float, 10> widths{};  // canvas units
        float height = 0;
    };
    static constexpr int MAX_DIGITS = 7;
    const Glyphs* glyphs = nullptr;
    std::array<Platform::Image*, MAX_DIGITS> digits{};
    Platform::Color reachedText, reachedCircle, openedText, openedCircle, closedText, closedCircle;

    int LevelId() const { return levelId_; }
    State state() const { return state_; }
    void Init(int id, int maxLevelReached);
    void OnButtonClicked();

private:
    void ShowDigits(const char* text);
    int levelId_ = -1;
    State state_ = State::Closed;
    bool listening_ = false;
};

}  // namespace Tallowick
