/*
 * Measures and places a group's children one axis at a time. CalculateInput adds the children up
 * along the group's direction and takes the largest across it; SetChildren divides the given size
 * by the same rules and writes the result into the child rectangles. Both read a child through
 * ChildSizes, so measuring and placing agree. Sizes passed between them include the group's
 * padding.
 */
#include "platform/ui/LayoutGroup.h"

#include <algorithm>

namespace Platform {

using Axis = RectTransform::Axis;

void LayoutGroup::SetPadding(Padding p) {
    padding_ = p;
    RectTransform::MarkLayoutDirty();
}

void LayoutGroup::SetChildAlignment(TextAnchor a) {
    childAlignment_ = a;
    RectTransform::MarkLayoutDirty();
}

float LayoutGroup::PaddingAlong(Axis axis) const {
    return axis == Axis::Horizontal ? padding_.left + padding_.right : padding_.top + padding_.bottom;
}

float LayoutGroup::AlignmentOn(Axis axis) const {
    const int a = static_cast<int>(childAlignment_);
    return axis == Axis::Horizontal ? (a % 3) * 0.5f : (a / 3) * 0.5f;
}

// Both anchors go to the same edge, which makes sizeDelta the child's actual size on this axis.
// The other axis keeps its values.
void LayoutGroup::SetChildAlongAxis(RectTransform& child, Axis axis, float pos, float size) {
    const bool h = axis == Axis::Horizontal;
    Vector2 amin = child.anchorMin();
    Vector2 amax = child.anchorMax();
    // From the left edge horizontally, from the top edge vertically.
    (h ? amin.x : amin.y) = h ? 0.0f : 1.0f;
    (h ? amax.x : amax.y) = h ? 0.0f : 1.0f;
    child.SetAnchors(amin, amax);
    Vector2 sd = child.sizeDelta();
    if (size >= 0) (h ? sd.x : sd.y) = size;
    child.SetSizeDelta(sd);
    const float s = h ? sd.x : sd.y;
    // The anchored position is that of the pivot, and y grows upwards. At pos 10 with a pivot of
    // 0.5, a width of 100 gives x = 60 and a height of 40 gives y = -30.
    Vector2 ap = child.anchoredPosition();
    if (h)
        ap.x = pos + s * child.pivot().x;
    else
        ap.y = -(pos + s * (1 - child.pivot().y));
    child.SetAnchoredPosition(ap);
}

void HorizontalOrVerticalLayoutGroup::SetSpacing(float s) {
    spacing_ = s;
    RectTransform::MarkLayoutDirty();
}

void HorizontalOrVerticalLayoutGroup::ChildSizes(const LayoutChild& c, Axis axis, float& min,
                                                 float& preferred, float& flexible) const {
    const bool h = axis == Axis::Horizontal;
    const bool control = h ? childControlWidth : childControlHeight;
    const bool expand = h ? childForceExpandWidth : childForceExpandHeight;
    // A child whose size is not controlled counts with its present size and cannot shrink or grow.
    if (!control) {
        min = h ? c.rect->sizeDelta().x : c.rect->sizeDelta().y;
        preferred = min;
        flexible = 0;
    } else {
        const LayoutSizes& s = c.sizes[h ? 0 : 1];
        min = s.min;
        preferred = std::max(s.min, s.preferred);
        flexible = s.flexible;
    }
    // Applies to uncontrolled children too: they get a wider slot and are aligned inside it by
    // SetChildren.
    if (expand) flexible = std::max(flexible, 1.0f);
}

LayoutSizes HorizontalOrVerticalLayoutGroup::CalculateInput(Axis axis,
                                                            std::span<const LayoutChild> children) const {
    const float pad = PaddingAlong(axis);
    float totalMin = pad, totalPreferred = pad, totalFlexible = 0;
    // True when the axis runs across the group: the width of a column or the height of a row.
    const bool alongOther = vertical_ != (axis == Axis::Vertical);
    for (const LayoutChild& c : children) {
        float mn, pr, fl;
        ChildSizes(c, axis, mn, pr, fl);
        if (alongOther) {
            totalMin = std::max(mn + pad, totalMin);
            totalPreferred = std::max(pr + pad, totalPreferred);
            totalFlexible = std::max(fl, totalFlexible);
        } else {
            totalMin += mn + spacing_;
            totalPreferred += pr + spacing_;
            totalFlexible += fl;
        }
    }
    // The loop adds a gap after each child, one too many. Three children of 50 with spacing 10
    // come to 180, then 170.
    if (!alongOther && !children.empty()) {
        totalMin -= spacing_;
        totalPreferred -= spacing_;
    }
    totalPreferred = std::max(totalMin, totalPreferred);
    return {totalMin, totalPreferred, totalFlexible};
}

void HorizontalOrVerticalLayoutGroup::SetChildren(Axis axis, std::span<const LayoutChild> children,
                                                  float size) const {
    const bool h = axis == Axis::Horizontal;
    const bool control = h ? childControlWidth : childControlHeight;
    const bool alongOther = vertical_ != (axis == Axis::Vertical);
    const float alignment = AlignmentOn(axis);
    const float lead = h ? padding().left : padding().top;
    auto startOffset = [&](float required) {
        const float surplus = size - (required + PaddingAlong(axis));
        return lead + surplus * alignment;
    };
    if (alongOther) {
        const float inner = size - PaddingAlong(axis);
        for (const LayoutChild& c : children) {
            float mn, pr, fl;
            ChildSizes(c, axis, mn, pr, fl);
            // A flexible child fills the inner size, another stops at its preferred one. With size
            // 200, padding 20 in total and a preferred size of 120, that is 180 or 120.
            const float required = std::clamp(inner, mn, fl > 0 ? size : pr);
            const float start = startOffset(required);
            if (control) {
                SetChildAlongAxis(*c.rect, axis, start, required);
            } else {
                const float own = h ? c.rect->sizeDelta().x : c.rect->sizeDelta().y;
                SetChildAlongAxis(*c.rect, axis, start + (required - own) * alignment);
            }
        }
        return;
    }
    const LayoutSizes total = CalculateInput(axis, children);
    float pos = lead;
    float flexibleMultiplier = 0;
    const float surplus = size - total.preferred;
    if (surplus > 0) {
        // With nobody to stretch, the whole row shifts by the alignment; startOffset adds the
        // padding itself, so it is taken off here. Otherwise the surplus is shared by weight: 100
        // spare over weights 1 and 3 gives 25 and 75.
        if (total.flexible == 0)
            pos = startOffset(total.preferred - PaddingAlong(axis));
        else
            flexibleMultiplier = surplus / total.flexible;
    }
    // Between minimum and preferred, the children grow in step: totals of 100 and 200 in a size of
    // 150 give 0.5, halfway for each. Below the minimum it stays 0, so they keep their minimum and
    // run past the edge. Equal totals skip the division by zero.
    float minMaxLerp = 0;
    if (total.min != total.preferred)
        minMaxLerp = Clamp01((size - total.min) / (total.preferred - total.min));
    for (const LayoutChild& c : children) {
        float mn, pr, fl;
        ChildSizes(c, axis, mn, pr, fl);
        const float childSize = LerpUnclamped(mn, pr, minMaxLerp) + fl * flexibleMultiplier;
        if (control) {
            SetChildAlongAxis(*c.rect, axis, pos, childSize);
        } else {
            const float own = h ? c.rect->sizeDelta().x : c.rect->sizeDelta().y;
            SetChildAlongAxis(*c.rect, axis, pos + (childSize - own) * alignment);
        }
        // Moves on by the slot, not by the child's own size, so an uncontrolled child smaller than
        // its slot leaves the rest of it empty.
        pos += childSize + spacing_;
    }
}

}  // namespace Platform
