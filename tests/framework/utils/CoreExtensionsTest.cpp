/*
 * Exercises small free helpers for vectors, colours, transforms and collections, mostly by
 * comparing results with values worked out by hand. The random helpers are checked by replay: a
 * test seeds the shared generator, records the draws it expects, seeds it again with the same
 * number and runs the helper. Such tests depend on how many draws a helper makes and in what
 * order, so a change there breaks them even if the results are still random.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <cmath>
#include <limits>
#include <span>
#include <string>
#include <vector>

#include "framework/utils/CoreExtensions.h"
#include "platform/core/GameObject.h"
#include "platform/loop/App.h"
#include "platform/util/Random.h"

using namespace Tallowick;
using namespace Tallowick::CoreExtensions;
using Platform::Color;
using Platform::Vector2;
using Platform::Vector3;

TEST(CoreExtensions, VectorAndColourHelpers) {
    EXPECT_EQ(SetY(Vector3(1, 2, 3), 9), Vector3(1, 9, 3));
    EXPECT_EQ(SetZ(Vector3(1, 2, 3), 9), Vector3(1, 2, 9));
    EXPECT_EQ(SetX(Vector2(1, 2), 9), Vector2(9, 2));
    EXPECT_EQ(SetY(Vector2(1, 2), 9), Vector2(1, 9));
    // Divides component by component: 6/3, 4/-2 and 1/4.
    EXPECT_EQ(Divide(Vector3(6, 4, 1), Vector3(3, -2, 4)), Vector3(2, -2, 0.25f));
    EXPECT_EQ(ToVector3(1.5f), Vector3(1.5f, 1.5f, 1.5f));
    EXPECT_EQ(SetAlpha(Color(0.1f, 0.2f, 0.3f, 1), 0.5f), Color(0.1f, 0.2f, 0.3f, 0.5f));
    // The overload is picked by the argument's type: the int 51 means 51/255 = 0.2, whereas a
    // float is taken as the alpha itself.
    EXPECT_FLOAT_EQ(SetAlpha(Color(0.1f, 0.2f, 0.3f, 1), 51).a, 0.2f) << "an int alpha is a byte";
}

TEST(CoreExtensions, ToHexClampsTruncatesAndIgnoresAlpha) {
    const float nan = std::numeric_limits<float>::quiet_NaN();
    struct Case {
        Color c;
        const char* hex;
    };
    // Channels are clamped to 0..1, multiplied by 255 and cut off, not rounded: 0.5 gives 127.5
    // and so 7F, 0.999 gives 254.7 and so FE. A NaN channel comes out as 00.
    for (auto c : {Case{{1.2f, 0.5f, -0.1f}, "#FF7F00"}, Case{{1, 0, 0, 0.3f}, "#FF0000"},
                   Case{{0, 0, 0}, "#000000"}, Case{{1, 1, 1}, "#FFFFFF"},
                   Case{{0.999f, 0.0f, 0.0f}, "#FE0000"}, Case{{nan, 0.2f, 0.0f}, "#003300"}})
        EXPECT_EQ(ToHex(c.c), c.hex) << c.c.r << " " << c.c.g << " " << c.c.b;
}

namespace {
// Has just color() and SetColor(), which is all that SetAlpha needs from a graphic, so no UI
// object has to be built.
struct FakeImage {
    Color colour{0.3f, 0.4f, 0.5f, 1};
    Color color() const { return colour; }
    void SetColor(Color c) { colour = c; }
};
}  // namespace

TEST(CoreExtensions, SetAlphaOnAGraphicKeepsItsRgb) {
    FakeImage image;
    // The reference form returns the very object it was given, so calls can be chained. The
    // pointer form below passes null through.
    EXPECT_EQ(&SetAlpha(image, 0.25f), &image);
    EXPECT_EQ(image.colour, Color(0.3f, 0.4f, 0.5f, 0.25f));
    FakeImage* none = nullptr;
    EXPECT_EQ(SetAlpha(none, 0.5f), nullptr);
}

TEST(CoreExtensions, TransformHelpersWorkUnderAMovedParent) {
    Platform::App app;
    // The parent is both moved and scaled so that local and world values differ. A child at local
    // (1, 1, 1) stands at world (12, 22, 2), and mixing up the two spaces would show.
    auto* parent = Platform::GameObject::Create("parent");
    parent->transform().SetPosition({10, 20, 0});
    parent->transform().SetLocalScale({2, 2, 2});
    auto* child = Platform::GameObject::Create("child", &parent->transform());
    auto& t = child->transform();
    t.SetLocalPosition({1, 2, 3});
    t.SetLocalEulerAngles({0, 0, 45});
    t.SetLocalScale({3, 3, 3});

    EXPECT_EQ(&ResetLocal(t), &t);
    EXPECT_EQ(t.localPosition(), Vector3::Zero());
    EXPECT_EQ(t.localRotation(), Platform::Quaternion::Identity());
    EXPECT_EQ(t.localScale(), Vector3::One());

    t.SetLocalPosition({1, 1, 1});
    const Vector3 before = t.position();
    SetPositionY(t, -4);
    EXPECT_NEAR(t.position().x, before.x, 1e-5);
    EXPECT_NEAR(t.position().y, -4, 1e-5) << "the world y is replaced, not the local one";
    EXPECT_NEAR(t.position().z, before.z, 1e-5);
}

TEST(CoreExtensions, IsInRangeAndIsNullOrEmptyOverAnyCollection) {
    const std::vector<int> three{1, 2, 3};
    for (int i : {-1, 3, 100})
        EXPECT_FALSE(IsInRange(three, i)) << i;
    for (int i : {0, 1, 2})
        EXPECT_TRUE(IsInRange(three, i)) << i;
    const int raw[2] = {4, 5};
    // Raw arrays, spans and std::array go through the same check, where an index is valid from 0
    // up to the count minus one. An empty span therefore has no valid index, not even 0.
    EXPECT_TRUE(IsInRange(raw, 1));
    EXPECT_FALSE(IsInRange(std::span<const int>(), 0));
    EXPECT_TRUE(IsInRange(std::array<int, 1>{}, 0));

    const std::vector<int>* missing = nullptr;
    const std::vector<int> empty;
    // A null pointer to a collection counts as empty, just like a pointer to one without elements.
    EXPECT_TRUE(IsNullOrEmpty(missing));
    EXPECT_TRUE(IsNullOrEmpty(&empty));
    EXPECT_TRUE(IsNullOrEmpty(empty));
    EXPECT_FALSE(IsNullOrEmpty(&three));
    EXPECT_FALSE(IsNullOrEmpty(raw));
}

TEST(CoreExtensions, SumInOrderAndWrapsLikeInt32) {
    struct Piece {
        int coins;
    };
    const std::vector<Piece> pieces{{3}, {-1}, {10}};
    EXPECT_EQ(Sum(pieces, [](const Piece& p) { return p.coins; }), 12);
    EXPECT_EQ(Sum(std::vector<Piece>{}, [](const Piece& p) { return p.coins; }), 0);
    // One past the largest 32-bit value has to wrap round to the smallest.
    const std::vector<int> big{INT32_MAX, 1};
    EXPECT_EQ(Sum(big, [](int v) { return v; }), INT32_MIN);
}

TEST(CoreExtensions, GetRandomItemPointsIntoTheCollection) {
    std::vector<std::string> names{"a", "b", "c", "d"};
    // Records fifty draws and then seeds again with the same number. The addresses match only if
    // GetRandomItem makes exactly one Range(0, 4) draw per call.
    Platform::Random::InitState(5);
    std::vector<int> expected;
    for (int i = 0; i < 50; ++i)
        expected.push_back(Platform::Random::Range(0, 4));
    Platform::Random::InitState(5);
    for (int i = 0; i < 50; ++i) {
        std::string* got = GetRandomItem(names);
        ASSERT_NE(got, nullptr);
        EXPECT_EQ(got, &names[expected[i]]);
    }
    std::vector<std::string> none;
    EXPECT_EQ(GetRandomItem(none), nullptr) << "an empty list has no item to hand out";
    std::array<int, 3> arr{7, 8, 9};
    *GetRandomItem(std::span<int>(arr)) = 0;
    EXPECT_EQ(std::count(arr.begin(), arr.end(), 0), 1) << "the pointer writes through to the element";
}

TEST(CoreExtensions, FindRandomOrderTestsEachElementOnceAndFollowsTheDraws) {
    const std::vector<int> values{10, 11, 12, 13, 14};
    std::vector<int> tested;
    // Rejecting every element forces a full pass. Sorting the visited values then removes the
    // random order, so a skipped or repeated element would show up as a difference.
    auto none = FindRandomOrder(values, [&](const int& v) {
        tested.push_back(v);
        return false;
    });
    EXPECT_EQ(none, nullptr);
    std::vector<int> sorted = tested;
    std::sort(sorted.begin(), sorted.end());
    EXPECT_EQ(sorted, values) << "every element tested exactly once";

    const std::vector<int> empty;
    int calls = 0;
    // This predicate would accept the first element it saw, so null together with a count of 0
    // proves that it never ran.
    EXPECT_EQ(FindRandomOrder(empty, [&](int) { return ++calls > 0; }), nullptr);
    EXPECT_EQ(calls, 0);

    // The visit order is the order-preserving removal of Random::Range(0, remaining) positions.
    Platform::Random::InitState(42);
    std::vector<int> remaining{0, 1, 2, 3, 4};
    std::vector<int> expectedOrder;
    // Erasing keeps the rest in order, which matters for the next draw. If the first draw is 1,
    // then {0, 2, 3, 4} remain and another 1 picks index 2; filling the gap with the last element
    // would pick 4 instead.
    while (!remaining.empty()) {
        const int k = Platform::Random::Range(0, static_cast<int>(remaining.size()));
        expectedOrder.push_back(values[remaining[k]]);
        remaining.erase(remaining.begin() + k);
    }
    Platform::Random::InitState(42);
    tested.clear();
    const int* found = FindRandomOrder(values, [&](const int& v) {
        tested.push_back(v);
        // Accepts the third value in the expected order, so the search must stop after exactly
        // three tests.
        return v == expectedOrder[2];
    });
    ASSERT_NE(found, nullptr);
    // The values start at 10 and rise by one, so subtracting 10 turns a value back into its index.
    EXPECT_EQ(found, &values[expectedOrder[2] - 10]);
    EXPECT_EQ(tested, std::vector<int>(expectedOrder.begin(), expectedOrder.begin() + 3));
}

TEST(CoreExtensions, FindRandomOrderOverPointersYieldsThePointerSlot) {
    int a = 1, b = 2;
    std::vector<int*> refs{&a, &b};
    // The elements are pointers themselves, so the result points to the slot inside refs and is
    // valid only as long as that vector's storage.
    int** found = FindRandomOrder(refs, [](int* p) { return *p == 2; });
    ASSERT_NE(found, nullptr);
    EXPECT_EQ(*found, &b);
}
