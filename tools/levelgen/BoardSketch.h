// A stage while it is being designed: planks placed in world units with the holes they carry, turned into
// base holes and screws once the layout is complete.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "leveldata/StageData.h"
#include "skins/art/ShapeGeometry.h"
#include "tools/solver/PlankPlacement.h"

namespace Tallowick::LevelGen {

struct SketchPlank {
    PlankType type = PlankType::Normal_size_2;
    int layer = 0;
    Vector2 position;
    float angle = 0;             // degrees, counter-clockwise
    std::vector<Vector2> holes;  // offsets in the plank's unrotated frame, on the shape's slots
};

// How the screws are handed out once the planks lie.
struct ScrewPlan {
    // Free holes beyond the least a solution needs (as many as the plank with the most holes has).
    int spare = 0;
    bool mirrorPairs = true;    // free holes in mirror pairs about x = 0, so the board stays symmetric
    bool allowHanging = false;  // a plank may start on one screw when it hangs straight below it
    int parking = 0;            // free holes off the planks at least, at the first open spots of a fixed list
};

class BoardSketch {
public:
    // Board area the planks must stay inside (half sizes), so the stage fits the portrait screen.
    static constexpr float HALF_WIDTH = 3.75f;
    static constexpr float HALF_HEIGHT = 5.0f;

    // A straight bar from a to b (their distance is its size, 1 to 6) with holes at the given world points.
    SketchPlank& Bar(Vector2 a, Vector2 b, int layer, const std::vector<Vector2>& holesAt);
    // A bar from a to b with holes at both ends.
    SketchPlank& Bar(Vector2 a, Vector2 b, int layer) { return Bar(a, b, layer, {a, b}); }
    // Any shape; `slots` picks hole slots by index into the shape's slot list (empty: every slot).
    SketchPlank& Shape(PlankType type, Vector2 position, float angle, int layer, std::vector<int> slots = {});
    // A free base hole off every plank, where a screw can be parked.
    void Parking(Vector2 p) { parking_.push_back(p); }

    const std::vector<SketchPlank>& Planks() const { return planks_; }
    const std::string& Problem() const { return problem_; }
    bool Failed() const { return !problem_.empty(); }

    // Checks the layout (planks inside the board, no overlap within a layer, parking holes uncovered) and
    // hands out screws; nothing when the layout does not work, with Problem() saying why.
    std::optional<StageData> Finish(const ScrewPlan& plan, uint64_t seed);

    static Vector2 World(const SketchPlank& p, Vector2 local);

private:
    void Fail(std::string why);

    std::vector<SketchPlank> planks_;
    std::vector<Vector2> parking_;
    std::string problem_;
};

}  // namespace Tallowick::LevelGen
