// The power-ups a first completion grants, one row each (icon and "x2"), popping in one after another.
#pragma once

#include <span>
#include <vector>

#include "leveldata/PUPrice.h"
#include "platform/core/Object.h"

namespace Platform {
class GameObject;
class Image;
class RectTransform;
class Text;
}  // namespace Platform

namespace Tallowick {

class PURewardPanel {
public:
    Platform::RectTransform* containerTransform = nullptr;

    void Show(std::span<const PUPrice> rewards, float baseDelay);
    // Rows shown now.
    int ShownRows() const;

private:
    struct Row {
        Platform::Handle<Platform::GameObject> object;
        Platform::Image* icon = nullptr;
        Platform::Text* amount = nullptr;
    };
    Row* TakeRow();
    std::vector<Row> rows_;  // pooled
};

}  // namespace Tallowick
