// A texture drawn over the rectangle, with a UV window (generated textures such as the swap overlay's
// gradient).
#pragma once

#include <memory>

#include "platform/render/Texture.h"
#include "platform/ui/Graphic.h"

namespace Platform {

class RawImage : public Graphic {
public:
    std::shared_ptr<const Texture> texture;
    Rect uvRect{0, 0, 1, 1};

    void Draw(UIDrawContext& ctx) override;
};

}  // namespace Platform
