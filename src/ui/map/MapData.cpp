/*
 * Supplies the built-in chunk templates and checks map data before use, reporting the first
 * problem found as text.
 */
#include "ui/map/MapData.h"

#include <fmt/format.h>

#include <cmath>

namespace Tallowick {

std::string MapData::Validate() const {
    if (chunks.empty()) return "the map has no chunk templates";
    for (std::size_t i = 0; i < chunks.size(); ++i) {
        const MapChunkTemplate& t = chunks[i];
        // Written as a negated comparison so that NaN fails too; infinity passes it and is caught
        // by isfinite.
        if (!(t.aspect > 0.05f) || !std::isfinite(t.aspect))
            return fmt::format("chunk template {} ('{}') has no height", i, t.name);
        if (t.nodes.empty()) return fmt::format("chunk template {} ('{}') has no level nodes", i, t.name);
    }
    // One bad offset would spread through every position computed from it.
    for (float v : {currentLevelVerticalOffset, firstChunkMaxLevelVerticalOffset, lastLevelVerticalOffset})
        if (!std::isfinite(v)) return "a map offset is not a number";
    return {};
}

// Each template has six nodes, so taken in turn they cover levels 0 to 5, 6 to 11 and 12 to 17
// before the first repeats.
MapData MapData::Default() {
    MapData d;
    // Nodes wind up each chunk; the first and last sit near the middle so the path runs on across the seam.
    d.chunks.push_back({"meadow", 1.45f,
                        {{0.50f, 0.06f}, {0.70f, 0.22f}, {0.40f, 0.36f}, {0.24f, 0.53f}, {0.52f, 0.67f},
                         {0.74f, 0.82f}},
                        0});
    d.chunks.push_back({"lake", 1.45f,
                        {{0.50f, 0.02f}, {0.26f, 0.18f}, {0.30f, 0.38f}, {0.60f, 0.50f}, {0.78f, 0.66f},
                         {0.62f, 0.84f}},
                        1});
    d.chunks.push_back({"hills", 1.45f,
                        {{0.42f, 0.03f}, {0.24f, 0.20f}, {0.48f, 0.34f}, {0.76f, 0.47f}, {0.68f, 0.66f},
                         {0.40f, 0.80f}},
                        2});
    return d;
}

}  // namespace Tallowick
