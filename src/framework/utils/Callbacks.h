// The callback family the game's services and pieces use for completion callbacks and events.
#pragma once

#include <string>

#include "platform/core/Math.h"
#include "platform/util/Multicast.h"

namespace Tallowick {

template <class... Args>
using MulticastCallback = Platform::MulticastCallback<Args...>;

using SimpleCallback = MulticastCallback<>;
using SimpleFloatCallback = MulticastCallback<float>;
using SimpleIntCallback = MulticastCallback<int>;
using SimpleBoolCallback = MulticastCallback<bool>;
using SimpleStringCallback = MulticastCallback<const std::string&>;
using SimpleVector2Callback = MulticastCallback<Platform::Vector2>;

}  // namespace Tallowick
