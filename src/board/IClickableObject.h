// A board piece that a tap can land on; its z orders pieces front to back.
#pragma once

#include "platform/core/Math.h"

namespace Tallowick {

class IClickableObject {
public:
    virtual ~IClickableObject() = default;
    virtual void OnObjectClicked(Platform::Vector3 clickPosition) = 0;
    virtual Platform::Vector3 Position() const = 0;
};

}  // namespace Tallowick
