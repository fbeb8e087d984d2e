// The layouts: ladders, lattices, frames, fans, pyramids, mirrored twins, pinwheels and diamonds. Every one
// is symmetric about x = 0 or about the centre, and centred on the board.
#include "PatternCatalogue.h"

#include <algorithm>
#include <cmath>
#include <sstream>

#include "skins/art/PlankShapes.h"

namespace Tallowick::LevelGen {

namespace {

using Pick = std::function<uint64_t()>;
using T = PlankType;
constexpr float DEG = 3.14159265358979f / 180;

Vector2 Rotate(Vector2 v, float degrees) {
    float c = std::cos(degrees * DEG), s = std::sin(degrees * DEG);
    return {c * v.x - s * v.y, s * v.x + c * v.y};
}

// A shape of the mix that is also among `allowed`; else one of `allowed`.
PlankType Choose(const PatternParams& p, std::initializer_list<PlankType> allowed, const Pick& pick) {
    std::vector<PlankType> fit;
    for (PlankType t : p.shapes)
        if (std::find(allowed.begin(), allowed.end(), t) != allowed.end()) fit.push_back(t);
    if (fit.empty()) fit.assign(allowed.begin(), allowed.end());
    return fit[pick() % fit.size()];
}

// Angle of the mirror image (about x = 0) of a shape turned by `angle`; shapes symmetric about their own
// x axis mirror by a half turn, the others about their y axis.
float MirrorAngle(PlankType t, float angle) {
    bool aboutX = static_cast<int>(t) <= 6 || t == T::Custom_size_C || t == T::Custom_shape_E;
    float m = aboutX ? 180 - angle : -angle;
    while (m < 0)
        m += 360;
    while (m >= 360)
        m -= 360;
    return m;
}

// Slot indices of a shape, the `must` one first, then the slots farthest from those taken.
std::vector<int> SpreadSlots(PlankType t, int must, int count) {
    const auto& slots = PlankShapes::Get(t).holeSlots;
    std::vector<int> out{must};
    while (static_cast<int>(out.size()) < count && out.size() < slots.size()) {
        int best = -1;
        float bestDist = -1;
        for (int i = 0; i < static_cast<int>(slots.size()); ++i) {
            if (std::find(out.begin(), out.end(), i) != out.end()) continue;
            float d = 1e9f;
            for (int o : out)
                d = std::min(d, (slots[static_cast<size_t>(i)] - slots[static_cast<size_t>(o)]).Magnitude());
            if (d > bestDist + 1e-4f) bestDist = d, best = i;
        }
        out.push_back(best);
    }
    return out;
}

// About `count` slots of a shape (at angle 0) that stay symmetric about its own y axis: the widest pair low
// down, then the slot on the axis farthest from it (or another pair).
std::vector<int> SymmetricSlots(PlankType t, size_t count) {
    const auto& slots = PlankShapes::Get(t).holeSlots;
    auto at = [&](int i) { return slots[static_cast<size_t>(i)]; };
    auto partner = [&](int i) {
        for (int j = 0; j < static_cast<int>(slots.size()); ++j)
            if (j != i && (at(j) - Vector2{-at(i).x, at(i).y}).Magnitude() < 0.01f) return j;
        return -1;
    };
    std::vector<int> out;
    while (out.size() < count && out.size() < slots.size()) {
        int best = -1;
        float bestScore = -1e9f;
        for (int i = 0; i < static_cast<int>(slots.size()); ++i) {
            if (std::find(out.begin(), out.end(), i) != out.end() || at(i).x > 0.01f) continue;
            if (std::fabs(at(i).x) > 0.01f && partner(i) < 0) continue;
            float score;
            if (out.empty()) {
                score = std::fabs(at(i).x) * 10 - at(i).y;
            } else {
                score = 1e9f;
                for (int o : out)
                    score = std::min(score, (at(i) - at(o)).Magnitude());
            }
            if (score > bestScore + 1e-4f) bestScore = score, best = i;
        }
        if (best < 0) break;
        out.push_back(best);
        if (std::fabs(at(best).x) > 0.01f) out.push_back(partner(best));
    }
    return out;
}

Bounds TurnedBounds(PlankType t, float angle) {
    Bounds b{{1e9f, 1e9f}, {-1e9f, -1e9f}};
    for (const Polygon& ring : PlankShapes::Get(t).outline)
        for (Vector2 v : ring) {
            Vector2 w = Rotate(v, angle);
            b.min = {std::min(b.min.x, w.x), std::min(b.min.y, w.y)};
            b.max = {std::max(b.max.x, w.x), std::max(b.max.y, w.y)};
        }
    return b;
}

int Layer(int wanted, const PatternParams& p) {
    return std::clamp(wanted, 0, std::max(0, p.layers - 1));
}

// Rails with rungs between them; a sign may hang under the lowest rung.
void Ladder(BoardSketch& s, const PatternParams& p, const Pick& pick) {
    int n = std::clamp(p.count, 2, 6);
    int step = std::clamp(p.spacing, 1, 5);
    while ((n - 1) * step > 6 && step > 1)
        --step;
    while ((n - 1) * step > 6)
        --n;
    float half = n <= 4 ? 2.0f : 1.5f;
    float top = static_cast<float>((n - 1) * step) / 2 + (p.layers >= 3 && half == 2 ? 1.0f : 0.0f);
    float bottom = top - static_cast<float>((n - 1) * step);
    std::vector<Vector2> left, right;
    for (int i = 0; i < n; ++i) {
        float y = top - static_cast<float>(i * step);
        left.push_back({-half, y});
        right.push_back({half, y});
    }
    s.Bar({-half, top}, {-half, bottom}, 0, left);
    s.Bar({half, top}, {half, bottom}, 0, right);
    int rungLayers = std::max(1, p.layers - 1);
    bool sign = p.layers >= 3 && half == 2;
    for (int i = 0; i < n; ++i) {
        float y = top - static_cast<float>(i * step);
        std::vector<Vector2> holes{{-half, y}, {half, y}};
        if (sign && i == n - 1) holes = {{-half, y}, {-1, y}, {1, y}, {half, y}};
        s.Bar({-half, y}, {half, y}, 1 + i % rungLayers, holes);
    }
    if (sign) {
        PlankType t = Choose(p, {T::Custom_shape_Rect, T::Custom_shape_Square_big, T::Custom_shape_U}, pick);
        if (t == T::Custom_shape_Rect)
            s.Shape(t, {0, bottom - 0.5f}, 0, 0, {3, 5, 1});  // top corners and bottom middle
        else if (t == T::Custom_shape_U)
            s.Shape(t, {0, bottom - 1}, 0, 0, {4, 6, 1});
        else
            s.Shape(t, {0, bottom - 1}, 0, 0, {6, 8, 1, 4});
    }
}

// Bars crossing as a lattice, held where they cross; a window piece may lie under the middle.
void Lattice(BoardSketch& s, const PatternParams& p, const Pick& pick) {
    int n = std::clamp(p.count, 2, 3);
    float half = n == 2 ? 2.0f : 3.0f;
    std::vector<float> at = n == 2 ? std::vector<float>{-1, 1} : std::vector<float>{-2, 0, 2};
    bool window = n == 2 && p.layers >= 3;
    int base = window ? 1 : 0;
    for (size_t i = 0; i < at.size(); ++i) {
        std::vector<Vector2> holes;  // held where the bars cross; the free ends keep the search small
        for (float x : at)
            holes.push_back({x, at[i]});
        int layer = base + (p.layers - base >= 3 && i % 2 == 1 ? 2 : 0);
        s.Bar({-half, at[i]}, {half, at[i]}, Layer(layer, p), holes);
    }
    for (size_t i = 0; i < at.size(); ++i) {
        std::vector<Vector2> holes;
        for (float y : at)
            holes.push_back({at[i], y});
        s.Bar({at[i], half}, {at[i], -half}, Layer(base + 1, p), holes);
    }
    if (window) {
        PlankType t = Choose(p,
                             {T::Custom_shape_Square_big, T::Custom_size_Circle, T::Custom_shape_Plus,
                              T::Custom_size_Donut, T::Custom_shape_Star},
                             pick);
        s.Shape(t, {0, 0}, 0, 0, SymmetricSlots(t, 3));
    }
}

// A square frame, a centre piece and a bar across it; the piece lies under the frame or over it.
void Frame(BoardSketch& s, const PatternParams& p, const Pick& pick) {
    float a = p.count >= 3 ? 3.0f : 2.0f;
    PlankType t = Choose(
        p,
        {T::Custom_shape_Square_big, T::Custom_size_Circle, T::Custom_size_Donut, T::Custom_shape_Plus,
         T::Custom_shape_Star, T::Custom_shape_Rhombus, T::Custom_shape_Square_small, T::Custom_shape_Rect},
        pick);
    bool under = p.layers >= 4 && pick() % 2 == 0;
    int sides = under ? 1 : 0, ends = sides + 1;
    bool upright = !under && p.layers >= 3;  // a second bar across, upright, held at the frame's middles
    if (upright) {
        s.Bar({-a, a}, {a, a}, ends, {{-a, a}, {0, a}, {a, a}});
        s.Bar({-a, -a}, {a, -a}, ends, {{-a, -a}, {0, -a}, {a, -a}});
    } else {
        s.Bar({-a, a}, {a, a}, ends);
        s.Bar({-a, -a}, {a, -a}, ends);
    }
    s.Bar({-a, a}, {-a, -a}, sides, {{-a, a}, {-a, 0}, {-a, -a}});
    s.Bar({a, a}, {a, -a}, sides, {{a, a}, {a, 0}, {a, -a}});
    if (under) {
        s.Shape(t, {0, 0}, 0, 0, SymmetricSlots(t, 3));
        s.Bar({-a, 0}, {a, 0}, ends + 1, {{-a, 0}, {-1, 0}, {1, 0}, {a, 0}});
    } else {
        s.Bar({-a, 0}, {a, 0}, ends);
        s.Shape(t, {0, 0}, 0, ends + 1, SymmetricSlots(t, 3));
        if (upright) s.Bar({0, a}, {0, -a}, ends + 2, {{0, a}, {0, -a}});
    }
}

// Bars through one centre screw, turned evenly like the blades of a fan, each on its own layer.
void Fan(BoardSketch& s, const PatternParams& p, const Pick& pick) {
    int k = std::clamp(p.count, 2, 4);
    float r = p.spacing >= 3 ? 3.0f : 2.0f;
    bool hub = p.layers > k;
    int first = hub ? 1 : 0;
    for (int i = 0; i < k; ++i) {
        float angle = 180.0f * static_cast<float>(i) / static_cast<float>(k) + (k == 3 ? 90.0f : 0.0f);
        Vector2 end = Rotate({r, 0}, angle);
        std::vector<Vector2> holes{end, {0, 0}, -end};
        s.Bar(end, -end, first + i, holes);
    }
    if (hub) {
        PlankType t = Choose(
            p,
            {T::Custom_size_Circle, T::Custom_shape_Star, T::Custom_shape_Square_big, T::Custom_shape_Plus},
            pick);
        s.Shape(t, {0, 0}, 0, 0, SymmetricSlots(t, 3));
    }
}

// Rows getting shorter upwards, held up by short posts, with a crown on the top row.
void Pyramid(BoardSketch& s, const PatternParams& p, const Pick& pick) {
    int n = std::clamp(p.count, 2, 3);
    float y0 = -static_cast<float>(n - 1) - 0.8f;
    int rowLayer = 0, postLayer = 1;
    for (int r = 0; r < n; ++r) {
        float y = y0 + 2.0f * static_cast<float>(r);
        float half = static_cast<float>(n - r);
        // Held where the posts stand: the lower row under the posts above it, the top row at its ends.
        std::vector<Vector2> holes;
        if (r == n - 1)
            holes = {{-half, y}, {half, y}};
        else
            holes = {{-(half - 1), y}, {half - 1, y}};
        int layer = p.layers >= 4 && r % 2 == 1 ? 2 : rowLayer;
        s.Bar({-half, y}, {half, y}, layer, holes);
        if (r + 1 < n) {
            float x = half - 1;
            s.Bar({-x, y}, {-x, y + 2}, postLayer, {{-x, y}, {-x, y + 2}});
            s.Bar({x, y}, {x, y + 2}, postLayer, {{x, y}, {x, y + 2}});
        }
    }
    float top = y0 + 2.0f * static_cast<float>(n - 1);
    PlankType t = Choose(p,
                         {T::Custom_shape_Triangle, T::Custom_shape_Square_big, T::Custom_shape_Rect,
                          T::Custom_size_Circle, T::Custom_shape_Plus},
                         pick);
    int crown = Layer(p.layers >= 3 ? (p.layers >= 4 ? 3 : 2) : 1, p);
    switch (t) {
        case T::Custom_shape_Triangle:
            s.Shape(t, {0, top + 1.05f}, 0, crown, {0, 2, 5});
            break;
        case T::Custom_shape_Square_big:
            s.Shape(t, {0, top + 1}, 0, crown, {0, 2, 7});
            break;
        case T::Custom_shape_Rect:
            s.Shape(t, {0, top + 0.5f}, 0, crown, {0, 2, 4});
            break;
        default:
            s.Shape(t, {0, top + 1}, 0, crown, {4, 1, 2, 3});
            break;  // bottom, sides, top
    }
}

// Pairs of one shape mirrored about the middle, each pair tied together by a bar above them.
void Twins(BoardSketch& s, const PatternParams& p, const Pick& pick) {
    int rows = std::clamp(p.count, 1, 3);
    struct Row {
        PlankType type;
        float angle;
        Bounds box;
    };
    std::vector<Row> plan;
    float height = 0;
    for (int r = 0; r < rows; ++r) {
        PlankType t = Choose(p,
                             {T::Custom_shape_U, T::Custom_shape_Triangle, T::Custom_shape_Rhombus,
                              T::Custom_shape_Rect, T::Custom_shape_Square_small, T::Custom_size_Circle,
                              T::Custom_size_C, T::Custom_shape_E, T::Custom_size_Donut, T::Custom_shape_Star,
                              T::Custom_shape_Dot, T::Custom_shape_Plus, T::Custom_shape_Square_big},
                             pick);
        float angle = t == T::Custom_size_C || t == T::Custom_shape_E ? 180.0f : 0.0f;  // open side out
        Bounds b = TurnedBounds(t, angle);
        plan.push_back({t, angle, b});
        height += b.Height() + 0.5f;
    }
    float y = height / 2;
    int layers = std::max(2, p.layers);
    for (int r = 0; r < rows; ++r) {
        const Row& row = plan[static_cast<size_t>(r)];
        y -= 0.25f;
        float cy = std::round((y - row.box.max.y) * 2) / 2;  // on the half grid
        y = cy + row.box.min.y - 0.25f;
        const auto& slots = PlankShapes::Get(row.type).holeSlots;
        int link = 0;
        for (int i = 1; i < static_cast<int>(slots.size()); ++i) {
            Vector2 a = Rotate(slots[static_cast<size_t>(i)], row.angle),
                    b = Rotate(slots[static_cast<size_t>(link)], row.angle);
            if (a.x > b.x + 1e-3f || (std::fabs(a.x - b.x) < 1e-3f && a.y > b.y)) link = i;
        }
        Vector2 rel = Rotate(slots[static_cast<size_t>(link)], row.angle);
        // The tie bar is as short as the two shapes allow without touching.
        float length = 0;
        for (int len = 1; len <= 6; ++len) {
            float d = static_cast<float>(len) / 2 + rel.x;
            if (-d + row.box.max.x < -0.15f) {
                length = static_cast<float>(len);
                break;
            }
        }
        if (length == 0) length = 6;
        float d = length / 2 + rel.x;
        int layer = (r % std::max(1, layers - 1));
        // Dots would hide under the bar's ends: they sit on top of it as caps instead.
        int shapeLayer = row.type == T::Custom_shape_Dot ? layer + 1 : layer;
        int barLayer = row.type == T::Custom_shape_Dot ? layer : layer + 1;
        auto slotsLeft = SpreadSlots(row.type, link, row.type == T::Custom_shape_Dot ? 1 : 2);
        s.Shape(row.type, {-d, cy}, row.angle, shapeLayer, slotsLeft);
        // The mirror image's slots are the mirror images of these.
        float mirrored = MirrorAngle(row.type, row.angle);
        std::vector<int> slotsRight;
        for (int i : slotsLeft) {
            Vector2 want = Rotate(slots[static_cast<size_t>(i)], row.angle);
            want.x = -want.x;
            for (int j = 0; j < static_cast<int>(slots.size()); ++j)
                if ((Rotate(slots[static_cast<size_t>(j)], mirrored) - want).Magnitude() < 0.02f)
                    slotsRight.push_back(j);
        }
        s.Shape(row.type, {d, cy}, mirrored, shapeLayer, slotsRight);
        Vector2 a{-d + rel.x, cy + rel.y};
        s.Bar(a, {-a.x, a.y}, barLayer);
    }
}

// Copies of one shape turned about the centre, pinned to a hub that lies over them.
void Pinwheel(BoardSketch& s, const PatternParams& p, const Pick& pick) {
    PlankType t = Choose(
        p,
        {T::Custom_shape_L, T::Custom_shape_Triangle, T::Custom_size_C, T::Custom_shape_U,
         T::Custom_shape_Rhombus, T::Custom_shape_Rect, T::Normal_size_1, T::Normal_size_2, T::Normal_size_3},
        pick);
    // Four turned L shapes would read as a symbol nobody wants on a board: they come in pairs only.
    int k = p.count >= 3 && t != T::Custom_shape_L ? 4 : 2;
    PlankType hubType = Choose(
        p, {T::Custom_shape_Plus, T::Custom_size_Circle, T::Custom_shape_Square_big, T::Custom_size_Donut},
        pick);
    const auto& slots = PlankShapes::Get(t).holeSlots;
    // Find a turn and a slot of the shape that puts that slot on the hub's (1, 0) with the copies clear of
    // one another; the first such choice after a drawn start wins.
    int tries = static_cast<int>(slots.size()) * 4;
    int start = static_cast<int>(pick() % static_cast<uint64_t>(tries));
    for (int n = 0; n < tries; ++n) {
        int c = (start + n) % tries;
        int slot = c / 4;
        float angle = 90.0f * static_cast<float>(c % 4);
        Vector2 centre = Vector2{1, 0} - Rotate(slots[static_cast<size_t>(slot)], angle);
        if (centre.x < 1.0f) continue;  // the copy should lie outwards of the hub
        std::vector<PlankLevelData> copies;
        for (int i = 0; i < k; ++i) {
            float turn = 360.0f * static_cast<float>(i) / static_cast<float>(k);
            PlankLevelData d;
            d.plankType = t;
            Vector2 at = Rotate(centre, turn);
            d.position = {at.x, at.y, 0};
            d.rotation = {0, 0, angle + turn};
            copies.push_back(d);
        }
        bool clear = true;
        for (int i = 0; i < k && clear; ++i)
            for (int j = i + 1; j < k && clear; ++j)
                clear = !Placement::Overlap(copies[static_cast<size_t>(i)], copies[static_cast<size_t>(j)]);
        if (!clear) continue;
        auto chosen = SpreadSlots(t, slot, 2);
        for (int i = 0; i < k; ++i) {
            float turn = 360.0f * static_cast<float>(i) / static_cast<float>(k);
            s.Shape(t, Rotate(centre, turn), angle + turn, 0, chosen);
        }
        std::vector<int> hubSlots;
        const auto& hs = PlankShapes::Get(hubType).holeSlots;
        for (int j = 0; j < static_cast<int>(hs.size()); ++j) {
            for (int i = 0; i < k; ++i)
                if ((hs[static_cast<size_t>(j)] -
                     Rotate({1, 0}, 360.0f * static_cast<float>(i) / static_cast<float>(k)))
                        .Magnitude() < 0.01f)
                    hubSlots.push_back(j);  // where the copies are pinned
        }
        s.Shape(hubType, {0, 0}, 0, Layer(std::max(1, p.layers - 1), p), hubSlots);
        return;
    }
    s.Shape(hubType, {0, 0}, 0, 0);  // no fitting turn: the hub alone
}

// Four bars at 45 degrees as a diamond around a centre piece.
void Diamond(BoardSketch& s, const PatternParams& p, const Pick& pick) {
    float side = p.count >= 2 ? 4.0f : 3.0f;
    float a = side / std::sqrt(2.0f);
    Vector2 top{0, a}, right{a, 0}, bottom{0, -a}, left{-a, 0};
    auto holes = [&](Vector2 u, Vector2 v) {
        std::vector<Vector2> h{u, v};
        if (side == 4) h.push_back((u + v) / 2);
        return h;
    };
    s.Bar(left, top, 0, holes(left, top));
    s.Bar(top, right, 1, holes(top, right));
    s.Bar(right, bottom, 0, holes(right, bottom));
    s.Bar(bottom, left, 1, holes(bottom, left));
    PlankType t = Choose(p,
                         {T::Custom_shape_Rhombus, T::Custom_shape_Star, T::Custom_shape_Square_small,
                          T::Custom_size_Circle, T::Custom_shape_Plus, T::Custom_size_Donut},
                         pick);
    s.Shape(t, {0, 0}, 0, Layer(2, p), SymmetricSlots(t, 3));
    if (p.layers >= 4 && side == 4) {
        // Posts from the diamond's side corners up and down to the board's edge.
        s.Bar({0, a}, {0, a + 1}, 3, {{0, a}, {0, a + 1}});
        s.Bar({0, -a}, {0, -a - 1}, 3, {{0, -a}, {0, -a - 1}});
    }
}

}  // namespace

const std::vector<Pattern>& Catalogue() {
    static const std::vector<Pattern> patterns{
        {"ladder", "two rails and 2-6 rungs between them; with 3+ layers a sign hangs below", Ladder},
        {"lattice", "2 or 3 bars each way crossing as a grid; with 3+ layers a window piece under it",
         Lattice},
        {"frame", "a square frame (count 2: 4 wide, 3: 6 wide), a centre piece and a bar across", Frame},
        {"fan", "2-4 bars turned evenly about one centre screw; a hub below with more layers than bars", Fan},
        {"pyramid", "2-3 rows getting shorter upwards on posts, a crown shape on top", Pyramid},
        {"twins", "1-3 rows of mirrored shape pairs, each pair tied by a bar", Twins},
        {"pinwheel", "2 or 4 copies of a shape turned about a hub that pins them", Pinwheel},
        {"diamond", "four bars at 45 degrees around a centre piece (count 2: larger, with middles)", Diamond},
    };
    return patterns;
}

const Pattern* FindPattern(const std::string& name) {
    for (const Pattern& p : Catalogue())
        if (p.name == name) return &p;
    return nullptr;
}

bool ParseShapes(const std::string& text, std::vector<PlankType>& out, std::string& error) {
    static const std::pair<const char*, std::vector<PlankType>> MIXES[] = {
        {"bars",
         {T::Normal_size_1, T::Normal_size_2, T::Normal_size_3, T::Normal_size_4, T::Normal_size_5,
          T::Normal_size_6}},
        {"round",
         {T::Custom_size_Circle, T::Custom_size_Donut, T::Custom_shape_Dot, T::Custom_size_C,
          T::Custom_shape_Star}},
        {"angular",
         {T::Custom_shape_Square_big, T::Custom_shape_Square_small, T::Custom_shape_Rect,
          T::Custom_shape_Rhombus, T::Custom_shape_Triangle, T::Custom_shape_Plus}},
        {"letters", {T::Custom_shape_L, T::Custom_shape_U, T::Custom_shape_E, T::Custom_size_C}},
    };
    out.clear();
    if (text.empty() || text == "all") {
        out.assign(AllPlankTypes().begin(), AllPlankTypes().end());
        return true;
    }
    for (const auto& [name, mix] : MIXES)
        if (text == name) {
            out = mix;
            return true;
        }
    std::stringstream in(text);
    std::string name;
    while (std::getline(in, name, ',')) {
        PlankType t{};
        if (!TryParse(name, t)) {
            error = "no plank type or shape mix named \"" + name + "\"";
            return false;
        }
        out.push_back(t);
    }
    return true;
}

}  // namespace Tallowick::LevelGen
