// The frame-loop phase a tween case is stepped in.
#pragma once

#include <cstdint>

namespace Tallowick {

enum class UpdateMethod : int32_t {
    Frame = 0,  // once per rendered frame, with the frame's time step
    Fixed = 1,  // once per fixed physics step, with the fixed time step
    Late = 2,   // once per rendered frame after all frame updates
};

}  // namespace Tallowick
