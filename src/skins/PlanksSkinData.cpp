#include "skins/PlanksSkinData.h"

#include "platform/util/Log.h"

namespace Tallowick {

const PlankData* PlanksSkinData::GetPlankData(PlankType type) const {
    for (const PlankData& p : planks)
        if (p.Type() == type) return &p;
    return nullptr;
}

Platform::Color PlanksSkinData::GetLayerColor(int layerIndex) const {
    const int n = static_cast<int>(layerColors.size());
    if (n == 0) {
        Platform::Log::Error("[Skins]: The plank skin has no layer colours; using white.");
        return Platform::Color::White();
    }
    int i = layerIndex % n;
    // A negative remainder has no colour; a negative layer breaks the level data's rules anyway.
    if (i < 0) {
        Platform::Log::Error("[Skins]: Layer {} has no colour; using the first.", layerIndex);
        i = 0;
    }
    return layerColors[static_cast<std::size_t>(i)];
}

}  // namespace Tallowick
