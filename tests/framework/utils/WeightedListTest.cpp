/*
 * Tests a list that picks items in proportion to their weights. A roll from 1 to the total walks
 * the entries, adding up weights until the sum reaches the roll. The walk is first tested with
 * fixed rolls through ItemFor, and the random pick is then compared with it by replaying the same
 * seed. The last test covers the JSON form, where errors carry the full path to the bad value.
 */
#include <gtest/gtest.h>

#include <nlohmann/json.hpp>

#include <string>
#include <vector>

#include "framework/utils/ToggleType.h"
#include "framework/utils/WeightedList.h"
#include "platform/util/Random.h"

using namespace Tallowick;
using nlohmann::json;

namespace {
// Names each item after its index, so a result shows which entry was chosen.
WeightedList<std::string> Make(std::vector<int> weights) {
    std::vector<WeightedItem<std::string>> items;
    for (std::size_t i = 0; i < weights.size(); ++i)
        items.push_back({weights[i], "item" + std::to_string(i)});
    return WeightedList<std::string>(std::move(items));
}
// Turns a null result into the text "null", so that hits and misses can be compared in the same
// way.
std::string At(const WeightedList<std::string>& list, int r) {
    const std::string* item = list.ItemFor(r);
    return item ? *item : "null";
}
}  // namespace

TEST(WeightedList, WalkLandsOnTheFirstEntryThatReachesTheRoll) {
    // The running sums are 0, 3 and 4: rolls 1 to 3 land on item1, roll 4 lands on item2, and 5 is
    // beyond the total and finds nothing.
    const auto list = Make({0, 3, 1});
    EXPECT_EQ(list.TotalWeight(), 4);
    EXPECT_EQ(At(list, 1), "item1") << "a zero weight is never chosen";
    EXPECT_EQ(At(list, 2), "item1");
    EXPECT_EQ(At(list, 3), "item1");
    EXPECT_EQ(At(list, 4), "item2");
    EXPECT_EQ(At(list, 5), "null");
}

TEST(WeightedList, NothingToChooseYieldsNull) {
    // A list whose weights are all zero behaves like one without entries: the total is 0 and there
    // is no item to return.
    for (const auto& list : {Make({0, 0, 0}), Make({})}) {
        EXPECT_EQ(list.TotalWeight(), 0);
        EXPECT_EQ(list.GetRandomItem(), nullptr);
    }
}

TEST(WeightedList, RandomChoiceRollsOneToTotalOnTheSharedGenerator) {
    const auto list = Make({0, 3, 1});
    // The upper bound of Range is exclusive, so Range(1, 5) rolls 1 to 4, the total weight. After
    // the second seeding the list must make the same single draw per pick, or the two sequences
    // drift apart.
    Platform::Random::InitState(99);
    std::vector<std::string> expected;
    for (int i = 0; i < 200; ++i)
        expected.push_back(At(list, Platform::Random::Range(1, 5)));
    Platform::Random::InitState(99);
    int second = 0;
    for (int i = 0; i < 200; ++i) {
        const std::string* got = list.GetRandomItem();
        ASSERT_NE(got, nullptr);
        EXPECT_EQ(*got, expected[i]) << "draw " << i;
        second += *got == "item1";
    }
    // item1 holds three of the four parts, so about 150 of 200 picks are expected; the bounds
    // leave 30 on either side.
    EXPECT_GT(second, 120);
    EXPECT_LT(second, 180);
}

TEST(WeightedList, TotalWeightSaturatesInsteadOfOverflowing) {
    // The true sum, 4294967294, doesn't fit in 32 bits, so the total stops at INT32_MAX. The first
    // entry alone reaches any roll up to that cap, so a pick still finds an item.
    const auto list = Make({INT32_MAX, INT32_MAX});
    EXPECT_EQ(list.TotalWeight(), INT32_MAX);
    EXPECT_NE(list.GetRandomItem(), nullptr);
}

TEST(WeightedList, JsonRoundTripAndNestedErrors) {
    const auto list = json::parse(R"({"items":[{"weight":1,"item":"a"},{"weight":3,"item":"b"}]})")
                          .get<WeightedList<std::string>>();
    ASSERT_EQ(list.Items().size(), 2u);
    EXPECT_EQ(list.Items()[1].Weight(), 3);
    EXPECT_EQ(list.Items()[1].Item(), "b");
    EXPECT_EQ(json(list).get<WeightedList<std::string>>().TotalWeight(), 4);

    struct Case {
        const char* text;
        const char* message;
    };
    // The path counts entries from zero, so the bad weight in the second entry is reported as
    // items[1].weight.
    for (auto c : {
             Case{R"({"items":[{"weight":1,"item":"a"},{"weight":"x","item":"b"}]})",
                  R"(items[1].weight: expected a 32-bit integer, got string "x")"},
             Case{R"({"items":[{"weight":-2,"item":"a"}]})", "items[0].weight: expected 0 or more, got -2"},
             Case{R"({"items":[{"weight":1}]})", "items[0].item: missing"},
             Case{R"({"items":[5]})", "items[0]: expected an object, got number 5"},
             Case{R"({"items":{}})", "items: expected an array, got an object"},
             Case{R"({})", "items: missing"},
         }) {
        try {
            (void)json::parse(c.text).get<WeightedList<std::string>>();
            ADD_FAILURE() << c.text;
        } catch (const JsonReadError& e) {
            EXPECT_STREQ(e.what(), c.message) << c.text;
        }
    }
    // Each level puts its own part in front of the error, from the list through the entry and its
    // item down to the toggle's field.
    try {
        (void)json::parse(R"({"items":[{"weight":1,"item":{"enabled":true,"newValue":"x"}}]})")
            .get<WeightedList<IntToggle>>();
        ADD_FAILURE();
    } catch (const JsonReadError& e) {
        EXPECT_STREQ(e.what(), R"(items[0].item.newValue: expected a 32-bit integer, got string "x")");
    }
}
