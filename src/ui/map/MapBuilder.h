// Builds the level map on its own canvas behind the menu: the column, the chunk templates' objects and their
// nodes. The one place that knows how the map looks.
#pragma once

#include "ui/map/MapData.h"

namespace Platform {
class GameObject;
class TextureLibrary;
}  // namespace Platform

namespace Tallowick {

class MapBehavior;

class MapBuilder {
public:
    static constexpr int CANVAS_ORDER = -20;  // below every page
    // Null when the data cannot make a map (logged).
    static MapBehavior* Build(Platform::TextureLibrary& textures, MapData data = MapData::Default());
};

}  // namespace Tallowick
