// Laying out a designed stage and handing out its screws.
#include "BoardSketch.h"

#include <algorithm>
#include <cmath>
#include <random>

#include "game/level/LevelDatabase.h"
#include "skins/art/PlankShapes.h"
#include "tools/solver/PlankPlacement.h"

namespace Tallowick::LevelGen {

namespace {

constexpr float DEG = 3.14159265358979f / 180;
constexpr float SAME = 0.02f;          // two plank holes this close are one base hole
constexpr float TOO_CLOSE = 0.45f;     // closer than this but not the same place: a layout mistake
constexpr float COVER_RADIUS = 0.25f;  // a little over the tap circle of a base hole

Vector2 Rotate(Vector2 v, float degrees) {
    float c = std::cos(degrees * DEG), s = std::sin(degrees * DEG);
    return {c * v.x - s * v.y, s * v.x + c * v.y};
}

float Snap(float v) {
    float r = std::round(v * 1000) / 1000;
    return r == 0 ? 0 : r;  // no -0 in the files
}

Vector2 Snap(Vector2 v) {
    return {Snap(v.x), Snap(v.y)};
}

Vector2 ToWorld(const PlankLevelData& p, Vector2 local) {
    return Vector2{p.position.x, p.position.y} + Rotate(local, p.rotation.z);
}

bool HasHoleAt(const PlankLevelData& p, Vector2 world) {
    for (const auto& h : p.screwsPositions)
        if ((ToWorld(p, {h.x, h.y}) - world).Magnitude() < LevelDatabase::SAME_PLACE_DISTANCE) return true;
    return false;
}

}  // namespace

Vector2 BoardSketch::World(const SketchPlank& p, Vector2 local) {
    return p.position + Rotate(local, p.angle);
}

void BoardSketch::Fail(std::string why) {
    if (problem_.empty()) problem_ = std::move(why);
}

SketchPlank& BoardSketch::Bar(Vector2 a, Vector2 b, int layer, const std::vector<Vector2>& holesAt) {
    float length = (b - a).Magnitude();
    int size = static_cast<int>(std::lround(length));
    if (size < 1 || size > 6 || std::fabs(length - static_cast<float>(size)) > 0.01f)
        Fail("a bar must be 1 to 6 long, this one is " + std::to_string(length));
    size = std::clamp(size, 1, 6);
    SketchPlank p;
    p.type = static_cast<PlankType>(size);
    p.layer = layer;
    p.position = (a + b) / 2;
    p.angle = Snap(std::atan2(b.y - a.y, b.x - a.x) / DEG);
    for (Vector2 w : holesAt) {
        Vector2 local = Rotate(w - p.position, -p.angle);
        float slot = std::round(local.x + static_cast<float>(size) / 2) - static_cast<float>(size) / 2;
        if (std::fabs(local.y) > 0.02f || std::fabs(local.x - slot) > 0.02f ||
            std::fabs(slot) > size / 2.0f + 0.01f)
            Fail("a bar hole off the bar's slots");
        p.holes.push_back(Snap(Vector2{slot, 0}));
    }
    planks_.push_back(std::move(p));
    return planks_.back();
}

SketchPlank& BoardSketch::Shape(PlankType type, Vector2 position, float angle, int layer,
                                std::vector<int> slots) {
    const PlankShape& shape = PlankShapes::Get(type);
    SketchPlank p;
    p.type = type;
    p.layer = layer;
    p.position = position;
    p.angle = angle;
    if (slots.empty())
        for (size_t i = 0; i < shape.holeSlots.size(); ++i)
            slots.push_back(static_cast<int>(i));
    for (int i : slots) {
        if (i < 0 || i >= static_cast<int>(shape.holeSlots.size())) {
            Fail("no such hole slot");
            continue;
        }
        p.holes.push_back(Snap(shape.holeSlots[static_cast<size_t>(i)]));
    }
    planks_.push_back(std::move(p));
    return planks_.back();
}

std::optional<StageData> BoardSketch::Finish(const ScrewPlan& plan, uint64_t seed) {
    if (Failed()) return std::nullopt;
    StageData stage;
    for (const SketchPlank& s : planks_) {
        PlankLevelData d;
        d.plankType = s.type;
        d.plankLayer = s.layer;
        Vector2 at = Snap(s.position);
        d.position = {at.x, at.y, 0};
        d.rotation = {0, 0, Snap(s.angle)};
        for (Vector2 h : s.holes)
            d.screwsPositions.push_back({h.x, h.y, 0});
        stage.planksData.push_back(std::move(d));
    }
    // A plank whose holes all lie under other planks that have no hole there could never hold a screw: it
    // takes the slots that stay open instead, those whose mirror image (about x = 0) is open too.
    auto& editable = stage.planksData;
    auto openAt = [&](size_t self, Vector2 w) {
        for (size_t q = 0; q < editable.size(); ++q)
            if (q != self && Placement::Covers(editable[q], w, COVER_RADIUS) && !HasHoleAt(editable[q], w))
                return false;
        return true;
    };
    for (size_t p = 0; p < editable.size(); ++p) {
        PlankLevelData& pl = editable[p];
        bool any = false;
        for (const auto& h : pl.screwsPositions)
            any = any || openAt(p, ToWorld(pl, {h.x, h.y}));
        if (any) continue;
        std::vector<Platform::Vector3> open;
        for (Vector2 slot : PlankShapes::Get(pl.plankType).holeSlots) {
            Vector2 w = ToWorld(pl, slot);
            Vector2 mirror{-w.x, w.y};
            if (!openAt(p, w)) continue;
            bool mirrored = std::fabs(w.x) < SAME;
            for (Vector2 other : PlankShapes::Get(pl.plankType).holeSlots)
                mirrored =
                    mirrored || ((ToWorld(pl, other) - mirror).Magnitude() < SAME && openAt(p, mirror));
            if (mirrored || std::fabs(pl.position.x) > SAME) open.push_back({slot.x, slot.y, 0});
        }
        if (open.size() > 4) open.resize(4);
        pl.screwsPositions = open;
    }
    const auto& planks = stage.planksData;
    for (const PlankLevelData& p : planks) {
        Bounds b = Placement::WorldBounds(p);
        if (b.min.x < -HALF_WIDTH || b.max.x > HALF_WIDTH || b.min.y < -HALF_HEIGHT ||
            b.max.y > HALF_HEIGHT) {
            Fail(std::string("a ") + std::string(ToString(p.plankType)) + " leaves the board");
            return std::nullopt;
        }
    }
    for (size_t i = 0; i < planks.size(); ++i)
        for (size_t j = i + 1; j < planks.size(); ++j)
            if (planks[i].plankLayer == planks[j].plankLayer && Placement::Overlap(planks[i], planks[j])) {
                Fail("two planks of layer " + std::to_string(planks[i].plankLayer) + " overlap");
                return std::nullopt;
            }

    // Base holes: one under every plank hole, shared where planks line up, then the parking places.
    std::vector<Vector2> holes;
    std::vector<bool> isParking;
    auto addHole = [&](Vector2 w, bool parking) {
        w = Snap(w);
        for (Vector2 h : holes) {
            float d = (h - w).Magnitude();
            if (d < SAME) return !parking;
            if (d < TOO_CLOSE) return false;
        }
        holes.push_back(w);
        isParking.push_back(parking);
        return true;
    };
    for (const PlankLevelData& p : planks)
        for (const auto& h : p.screwsPositions)
            if (!addHole(ToWorld(p, {h.x, h.y}), false)) {
                Fail("two base holes too close together");
                return std::nullopt;
            }
    // Parking spots: mirror pairs near the board's edges and corners first, then on the axis.
    static const Vector2 SPOTS[] = {{-2.8f, 4.3f}, {2.8f, 4.3f}, {-2.8f, -4.3f}, {2.8f, -4.3f},
                                    {0, 4.4f},     {0, -4.4f},   {-3.1f, 0},     {3.1f, 0},
                                    {-1.5f, 4.4f}, {1.5f, 4.4f}, {-1.5f, -4.4f}, {1.5f, -4.4f},
                                    {-3.1f, 2.2f}, {3.1f, 2.2f}, {-3.1f, -2.2f}, {3.1f, -2.2f}};
    int spotsLeft = plan.parking;
    auto spotFree = [&](Vector2 w) {
        for (const PlankLevelData& p : planks)
            if (Placement::Covers(p, w, COVER_RADIUS + 0.15f)) return false;
        for (Vector2 h : holes)
            if ((h - w).Magnitude() < 0.8f) return false;
        return true;
    };
    auto place = [&](bool pairsForOne) {
        for (size_t i = 0; i < std::size(SPOTS) && spotsLeft > 0; ++i) {
            Vector2 w = SPOTS[i];
            bool pair = w.x != 0;
            if (pair && (i % 2 == 1 || (spotsLeft == 1 && !pairsForOne))) continue;
            if (!spotFree(w) || (pair && !spotFree(SPOTS[i + 1]))) continue;
            parking_.push_back(w);
            if (pair) parking_.push_back(SPOTS[i + 1]);
            spotsLeft -= pair ? 2 : 1;
        }
    };
    place(false);
    place(true);
    spotsLeft = std::max(spotsLeft, 0);  // a pair where one spot was asked for keeps the board symmetric
    if (spotsLeft > 0) {
        Fail("no room for the parking holes");
        return std::nullopt;
    }
    for (Vector2 w : parking_) {
        for (const PlankLevelData& p : planks)
            if (Placement::Covers(p, w, COVER_RADIUS + 0.1f)) {
                Fail("a parking hole lies under a plank");
                return std::nullopt;
            }
        if (std::fabs(w.x) > HALF_WIDTH - 0.3f || std::fabs(w.y) > HALF_HEIGHT - 0.3f || !addHole(w, true)) {
            Fail("a parking hole off the board or on another hole");
            return std::nullopt;
        }
    }

    // A hole under a plank that has no hole of its own there is blocked until that plank leaves: it starts
    // free, and it holds no screw (a screw could not stand there).
    size_t n = holes.size();
    std::vector<bool> blocked(n, false), screwed(n, false);
    std::vector<std::vector<size_t>> pinned(n);  // planks each hole would pin
    for (size_t h = 0; h < n; ++h)
        for (size_t p = 0; p < planks.size(); ++p) {
            if (HasHoleAt(planks[p], holes[h]))
                pinned[h].push_back(p);
            else if (Placement::Covers(planks[p], holes[h], COVER_RADIUS))
                blocked[h] = true;
        }
    for (size_t h = 0; h < n; ++h)
        screwed[h] = !blocked[h] && !isParking[h];

    std::vector<int> screwsOf(planks.size(), 0);
    for (size_t h = 0; h < n; ++h)
        if (screwed[h])
            for (size_t p : pinned[h])
                ++screwsOf[p];
    // A plank keeps two screws, or one when it then hangs straight below it (a symmetric shape only).
    auto hangsStraight = [&](size_t p, size_t freed) {
        const PlankLevelData& pl = planks[p];
        switch (pl.plankType) {
            case PlankType::Custom_shape_L:
            case PlankType::Custom_size_C:
            case PlankType::Custom_shape_U:
            case PlankType::Custom_shape_E:
            case PlankType::Custom_shape_Triangle:
                return false;
            default:
                break;
        }
        for (size_t k = 0; k < n; ++k) {
            if (k == freed || !screwed[k]) continue;
            if (std::find(pinned[k].begin(), pinned[k].end(), p) == pinned[k].end()) continue;
            return std::fabs(holes[k].x - pl.position.x) < SAME && holes[k].y > pl.position.y + 0.5f;
        }
        return false;
    };
    auto canFree = [&](size_t h) {
        if (!screwed[h]) return false;
        for (size_t p : pinned[h]) {
            if (screwsOf[p] >= 3) continue;
            if (screwsOf[p] == 2 && plan.allowHanging && hangsStraight(p, h)) continue;
            return false;
        }
        return true;
    };
    auto mirrorOf = [&](size_t h) -> size_t {
        for (size_t k = 0; k < n; ++k)
            if ((holes[k] - Vector2{-holes[h].x, holes[h].y}).Magnitude() < SAME) return k;
        return n;
    };

    // A plank leaves only when all its holes are free at once and the last screw has somewhere to go, and
    // the number of free holes never changes: a stage needs as many free holes as its most holed plank.
    size_t mostHoles = 0;
    for (const PlankLevelData& p : planks)
        mostHoles = std::max(mostHoles, p.screwsPositions.size());
    int wanted = static_cast<int>(mostHoles) + plan.spare -
                 static_cast<int>(std::count(screwed.begin(), screwed.end(), false));
    std::vector<size_t> order(n);
    for (size_t i = 0; i < n; ++i)
        order[i] = i;
    std::mt19937_64 rng(seed);
    for (size_t i = n; i > 1; --i)
        std::swap(order[i - 1], order[rng() % i]);
    for (size_t h : order) {
        if (wanted <= 0) break;
        if (!canFree(h)) continue;
        size_t m = plan.mirrorPairs ? mirrorOf(h) : n;
        bool pair = m < n && m != h;
        if (pair && (wanted < 2 || !screwed[m])) continue;
        screwed[h] = false;
        for (size_t p : pinned[h])
            --screwsOf[p];
        --wanted;
        if (pair) {
            if (!canFree(m)) {  // undo: the pair must go together
                screwed[h] = true;
                for (size_t p : pinned[h])
                    ++screwsOf[p];
                ++wanted;
                continue;
            }
            screwed[m] = false;
            for (size_t p : pinned[m])
                --screwsOf[p];
            --wanted;
        }
    }
    // Short of free holes: more parking places.
    for (size_t i = 0; i < std::size(SPOTS) && wanted > 0; ++i) {
        Vector2 w = SPOTS[i];
        bool pair = w.x != 0;
        if ((pair && i % 2 == 1) || !spotFree(w) || (pair && !spotFree(SPOTS[i + 1]))) continue;
        for (int k = 0; k < (pair ? 2 : 1); ++k) {
            holes.push_back(SPOTS[i + static_cast<size_t>(k)]);
            isParking.push_back(true);
            screwed.push_back(false);
            blocked.push_back(false);
            pinned.emplace_back();
            --wanted;
        }
    }
    if (wanted > 0) {
        Fail("no room for enough free holes");
        return std::nullopt;
    }
    const size_t all = holes.size();
    int open = 0, screws = 0;
    for (size_t h = 0; h < all; ++h) {
        if (!screwed[h] && !blocked[h]) ++open;
        if (screwed[h]) ++screws;
    }
    for (size_t p = 0; p < planks.size(); ++p) {
        if (screwsOf[p] == 0) {
            Fail("a plank without a screw");
            return std::nullopt;
        }
        // On one screw (its other holes under planks that have none there) a plank must hang straight
        // below it or be pinned through its centre, or it starts to swing.
        if (screwsOf[p] == 1 && planks[p].screwsPositions.size() > 1) {
            Vector2 centre{planks[p].position.x, planks[p].position.y};
            bool still = false;
            for (size_t h = 0; h < n; ++h)
                if (screwed[h] && std::find(pinned[h].begin(), pinned[h].end(), p) != pinned[h].end())
                    still = (holes[h] - centre).Magnitude() < SAME ||
                            (std::fabs(holes[h].x - centre.x) < SAME && holes[h].y > centre.y + 0.5f &&
                             hangsStraight(p, n));
            if (!still) {
                Fail(std::string("a ") + std::string(ToString(planks[p].plankType)) +
                     " would start on one screw");
                return std::nullopt;
            }
        }
    }
    if (open == 0 || screws == 0) {
        Fail("no free hole to move a screw to");
        return std::nullopt;
    }

    // Holes top to bottom, left to right: the file reads like the board.
    std::vector<size_t> byPlace(all);
    for (size_t i = 0; i < all; ++i)
        byPlace[i] = i;
    std::sort(byPlace.begin(), byPlace.end(), [&](size_t a, size_t b) {
        if (std::fabs(holes[a].y - holes[b].y) > SAME) return holes[a].y > holes[b].y;
        return holes[a].x < holes[b].x;
    });
    for (size_t h : byPlace)
        stage.holePositions.emplace_back(Platform::Vector3{holes[h].x, holes[h].y, 0}, screwed[h]);
    return stage;
}

}  // namespace Tallowick::LevelGen
