/*
 * Feeds script text to ReplayScript::Parse and checks both outcomes: a filled script, or no script
 * and a message in the error string. The good script is also written out and parsed again. The bad
 * ones are compared with their whole message, so a change of wording in the parser has to be made
 * here too.
 */
#include <gtest/gtest.h>

#include "game/replay/ReplayScript.h"

using namespace Tallowick;

// A tap and a press share the time 1.5, which is allowed: times may repeat but not go back.
TEST(ReplayScript, ParsesEveryCommandAndRoundTrips) {
    std::string error;
    auto s = ReplayScript::Parse(
        "# level one\nseed 7\nlevel 2\ntap 0.5 -1 2.25\npress 1.0 game/powerups/Timer\n\ntap 1.5 0 0  # "
        "again\n"
        "press 1.5 popup/purchase/buy\nwait 4\nexpect level-complete\nexpect plank-removed 3\n"
        "expect \"coins 150\" 1\n"
        "press 4.5 map/level-3 refused\ndrag 5 0.5 0.3 0.5 0.8 0.25\n",
        "one.tap", error);
    ASSERT_TRUE(s) << error;
    EXPECT_EQ(s->seed, 7u);
    EXPECT_EQ(s->level, 2);
    ASSERT_EQ(s->taps.size(), 2u);
    EXPECT_FLOAT_EQ(s->taps[0].y, 2.25f);
    // 5 + 0.25, which is later than the last press at 4.5.
    EXPECT_FLOAT_EQ(s->Duration(), 5.25f);  // the drag's end
    ASSERT_EQ(s->presses.size(), 3u);
    EXPECT_TRUE(s->presses[2].refused);
    ASSERT_EQ(s->drags.size(), 1u);
    EXPECT_FLOAT_EQ(s->drags[0].y1, 0.8f);
    EXPECT_EQ(s->presses[0].id, "game/powerups/Timer");
    ASSERT_EQ(s->expectations.size(), 3u);
    EXPECT_EQ(s->expectations[1].count, 3);
    // Quoted in the script because the event holds a space; the quotes are not part of the stored
    // name.
    EXPECT_EQ(s->expectations[2].event, "coins 150");
    EXPECT_EQ(s->expectations[2].count, 1);

    auto again = ReplayScript::Parse(s->ToText(), "again.tap", error);
    ASSERT_TRUE(again) << error;
    // Written text is compared with written text, not with the source above, whose comments and
    // spacing need not survive.
    EXPECT_EQ(again->ToText(), s->ToText());
}

TEST(ReplayScript, BadLinesNameTheFileAndLine) {
    struct Case {
        const char* text;
        const char* error;
    } cases[] = {
        {"tap 1 2\n", "t.tap:1: 'tap' takes a time and a world position: tap TIME X Y"},
        {"tap 2 0 0\ntap 1 0 0\n", "t.tap:2: tap at 1 comes before the previous time 2"},
        {"\n\njump 1\n", "t.tap:3: unknown command 'jump'"},
        {"tap x 0 0", "t.tap:1: 'tap' needs numbers: tap TIME X Y"},
        {"level 0", "t.tap:1: 'level' takes a level number from 1 to 100000"},
        {"expect level-complete many", "t.tap:1: the count of 'expect' must be a whole number from 0 to 100000"},
        {"tap nan 0 0", "t.tap:1: 'tap' needs numbers: tap TIME X Y"},
        {"expect level-completed 0", "t.tap:1: 'expect' names no game event: 'level-completed'"},
        {"expect \"coin 5\"", "t.tap:1: 'expect' names no game event: 'coin 5'"},
        {"press 1", "t.tap:1: 'press' takes a time and a UI id: press TIME ID [refused]"},
        {"press 1 map/level-3 declined", "t.tap:1: 'press' takes a time and a UI id: press TIME ID [refused]"},
        {"drag 1 0.5 0.5 0.5", "t.tap:1: 'drag' takes a time, two screen points and seconds: drag TIME X0 Y0 X1 Y1 S"},
        {"drag 1 0.5 1.5 0.5 0.2 0.3", "t.tap:1: the points of 'drag' are fractions of the screen, 0 to 1"},
        {"drag 1 0.5 0.5 0.5 0.2 0", "t.tap:1: a 'drag' lasts more than 0 and at most 60 seconds"},
        {"drag 1 0.5 0.5 0.5 0.2 1\npress 1.5 menu/play", "t.tap:2: press at 1.5 comes before the previous time 2"},
        {"tap 2 0 0\npress 1 complete/next", "t.tap:2: press at 1 comes before the previous time 2"},
        {"expect \"coins 5", "t.tap:1: the quoted event of 'expect' is not closed"},
    };
    for (auto& c : cases) {
        std::string error;
        EXPECT_FALSE(ReplayScript::Parse(c.text, "t.tap", error)) << c.text;
        EXPECT_EQ(error, c.error);
    }
}
