// One plank shape of a board skin: the shape it serves and the template its pieces are made from.
#pragma once

#include <utility>

#include "platform/core/Template.h"
#include "platform/render/Sprite.h"
#include "skins/art/PlankType.h"

namespace Tallowick {

class PlankData {
public:
    PlankData() = default;
    PlankData(PlankType type, Platform::Template plankTemplate, bool useInQuickMode, float quickModeSize)
        : type_(type),
          template_(std::move(plankTemplate)),
          useInQuickMode_(useInQuickMode),
          quickModeSize_(quickModeSize) {}

    PlankType Type() const { return type_; }
    const Platform::Template& Template() const { return template_; }
    // Level-editor values; the game does not read them.
    bool UseInQuickMode() const { return useInQuickMode_; }
    float QuickModeSize() const { return quickModeSize_; }
    // The picture under every plank of the shape; invalid where the skin draws none.
    const Platform::Sprite& Shadow() const { return shadow_; }
    void SetShadow(Platform::Sprite shadow) { shadow_ = std::move(shadow); }

private:
    PlankType type_ = PlankType::Normal_size_1;
    Platform::Template template_;
    bool useInQuickMode_ = false;
    float quickModeSize_ = 0;
    Platform::Sprite shadow_;
};

}  // namespace Tallowick
