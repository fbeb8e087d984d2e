// A say in what a press on the board does, before the board acts on it. Interceptors are asked in their
// TapOrder (then in the order they were added); the first that takes a press ends it.
#pragma once

#include <vector>

#include "platform/core/Math.h"

namespace Tallowick {

class IClickableObject;

enum class TapOrder : int {
    LevelFlow = 0,  // the level flow's input gates
    PowerUp = 10,   // a selected power-up takes the tapped piece
    Tutorial = 20,  // a tutorial lets only its own step through
    Popup = 30,     // an open popup keeps presses off the board
};

class ITapInterceptor {
public:
    virtual ~ITapInterceptor() = default;

    // True keeps the press off the board altogether (board input off, an open popup).
    virtual bool BlocksPress() { return false; }
    // The piece the press reached, before the piece hears of it; true when the interceptor took it.
    virtual bool TakeTap(IClickableObject& /*piece*/, Platform::Vector3 /*at*/) { return false; }
    // A press on a free base hole while a screw is selected: the pieces over the hole, front to back.
    // True when the interceptor dealt with it; otherwise the board's move handler makes the move.
    virtual bool TakeMove(const std::vector<IClickableObject*>& /*pieces*/) { return false; }
};

}  // namespace Tallowick
