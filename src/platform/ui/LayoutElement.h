// Overrides the sizes a layout group reads for this element; a negative value leaves the element's own.
#pragma once

#include "platform/core/Component.h"
#include "platform/ui/RectTransform.h"

namespace Platform {

class LayoutElement : public Component {
public:
    bool ignoreLayout() const { return ignoreLayout_; }
    void SetIgnoreLayout(bool on) { Set(ignoreLayout_, on); }
    float minWidth() const { return minWidth_; }
    float minHeight() const { return minHeight_; }
    float preferredWidth() const { return preferredWidth_; }
    float preferredHeight() const { return preferredHeight_; }
    float flexibleWidth() const { return flexibleWidth_; }
    float flexibleHeight() const { return flexibleHeight_; }
    void SetMinWidth(float v) { Set(minWidth_, v); }
    void SetMinHeight(float v) { Set(minHeight_, v); }
    void SetPreferredWidth(float v) { Set(preferredWidth_, v); }
    void SetPreferredHeight(float v) { Set(preferredHeight_, v); }
    void SetFlexibleWidth(float v) { Set(flexibleWidth_, v); }
    void SetFlexibleHeight(float v) { Set(flexibleHeight_, v); }

protected:
    // Switching the element on or off can change the sizes a group reads, so the layout is marked
    // for another pass.
    void OnEnable() override { RectTransform::MarkLayoutDirty(); }
    void OnDisable() override { RectTransform::MarkLayoutDirty(); }

private:
    // Marks the layout dirty only on a real change, so setting the same value each frame asks for
    // no new layout. On a fresh element, SetMinHeight(48) called twice marks it once.
    template <class T>
    void Set(T& f, T v) {
        if (f != v) {
            f = v;
            RectTransform::MarkLayoutDirty();
        }
    }
    bool ignoreLayout_ = false;
    // -1 stands for not set, so 0 is a real override: SetFlexibleWidth(0) asks for no share of the
    // spare room, while -1 leaves the element's own value.
    float minWidth_ = -1, minHeight_ = -1;
    float preferredWidth_ = -1, preferredHeight_ = -1;
    float flexibleWidth_ = -1, flexibleHeight_ = -1;
};

}  // namespace Platform
