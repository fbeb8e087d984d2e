// Minimum, preferred and flexible size of a layout element along one axis.
#pragma once

namespace Platform {

// Where content sits in a box: text in its rectangle, children in a layout group.
enum class TextAnchor {
    UpperLeft,
    UpperCenter,
    UpperRight,
    MiddleLeft,
    MiddleCenter,
    MiddleRight,
    LowerLeft,
    LowerCenter,
    LowerRight
};

struct LayoutSizes {
    float min = 0;
    float preferred = 0;
    float flexible = 0;
    bool operator==(const LayoutSizes&) const = default;
};

}  // namespace Platform
