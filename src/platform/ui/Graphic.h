// Base of everything drawn on a canvas: a colour, whether it takes presses, and how it draws its rectangle.
#pragma once

#include "platform/core/Component.h"
#include "platform/core/Math.h"
#include "platform/ui/LayoutSizes.h"
#include "platform/ui/RectTransform.h"

namespace Platform {

class Renderer;

// What a graphic draws with: the target, the opacity of its groups and the canvas's pixels per unit.
struct UIDrawContext {
    Renderer& renderer;
    float alpha = 1;
    float canvasScale = 1;
};

class Graphic : public Component {
public:
    Color color() const { return color_; }
    void SetColor(Color c);
    float alpha() const { return color_.a; }
    void SetAlpha(float a) { SetColor({color_.r, color_.g, color_.b, a}); }
    bool raycastTarget = true;

    // A multiplier a control sets for its pressed or disabled look.
    Color tint() const { return tint_; }
    void SetTint(Color c) { tint_ = c; }

    RectTransform* rectTransform() const;
    // The colour drawn this frame: colour times tint times the groups' opacity.
    Color DrawColor(const UIDrawContext& ctx) const;

    virtual void Draw(UIDrawContext& ctx) = 0;
    // Sizes this graphic asks of a layout; nothing unless overridden. `width` is the laid-out width when the
    // vertical sizes are asked (text wraps to it).
    virtual bool HasLayoutSizes() const { return false; }
    virtual LayoutSizes GetLayoutSizes(RectTransform::Axis axis, float width) {
        (void)axis;
        (void)width;
        return {};
    }

protected:
    void Awake() override;
    void OnEnable() override { RectTransform::MarkLayoutDirty(); }
    void OnDisable() override { RectTransform::MarkLayoutDirty(); }
    virtual void OnColorChanged() {}

private:
    Color color_ = Color::White();
    Color tint_ = Color::White();
    mutable RectTransform* rect_ = nullptr;
};

}  // namespace Platform
