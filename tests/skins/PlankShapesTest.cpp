/*
 * Checks the plank type names and numbers, then the geometry each plank shape offers for physics,
 * drawing and hole placement. The EveryShape suite puts each type from AllPlankTypes through the
 * same four invariants, with PlankShapes::Get as the source of the shape. The plain tests after it
 * pin exact numbers for bars, the donut, the C, the fallback for an unknown type and the corner
 * rounding helpers.
 */
#include <gtest/gtest.h>

#include <cmath>

#include "platform/util/Log.h"
#include "skins/art/PlankShapes.h"

using namespace Tallowick;

namespace {

std::string Name(PlankType t) {
    return std::string(ToString(t));
}

}  // namespace

TEST(PlankType, NamesRoundTripAndGapsStayUnknown) {
    // Starting from 0 with a strict comparison demands that the list is ascending, free of
    // duplicates and holds positive numbers only.
    int previous = 0;
    for (PlankType t : AllPlankTypes()) {
        EXPECT_GT(static_cast<int>(t), previous);
        previous = static_cast<int>(t);
        PlankType back{};
        ASSERT_TRUE(TryParse(ToString(t), back)) << static_cast<int>(t);
        EXPECT_EQ(back, t);
        EXPECT_EQ(PlankTypeFromInt(static_cast<int>(t)), t);
    }
    EXPECT_EQ(ToString(PlankType::Normal_size_3), "Normal_size_3");
    EXPECT_EQ(ToString(PlankType::Custom_shape_Star), "Custom_shape_Star");
    EXPECT_EQ(static_cast<int>(PlankType::Custom_size_C), 10);
    EXPECT_EQ(static_cast<int>(PlankType::Custom_shape_Star), 23);
    // 7 to 9 lie between the last bar, 6, and Custom_size_C at 10, and 24 is one past the star.
    for (int gap : {0, 7, 8, 9, 24, -1})
        EXPECT_FALSE(PlankTypeFromInt(gap).has_value()) << gap;
    EXPECT_EQ(ToString(static_cast<PlankType>(8)), "");

    PlankType out = PlankType::Normal_size_2;
    // Matching is exact: wrong case, a trailing blank or a missing prefix is enough to refuse a
    // name.
    for (const char* bad : {"", "normal_size_3", "Normal_size_3 ", "Normal_size_7", "Star"}) {
        EXPECT_FALSE(TryParse(bad, out)) << bad;
        EXPECT_EQ(out, PlankType::Normal_size_2) << "a failed parse must leave the value alone";
    }
}

class EveryShape : public ::testing::TestWithParam<PlankType> {};

TEST_P(EveryShape, PiecesAreBox2DReady) {
    const PlankShape& s = PlankShapes::Get(GetParam());
    EXPECT_EQ(s.type, GetParam());
    // Either list may be empty, but not both, or the plank would have no collider at all.
    EXPECT_FALSE(s.convexPieces.empty() && s.circlePieces.empty());
    for (const Polygon& p : s.convexPieces) {
        EXPECT_GE(p.size(), 3u);
        // Eight is Box2D's default limit for the vertices of one polygon, and it accepts convex
        // ones only.
        EXPECT_LE(p.size(), 8u);
        EXPECT_TRUE(IsConvex(p));
        // Box2D welds vertices closer than half its linear slop (0.005).
        for (size_t i = 0; i < p.size(); ++i)
            EXPECT_GT(Vector2::Distance(p[i], p[(i + 1) % p.size()]), 0.01f);
    }
    for (const CirclePiece& c : s.circlePieces)
        EXPECT_GT(c.radius, 0.1f);
}

TEST_P(EveryShape, PiecesCoverTheOutline) {
    const PlankShape& s = PlankShapes::Get(GetParam());
    constexpr float STEP = 0.013f;
    int mismatches = 0, inside = 0;
    // The grid reaches 0.1 past the bounds so that pieces sticking out of the outline are caught
    // as well as gaps inside it.
    for (float y = s.bounds.min.y - 0.1f; y <= s.bounds.max.y + 0.1f; y += STEP) {
        for (float x = s.bounds.min.x - 0.1f; x <= s.bounds.max.x + 0.1f; x += STEP) {
            Vector2 p{x, y};
            bool inOutline = s.OutlineContains(p);
            inside += inOutline;
            // Pieces may differ from the outline close to an edge; a disagreement counts only when
            // it is farther away than the tolerance.
            if (inOutline != s.PiecesContain(p) && s.DistanceToEdge(p) > PlankShapes::COLLIDER_TOLERANCE) {
                // Only the first four points are printed; the rest are just counted for the check
                // below.
                if (++mismatches < 5) ADD_FAILURE() << "at (" << x << ", " << y << ") outline " << inOutline;
            }
        }
    }
    EXPECT_EQ(mismatches, 0);
    // Guards against an empty pass: if no grid point fell inside, outline and pieces would agree
    // everywhere.
    EXPECT_GT(inside, 100);
}

TEST_P(EveryShape, HoleSlotsKeepTheirMargins) {
    const PlankShape& s = PlankShapes::Get(GetParam());
    ASSERT_FALSE(s.holeSlots.empty());
    for (size_t i = 0; i < s.holeSlots.size(); ++i) {
        Vector2 a = s.holeSlots[i];
        EXPECT_TRUE(s.OutlineContains(a)) << i;
        EXPECT_TRUE(s.PiecesContain(a)) << i;
        // The small allowance absorbs float rounding for slots placed exactly on the margin.
        EXPECT_GE(s.DistanceToEdge(a), PlankShapes::SLOT_EDGE_MARGIN - 1e-4f) << i;
        for (size_t j = i + 1; j < s.holeSlots.size(); ++j)
            EXPECT_GE(Vector2::Distance(a, s.holeSlots[j]), PlankShapes::SLOT_MIN_DISTANCE) << i << "," << j;
    }
}

TEST_P(EveryShape, OutlineIsOrientedAndBoundsEncloseIt) {
    const PlankShape& s = PlankShapes::Get(GetParam());
    ASSERT_FALSE(s.outline.empty());
    // The first ring is the outer edge and has positive area; the rings after it are holes and
    // wind the other way, so their area is negative.
    EXPECT_GT(SignedArea(s.outline[0]), 0.3f);
    for (size_t i = 1; i < s.outline.size(); ++i)
        EXPECT_LT(SignedArea(s.outline[i]), 0);
    for (const Polygon& ring : s.outline) {
        for (Vector2 p : ring) {
            EXPECT_GE(p.x, s.bounds.min.x);
            EXPECT_LE(p.x, s.bounds.max.x);
            EXPECT_GE(p.y, s.bounds.min.y);
            EXPECT_LE(p.y, s.bounds.max.y);
        }
    }
    // Planks are about 0.8 wide: no shape is thinner than that anywhere it has a slot.
    EXPECT_GE(s.bounds.Width(), PlankShapes::PLANK_WIDTH - 1e-4f);
    EXPECT_GE(s.bounds.Height(), PlankShapes::PLANK_WIDTH - 1e-4f);
}

// The type's name becomes the test's suffix, which googletest requires to be unique and made of
// letters, digits and underscores.
INSTANTIATE_TEST_SUITE_P(Planks, EveryShape, ::testing::ValuesIn(AllPlankTypes()),
                         [](const auto& info) { return Name(info.param); });

TEST(PlankShapes, BarsHaveOneMoreSlotThanTheirSizeOneUnitApart) {
    for (int n = 1; n <= 6; ++n) {
        const PlankShape& s = PlankShapes::Get(static_cast<PlankType>(n));
        // For n = 3 there are four slots, the first at x = -1.5 and the last at 1.5, and the width
        // is 3 plus one plank width for the round ends.
        ASSERT_EQ(s.holeSlots.size(), static_cast<size_t>(n + 1));
        EXPECT_FLOAT_EQ(s.holeSlots.front().x, -n / 2.0f);
        EXPECT_FLOAT_EQ(s.holeSlots.back().x, n / 2.0f);
        EXPECT_NEAR(s.bounds.Width(), n + PlankShapes::PLANK_WIDTH, 1e-4f);
        EXPECT_NEAR(s.bounds.Height(), PlankShapes::PLANK_WIDTH, 1e-4f);
        // A bar is a box and its two round ends.
        EXPECT_EQ(s.convexPieces.size(), 1u);
        EXPECT_EQ(s.circlePieces.size(), 2u);
    }
}

TEST(PlankShapes, DonutHasAnOpenMiddleAndTheCIsOpenOnTheRight) {
    const PlankShape& donut = PlankShapes::Get(PlankType::Custom_size_Donut);
    EXPECT_FALSE(donut.OutlineContains({0, 0}));
    EXPECT_FALSE(donut.PiecesContain({0, 0}));
    EXPECT_TRUE(donut.OutlineContains({1, 0}));
    const PlankShape& c = PlankShapes::Get(PlankType::Custom_size_C);
    // The point that is solid on the donut is open here, in the outline and in the collider alike.
    EXPECT_FALSE(c.OutlineContains({1, 0}));
    EXPECT_FALSE(c.PiecesContain({1, 0}));
    EXPECT_TRUE(c.OutlineContains({-1, 0}));
}

TEST(PlankShapes, UnknownTypeFallsBackToTheDotWithOneError) {
    // The capture has to exist before Get is called, or the error would go unrecorded.
    Platform::LogCapture log;
    const PlankShape& s = PlankShapes::Get(static_cast<PlankType>(8));
    EXPECT_EQ(s.type, PlankType::Custom_shape_Dot);
    EXPECT_EQ(log.Count(Platform::LogLevel::Error), 1);
    EXPECT_TRUE(log.Contains("Unknown plank type 8: drawn as Custom_shape_Dot"));
}

TEST(ShapeGeometry, OffsetKeepsRoundedCornersConcentric) {
    // A 2x2 square with corner radius 0.5, moved in by 0.2: the corner arcs shrink to 0.3 about the same
    // centre.
    RoundedContour sq{{{-1, -1}, {1, -1}, {1, 1}, {-1, 1}}, {0.5f, 0.5f, 0.5f, 0.5f}};
    Polygon inner = RoundCorners(Offset(sq, 0.2f));
    for (Vector2 p : inner) {
        EXPECT_LE(std::fabs(p.x), 0.8f + 1e-5f);
        Vector2 c{p.x > 0 ? 0.5f : -0.5f, p.y > 0 ? 0.5f : -0.5f};
        // Only points beyond 0.5 on both axes lie on a corner arc. The side moves from 1 to 0.8
        // and the radius from 0.5 to 0.3, so the arc's centre stays at 0.5.
        if (std::fabs(p.x) > 0.5f && std::fabs(p.y) > 0.5f) {
            EXPECT_NEAR(Vector2::Distance(p, c), 0.3f, 1e-4f);
        }
    }
    // A negative offset grows the shape: half the width becomes 1.3 and the radius 0.8. The area
    // is the 2.6 square less what the four round corners cut off, about 6.21, with slack for arcs
    // made of straight pieces.
    Polygon outer = RoundCorners(Offset(sq, -0.3f));
    EXPECT_NEAR(BoundsOf({outer}).Width(), 2.6f, 1e-4f);
    EXPECT_NEAR(SignedArea(outer), 2.6f * 2.6f - (4 - Platform::PI) * 0.8f * 0.8f, 0.01f);
}
