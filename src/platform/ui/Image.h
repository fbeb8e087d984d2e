// An image: a sprite, or a flat colour in a procedural rounded, pill or circle shape; simple, 9-sliced or
// radially filled; with an optional drop shadow.
#pragma once

#include "platform/render/Sprite.h"
#include "platform/ui/Graphic.h"

namespace Platform {

class Image : public Graphic {
public:
    enum class Type { Simple, Sliced, Filled };
    enum class Shape { Rectangle, Rounded, Pill, Circle };
    enum class FillOrigin { Top, Right, Bottom, Left };
    struct Border {
        float left = 0, bottom = 0, right = 0, top = 0;
    };

    // A sprite shown whole (its aspect kept) on r's object; taps pass through it.
    static Image* AddIcon(RectTransform& r, Sprite s);

    const Sprite& sprite() const { return sprite_; }
    void SetSprite(Sprite s);
    Type type = Type::Simple;
    // Sliced: the border in sprite pixels, and canvas units per sprite pixel.
    Border sliceBorder;
    float slicePixelScale = 1;
    // Filled: radial 360 from the origin, clockwise unless told otherwise.
    float fillAmount() const { return fillAmount_; }
    void SetFillAmount(float f) { fillAmount_ = Clamp01(f); }
    bool fillClockwise = true;
    FillOrigin fillOrigin = FillOrigin::Top;
    bool preserveAspect = false;

    // Used when no sprite is set.
    Shape shape = Shape::Rectangle;
    float cornerRadius = 24;  // canvas units, for Rounded
    // Drawn beneath, the same shape offset by this much (canvas units); alpha 0 draws none.
    Vector2 shadowOffset{0, -8};
    Color shadowColor = Color::Clear();

    void Draw(UIDrawContext& ctx) override;
    bool HasLayoutSizes() const override { return sprite_.valid(); }
    LayoutSizes GetLayoutSizes(RectTransform::Axis axis, float width) override;

private:
    void DrawShape(UIDrawContext& ctx, const Affine2D& m, Rect r, Color c);
    Sprite sprite_;
    float fillAmount_ = 1;
};

}  // namespace Platform
