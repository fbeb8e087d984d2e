// A level node on the map: its number, its look for passed, current and locked levels, and the tap.
#pragma once

#include "platform/core/Component.h"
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
    Platform::Text* levelNumber = nullptr;
    Platform::Color reachedText, reachedCircle, openedText, openedCircle, closedText, closedCircle;

    int LevelId() const { return levelId_; }
    State state() const { return state_; }
    void Init(int id, int maxLevelReached);
    void OnButtonClicked();

private:
    int levelId_ = -1;
    State state_ = State::Closed;
    bool listening_ = false;
};

}  // namespace Tallowick
