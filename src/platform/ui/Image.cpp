/*
 * Draws an image by choosing a UIPainter call from its sprite, type and shape. Draw works out the
 * rectangle and transform, then runs DrawShape once for the shadow, if there is one, and once for
 * the image on top, so both take the same path. A valid sprite takes precedence over the
 * procedural shape, and its pixel size is also what a layout group is told as the preferred size.
 */
#include "platform/ui/Image.h"

#include <algorithm>
#include <cmath>

#include "platform/core/GameObject.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/UIPainter.h"

namespace Platform {

Image* Image::AddIcon(RectTransform& r, Sprite s) {
    auto* img = r.gameObject().AddComponent<Image>();
    img->SetSprite(std::move(s));
    img->preserveAspect = true;
    img->raycastTarget = false;
    return img;
}

// The sprite's size feeds GetLayoutSizes, so a new sprite may move its neighbours.
void Image::SetSprite(Sprite s) {
    sprite_ = std::move(s);
    RectTransform::MarkLayoutDirty();
}

LayoutSizes Image::GetLayoutSizes(RectTransform::Axis axis, float) {
    if (!sprite_.valid()) return {};
    const float px = axis == RectTransform::Axis::Horizontal ? sprite_.rect.width : sprite_.rect.height;
    // The scale applies whatever the type is: a sprite 64 pixels wide at a scale of 0.5 prefers 32
    // units. The minimum is 0, so a tight layout may shrink it.
    return {0, px * slicePixelScale, 0};
}

void Image::DrawShape(UIDrawContext& ctx, const Affine2D& m, Rect r, Color c) {
    Renderer& out = ctx.renderer;
    if (sprite_.valid()) {
        if (type == Type::Sliced) {
            UIPainter::Sliced(out, sprite_, m, r, sliceBorder.left, sliceBorder.bottom, sliceBorder.right,
                              sliceBorder.top, slicePixelScale, c);
        } else if (type == Type::Filled) {
            static constexpr float STARTS[4] = {0, 90, 180, 270};
            const int o = static_cast<int>(fillOrigin);
            // Counter-clockwise angles are mirrored: Right (o = 1) takes STARTS[3], and 270
            // degrees counter-clockwise from the top is the right side again. The % 4 keeps Top at
            // index 0.
            const float start = fillClockwise ? STARTS[o] : STARTS[(4 - o) % 4];
            UIPainter::Radial(out, &sprite_, m, r, fillAmount_, fillClockwise, start, c);
        } else {
            if (preserveAspect && sprite_.rect.height > 0 && r.height > 0) {
                // Shrinks r to the sprite's aspect and centres it. A square sprite in a 200 by 100
                // rectangle has want = 1, so w is 100 and x moves by 50.
                const float want = static_cast<float>(sprite_.rect.width) / sprite_.rect.height;
                if (r.width / r.height > want) {
                    const float w = r.height * want;
                    r.x += (r.width - w) * 0.5f;
                    r.width = w;
                } else {
                    const float h = r.width / want;
                    r.y += (r.height - h) * 0.5f;
                    r.height = h;
                }
            }
            UIPainter::SpriteQuad(out, sprite_, m, r, c);
        }
        return;
    }
    if (shape == Shape::Rectangle) {
        if (type == Type::Filled) {
            static constexpr float STARTS[4] = {0, 90, 180, 270};
            const int o = static_cast<int>(fillOrigin);
            UIPainter::Radial(out, nullptr, m, r, fillAmount_, fillClockwise,
                              fillClockwise ? STARTS[o] : STARTS[(4 - o) % 4], c);
        } else {
            UIPainter::Quad(out, nullptr, m, r, {0, 0}, {1, 1}, c);
        }
        return;
    }
    float radius = cornerRadius;
    if (shape == Shape::Pill || shape == Shape::Circle) radius = std::min(r.width, r.height) * 0.5f;
    // The texture's radius follows the canvas's pixel size only, so a press or a pop does not make new ones.
    const float scale = ctx.canvasScale > 0 ? ctx.canvasScale : 1;
    // A radius of 24 units at a canvas scale of 1.5 asks for a 36 pixel corner; the 1 / scale
    // passed to Sliced below turns texture pixels back into canvas units.
    const int px = std::max(1, static_cast<int>(std::lround(radius * scale)));
    const Sprite& s = UIPainter::RoundedSprite(px);
    if (type == Type::Filled) {
        UIPainter::Radial(out, &s, m, r, fillAmount_, fillClockwise, 0, c);
        return;
    }
    const float border = static_cast<float>(px + 2);
    // This setting outlives the call, so it is switched off right after; otherwise later draws
    // would inherit it.
    UIPainter::SetFlatInside(true);
    UIPainter::Sliced(out, s, m, r, border, border, border, border, 1.0f / scale, c);
    UIPainter::SetFlatInside(false);
}

void Image::Draw(UIDrawContext& ctx) {
    RectTransform* rt = rectTransform();
    if (!rt) return;
    const Rect r = rt->rect();
    const Affine2D& m = rt->localToScreen();
    if (shadowColor.a > 0) {
        Color sc = shadowColor;
        // The shadow fades together with the image and its groups.
        sc.a *= ctx.alpha * color().a * tint().a;
        Rect sr{r.x + shadowOffset.x, r.y + shadowOffset.y, r.width, r.height};
        // Under an opaque rounded shape only the band below it shows; a large translucent fill is the
        // software renderer's slowest operation, so draw just that band (same bottom edge and corners).
        const Color top = DrawColor(ctx);
        if (top.a >= 1 && !sprite_.valid() && shape != Shape::Rectangle && shadowOffset.x == 0 &&
            shadowOffset.y < 0) {
            const float radius =
                (shape == Shape::Rounded) ? cornerRadius : std::min(r.width, r.height) * 0.5f;
            // With radius 24, offset -8 and a height of 100 the band is 56 high. It starts 8 below
            // the shape and ends 48 up, behind the opaque part. Being at least two radii high, it
            // keeps the same corner radius in DrawShape.
            sr.height = std::min(r.height, 2 * radius - shadowOffset.y);
        }
        DrawShape(ctx, m, sr, sc);
    }
    DrawShape(ctx, m, r, DrawColor(ctx));
}

}  // namespace Platform
