#include "platform/ui/RawImage.h"

#include "platform/ui/UIPainter.h"

namespace Platform {

void RawImage::Draw(UIDrawContext& ctx) {
    RectTransform* rt = rectTransform();
    if (!rt) return;
    // uvRect is bottom-up like the rectangle; textures are addressed from the top.
    const Vector2 uvMin{uvRect.x, 1 - (uvRect.y + uvRect.height)};
    const Vector2 uvMax{uvRect.x + uvRect.width, 1 - uvRect.y};
    UIPainter::Quad(ctx.renderer, texture.get(), rt->localToScreen(), rt->rect(), uvMin, uvMax,
                    DrawColor(ctx));
}

}  // namespace Platform
