// Sizes its own rectangle to the minimum or preferred size of its content, per axis.
#pragma once

#include "platform/core/Component.h"
#include "platform/ui/RectTransform.h"

namespace Platform {

class ContentSizeFitter : public Component {
public:
    enum class FitMode { Unconstrained, MinSize, PreferredSize };
    FitMode horizontalFit() const { return horizontal_; }
    FitMode verticalFit() const { return vertical_; }
    void SetHorizontalFit(FitMode m) {
        horizontal_ = m;
        RectTransform::MarkLayoutDirty();
    }
    void SetVerticalFit(FitMode m) {
        vertical_ = m;
        RectTransform::MarkLayoutDirty();
    }

protected:
    void OnEnable() override { RectTransform::MarkLayoutDirty(); }
    void OnDisable() override { RectTransform::MarkLayoutDirty(); }

private:
    FitMode horizontal_ = FitMode::Unconstrained;
    FitMode vertical_ = FitMode::Unconstrained;
};

}  // namespace Platform
