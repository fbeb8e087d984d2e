/*
 * Adds an Image to an object and sets its colour, shape, corners and optional shadow in one call.
 */
#include "ui/UIPalette.h"

#include "platform/core/GameObject.h"
#include "platform/ui/RectTransform.h"

namespace Tallowick::UIPalette {

Platform::Image* AddShape(Platform::RectTransform& r, Platform::Color c, Platform::Image::Shape shape,
                          float radius, float drop, Platform::Color shadow) {
    auto* img = r.gameObject().AddComponent<Platform::Image>();
    img->SetColor(c);
    img->shape = shape;
    img->cornerRadius = radius;
    img->raycastTarget = false;
    // A drop of 6 gives the offset {0, -6}; at 0 or less Image's own shadow values stay.
    if (drop > 0) {
        img->shadowColor = shadow;
        img->shadowOffset = {0, -drop};
    }
    return img;
}

}  // namespace Tallowick::UIPalette
