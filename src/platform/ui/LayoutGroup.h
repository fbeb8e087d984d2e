// Layout groups place their active children in a row or a column: padding, spacing, alignment, and whether
// they set the children's sizes and stretch them into spare room.
#pragma once

#include <span>

#include "platform/core/Component.h"
#include "platform/ui/LayoutSizes.h"
#include "platform/ui/RectTransform.h"

namespace Platform {

struct LayoutChild {
    RectTransform* rect = nullptr;
    LayoutSizes sizes[2];  // horizontal, vertical
};

class LayoutGroup : public Component {
public:
    struct Padding {
        float left = 0, right = 0, top = 0, bottom = 0;
    };
    Padding padding() const { return padding_; }
    void SetPadding(Padding p);
    TextAnchor childAlignment() const { return childAlignment_; }
    void SetChildAlignment(TextAnchor a);

    // Sizes of the group along an axis from its children's.
    virtual LayoutSizes CalculateInput(RectTransform::Axis axis,
                                       std::span<const LayoutChild> children) const = 0;
    // Places the children along an axis inside a rectangle of the given size.
    virtual void SetChildren(RectTransform::Axis axis, std::span<const LayoutChild> children,
                             float size) const = 0;

    // Places one child from the parent's left or top edge, and sets its size when size >= 0.
    static void SetChildAlongAxis(RectTransform& child, RectTransform::Axis axis, float pos, float size = -1);

protected:
    void OnEnable() override { RectTransform::MarkLayoutDirty(); }
    void OnDisable() override { RectTransform::MarkLayoutDirty(); }
    float PaddingAlong(RectTransform::Axis axis) const;
    float AlignmentOn(RectTransform::Axis axis) const;

private:
    Padding padding_;
    TextAnchor childAlignment_ = TextAnchor::UpperLeft;
};

class HorizontalOrVerticalLayoutGroup : public LayoutGroup {
public:
    float spacing() const { return spacing_; }
    void SetSpacing(float s);
    bool childControlWidth = true;
    bool childControlHeight = true;
    bool childForceExpandWidth = true;
    bool childForceExpandHeight = true;
    void SetChildControl(bool width, bool height) {
        childControlWidth = width;
        childControlHeight = height;
        RectTransform::MarkLayoutDirty();
    }
    void SetChildForceExpand(bool width, bool height) {
        childForceExpandWidth = width;
        childForceExpandHeight = height;
        RectTransform::MarkLayoutDirty();
    }

    LayoutSizes CalculateInput(RectTransform::Axis axis,
                               std::span<const LayoutChild> children) const override;
    void SetChildren(RectTransform::Axis axis, std::span<const LayoutChild> children,
                     float size) const override;

protected:
    explicit HorizontalOrVerticalLayoutGroup(bool vertical) : vertical_(vertical) {}

private:
    void ChildSizes(const LayoutChild& c, RectTransform::Axis axis, float& min, float& preferred,
                    float& flexible) const;
    float spacing_ = 0;
    bool vertical_;
};

class HorizontalLayoutGroup : public HorizontalOrVerticalLayoutGroup {
public:
    HorizontalLayoutGroup() : HorizontalOrVerticalLayoutGroup(false) {}
};

class VerticalLayoutGroup : public HorizontalOrVerticalLayoutGroup {
public:
    VerticalLayoutGroup() : HorizontalOrVerticalLayoutGroup(true) {}
};

}  // namespace Platform
