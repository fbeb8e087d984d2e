/*
 * Ties a graphic to its object's RectTransform, adding one if there is none, and combines colour,
 * tint and group opacity for drawing.
 */
#include "platform/ui/Graphic.h"

#include "platform/core/GameObject.h"

namespace Platform {

void Graphic::Awake() {
    rect_ = gameObject().GetComponent<RectTransform>();
    if (!rect_) rect_ = gameObject().AddComponent<RectTransform>();
}

RectTransform* Graphic::rectTransform() const {
    if (!rect_) rect_ = gameObject().GetComponent<RectTransform>();
    return rect_;
}

void Graphic::SetColor(Color c) {
    if (c == color_) return;
    // A fade that changes just the alpha skips OnColorChanged; DrawColor still picks up the new
    // alpha.
    const bool rgb = c.r != color_.r || c.g != color_.g || c.b != color_.b;
    color_ = c;
    if (rgb) OnColorChanged();
}

Color Graphic::DrawColor(const UIDrawContext& ctx) const {
    return {color_.r * tint_.r, color_.g * tint_.g, color_.b * tint_.b, color_.a * tint_.a * ctx.alpha};
}

}  // namespace Platform
