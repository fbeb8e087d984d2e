// One board skin: a template per plank shape, the hole, screw and board templates, the layer tints, and
// the art source that cuts a plank's holes into its picture.
#pragma once

#include <memory>
#include <span>
#include <vector>

#include "platform/core/Math.h"
#include "platform/core/Template.h"
#include "platform/render/Sprite.h"
#include "skins/PlankData.h"

namespace Tallowick {

// Pictures of planks with their holes open, so that what lies beneath shows through.
class IPlankArt {
public:
    virtual ~IPlankArt() = default;
    // `holes` are in the plank's own (unscaled) frame, world units; `scale` is the plank's.
    virtual Platform::Sprite PlankSprite(PlankType type, std::span<const Platform::Vector2> holes,
                                         Platform::Vector2 scale) = 0;
    // Makes the shape's own picture now, so that the first plank of it costs no rasterising.
    virtual void PrepareShape(PlankType /*type*/) {}
    // The same without holding up the frame: starts the picture where the art allows and says whether it
    // is made; ask again on later frames until it is.
    virtual bool PrepareShapeAside(PlankType type) {
        PrepareShape(type);
        return true;
    }
    // The same for several shapes at once (side by side where the art allows).
    virtual void PrepareShapes(std::span<const PlankType> types) {
        for (PlankType t : types)
            PrepareShape(t);
    }
};

class PlanksSkinData {
public:
    std::vector<PlankData> planks;
    Platform::Template plankHoleTemplate;
    Platform::Template baseHoleTemplate;
    Platform::Template screwTemplate;
    Platform::Template backTemplate;
    std::vector<Platform::Color> layerColors;
    Platform::Color background = Platform::Color::White();  // what the board camera clears to
    std::shared_ptr<IPlankArt> plankArt;

    const std::vector<PlankData>& Planks() const { return planks; }
    const Platform::Template& PlankHoleTemplate() const { return plankHoleTemplate; }
    const Platform::Template& BaseHoleTemplate() const { return baseHoleTemplate; }
    const Platform::Template& ScrewTemplate() const { return screwTemplate; }
    const Platform::Template& BackTemplate() const { return backTemplate; }
    IPlankArt* PlankArt() const { return plankArt.get(); }

    // The first entry for the shape, or nullptr.
    const PlankData* GetPlankData(PlankType type) const;
    // layerColors[layerIndex rem n], the remainder taking the sign of layerIndex; white with no colours.
    Platform::Color GetLayerColor(int layerIndex) const;
};

}  // namespace Tallowick
