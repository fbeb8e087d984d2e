// Marks a canvas as taking pointer input; disabled, its graphics are drawn but let presses through.
#pragma once

#include "platform/core/Component.h"
#include "platform/ui/RectTransform.h"

namespace Platform {

class GraphicRaycaster : public Component {
public:
    bool ignoreReversedGraphics = true;
    bool blockingObjects = false;

protected:
    void OnEnable() override { RectTransform::MarkLayoutDirty(); }
    void OnDisable() override { RectTransform::MarkLayoutDirty(); }
};

}  // namespace Platform
