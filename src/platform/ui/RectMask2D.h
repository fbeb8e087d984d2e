// Clips the drawing and the hit testing of everything below to this rectangle (scroll views).
#pragma once

#include "platform/core/Component.h"
#include "platform/ui/RectTransform.h"

namespace Platform {

class RectMask2D : public Component {
protected:
    void OnEnable() override { RectTransform::MarkLayoutDirty(); }
    void OnDisable() override { RectTransform::MarkLayoutDirty(); }
};

}  // namespace Platform
