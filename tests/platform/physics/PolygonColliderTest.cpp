// Concave outlines cut into convex pieces, and the compound shape they make in the world.
#include <cmath>
#include <string>
#include <vector>

#include "PhysicsFixture.h"
#include "platform/physics/ConvexDecomposition.h"
#include "platform/physics/PolygonCollider2D.h"
#include "platform/util/Log.h"

using namespace Platform;
using namespace PhysicsTest;

namespace {

using Outline = std::vector<Vector2>;

// Shoelace sum: positive for counter-clockwise outlines, negative for clockwise ones. The
// clockwise L below gives -3.
float Area(const Outline& p) {
    float s = 0;
    for (std::size_t i = 0; i < p.size(); ++i) {
        const Vector2& a = p[i];
        const Vector2& b = p[(i + 1) % p.size()];
        s += a.x * b.y - b.x * a.y;
    }
    return s * 0.5f;
}

// Takes the cross product of the two edges at each corner. A right turn fails, so a clockwise
// outline does too; straight corners pass within the tolerance. Outlines with fewer than three
// points also pass, which is why piece sizes are checked separately.
bool ConvexCcw(const Outline& p) {
    for (std::size_t i = 0; i < p.size(); ++i) {
        Vector2 a = p[i];
        Vector2 b = p[(i + 1) % p.size()];
        Vector2 c = p[(i + 2) % p.size()];
        if ((b.x - a.x) * (c.y - b.y) - (b.y - a.y) * (c.x - b.x) < -1e-5f) return false;
    }
    return true;
}

// Counter-clockwise from (r, 0); the first point is not repeated at the end.
Outline Circle(int n, float r) {
    Outline p;
    for (int i = 0; i < n; ++i) {
        float a = 2 * PI * static_cast<float>(i) / static_cast<float>(n);
        p.push_back({r * std::cos(a), r * std::sin(a)});
    }
    return p;
}

// A cup open at the top: 4 wide, walls 0.5 thick, floor 0.5 thick, 2 high.
const Outline CUP = {{-2, 0}, {2, 0}, {2, 2}, {1.5f, 2}, {1.5f, 0.5f}, {-1.5f, 0.5f}, {-1.5f, 2}, {-2, 2}};

}  // namespace

TEST(ConvexDecomposition, PiecesAreConvexSmallAndCoverTheOutline) {
    // A bar 7 wide with its upper edge cut into teeth by V-shaped notches that reach down to y =
    // 1.
    Outline comb = {{0, 0}, {7, 0}, {7, 1}};
    for (int t = 6; t >= 0; --t) {  // teeth pointing up
        comb.push_back({static_cast<float>(t) + 1, 2});
        comb.push_back({static_cast<float>(t) + 0.5f, 1});
    }
    // The last valley, at x = 0.5, is taken out again, so the leftmost tooth keeps a flat top from
    // x = 1 to x = 0.
    comb.pop_back();
    comb.push_back({0, 2});
    Outline clockwiseL = {{0, 0}, {0, 2}, {1, 2}, {1, 1}, {2, 1}, {2, 0}};
    Outline untidy = {{0, 0}, {1, 0}, {1, 0}, {2, 0},
                      {2, 2}, {0, 2}, {0, 1}};  // repeated and straight corners
    Outline star;
    for (int i = 0; i < 10; ++i) {
        float a = PI * static_cast<float>(i) / 5;
        float r = i % 2 ? 0.4f : 1.0f;
        star.push_back({r * std::cos(a), r * std::sin(a)});
    }
    struct Case {
        const char* name;
        Outline outline;
        // The fewest pieces geometry allows. No two of the comb's seven tips from x = 1 to 7 fit
        // in one convex piece, as the line between them crosses a notch; the same goes for the
        // star's five points. The 20-gon is convex, but each cut adds two corners: two pieces
        // would share 22, over the 16 they may hold, while three share 24.
        int minPieces;
    } cases[] = {
        {"square", {{0, 0}, {1, 0}, {1, 1}, {0, 1}}, 1},
        {"cup", CUP, 2},
        {"clockwise L", clockwiseL, 2},
        {"untidy square", untidy, 1},
        {"20-gon", Circle(20, 1), 3},
        {"star", star, 5},
        {"comb", comb, 7},
    };
    for (const Case& c : cases) {
        std::vector<Outline> pieces;
        ASSERT_TRUE(DecomposeConvex(c.outline, 8, pieces)) << c.name;
        EXPECT_GE(static_cast<int>(pieces.size()), c.minPieces) << c.name;
        float sum = 0;
        for (const Outline& piece : pieces) {
            EXPECT_GE(piece.size(), 3u) << c.name;
            EXPECT_LE(piece.size(), 8u) << c.name;
            EXPECT_TRUE(ConvexCcw(piece)) << c.name;
            EXPECT_GT(Area(piece), 0) << c.name;
            sum += Area(piece);
        }
        // Every piece has positive area, so a lost piece makes the sum too small and an overlap
        // makes it too large. The outline's own area may be negative, hence the fabs.
        EXPECT_NEAR(sum, std::fabs(Area(c.outline)), 1e-4f) << c.name;
    }
}

TEST(ConvexDecomposition, RefusesOutlinesWithoutAreaOrCrossingThemselves) {
    const Outline bad[] = {
        {},
        {{0, 0}, {1, 1}},
        {{0, 0}, {1, 0}, {2, 0}},          // a line
        {{0, 0}, {1, 1}, {1, 0}, {0, 1}},  // bow tie
        {{0, 0}, {0, 0}, {0, 0}, {0, 0}},
    };
    for (const Outline& o : bad) {
        // Starts with a leftover piece, so the check for empty shows that a refusal clears the
        // output.
        std::vector<Outline> pieces{{{1, 1}}};
        EXPECT_FALSE(DecomposeConvex(o, 8, pieces)) << o.size();
        EXPECT_TRUE(pieces.empty());
    }
}

class PolygonColliderTest : public PhysicsFixture {};

// The notch spans x from -1.5 to 1.5 above y = 0.5. From (0, 1.2) the floor is 0.7 away and the
// walls 1.5, so radius 0.6 touches nothing and 0.8 reaches the floor.
TEST_F(PolygonColliderTest, ConcaveOutlineHasItsNotch) {
    auto* cup = Make("cup", {0, 0, 0})->AddComponent<PolygonCollider2D>();
    cup->SetPoints(CUP);
    EXPECT_GE(cup->pieceCount(), 2);
    EXPECT_EQ(world.OverlapPoint({0, 0.25f}), cup) << "floor";
    EXPECT_EQ(world.OverlapPoint({1.75f, 1.5f}), cup) << "wall";
    EXPECT_EQ(world.OverlapPoint({0, 1.0f}), nullptr) << "inside the notch";
    EXPECT_EQ(world.OverlapCircle({0, 1.2f}, 0.6f), nullptr);
    EXPECT_EQ(world.OverlapCircle({0, 1.2f}, 0.8f), cup);
}

// A ball dropped into the cup lands on its floor, not on a hull over its rim.
TEST_F(PolygonColliderTest, ConcaveBodyHoldsABallInItsNotch) {
    auto* cup = Make("cup", {0, 0, 0})->AddComponent<PolygonCollider2D>();
    cup->SetPoints(CUP);
    GameObject* ball = Make("ball", {0, 3, 0});
    ball->AddComponent<Rigidbody2D>();
    ball->AddComponent<CircleCollider2D>()->SetRadius(0.3f);
    Run(2.0f);
    // Floor top at 0.5 plus the radius of 0.3. On a hull closing the rim at y = 2 the ball would
    // stop at 2.3.
    EXPECT_NEAR(XY(*ball).y, 0.8f, 0.02f);
    EXPECT_NEAR(XY(*ball).x, 0.0f, 0.02f);
}

TEST_F(PolygonColliderTest, SeveralPathsAndOffsetMakeOneCompound) {
    GameObject* go = Make("plank", {5, 0, 0});
    auto* rb = go->AddComponent<Rigidbody2D>();
    rb->SetBodyType(RigidbodyType2D::Kinematic);
    auto* poly = go->AddComponent<PolygonCollider2D>();
    const Outline left = {{-2, 0}, {-1, 0}, {-1, 1}, {-2, 1}};
    const Outline right = {{1, 0}, {2, 0}, {2, 1}, {1, 1}};
    poly->SetPath(0, left);
    poly->SetPath(1, right);
    // In the world the boxes now span x 3 to 4 and 6 to 7, and y -0.5 to 0.5. The point at y =
    // 0.75 would be a hit without the offset.
    poly->SetOffset({0, -0.5f});
    EXPECT_EQ(poly->pathCount(), 2);
    EXPECT_EQ(world.OverlapPoint({3.5f, 0}), poly);
    EXPECT_EQ(world.OverlapPoint({6.5f, 0}), poly);
    EXPECT_EQ(world.OverlapPoint({5, 0}), nullptr);
    EXPECT_EQ(world.OverlapPoint({3.5f, 0.75f}), nullptr) << "offset moved it down";
}

TEST_F(PolygonColliderTest, BrokenPathIsLoggedAndLeftOut) {
    LogCapture log;
    auto* poly = Make("plank", {0, 0, 0})->AddComponent<PolygonCollider2D>();
    const Outline bowTie = {{0, 0}, {1, 1}, {1, 0}, {0, 1}};
    const Outline square = {{2, 0}, {3, 0}, {3, 1}, {2, 1}};
    poly->SetPath(0, bowTie);
    poly->SetPath(1, square);
    EXPECT_TRUE(log.Contains(
        "[Physics]: PolygonCollider2D on 'plank': path 0 crosses itself or encloses no area; it is left out.",
        LogLevel::Error));
    EXPECT_EQ(world.OverlapPoint({2.5f, 0.5f}), poly);
    // This point is in neither loop of the bow tie but inside the hull of its four corners, so it
    // would be found if the path had been replaced by its hull.
    EXPECT_EQ(world.OverlapPoint({0.5f, 0.2f}), nullptr);

    // Pieces too small for the physics library are dropped with a warning rather than an abort.
    auto* speck = Make("speck", {0, 5, 0})->AddComponent<PolygonCollider2D>();
    // Set before the points, so the unit square is only 0.001 across when its shape is built.
    speck->transform().SetLocalScale({0.001f, 0.001f, 1});
    speck->SetPoints(square);
    // The capture also holds the bow tie's message, but that one is an error and does not count
    // here.
    EXPECT_EQ(log.Count(LogLevel::Warning), 1);
    EXPECT_EQ(world.OverlapCircle({0, 5}, 1), nullptr);
}
