// A pooled floating text: shows a text in a colour when it is spawned; the kinds differ in how they move.
#pragma once

#include <string>

#include "platform/core/Component.h"
#include "platform/core/Math.h"

namespace Platform {
class Text;
}

namespace Tallowick {

class FloatingTextBaseBehavior : public Platform::Component {
public:
    Platform::Text* textRef = nullptr;
    virtual void Activate(const std::string& text, Platform::Color color);
};

}  // namespace Tallowick
