// The replay transcript: the exact line of every event, and no work while nobody listens.
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "board/BoardEvents.h"
#include "framework/utils/Events.h"
#include "game/GameEvents.h"
#include "startup/GameTranscript.h"

using namespace Tallowick;

TEST(GameTranscript, EveryEventHasItsLineAndNothingListensWhileNobodyReads) {
    struct Case {
        std::function<void()> raise;
        const char* line;
    };
    // The positions are chosen for their rounding to two decimals: -3.004 gives -3.00 and 0.126
    // gives 0.13. The third coordinate never shows up in a line, and neither do the two numbers of
    // a removed plank.
    const Case cases[] = {
        {[] { Events<GameEvent::LevelLoaded>::Raise({12}); }, "level-loaded 12"},
        {[] {
             Events<BoardEvent::ScrewSelected>::Raise({nullptr, {-3.004f, 5.5f, 0.2f}});
         },
         "screw-selected -3.00 5.50"},
        {[] {
             Events<BoardEvent::ScrewMoved>::Raise({nullptr, {0.126f, -4.5f, 0}});
         },
         "screw-moved 0.13 -4.50"},
        {[] {
             Events<GameEvent::PlankRemoved>::Raise({1, 3});
         },
         "plank-removed"},
        {[] { Events<GameEvent::StageCompleted>::Raise({2}); }, "stage-complete 2"},
        {[] {
             Events<GameEvent::LevelCompleted>::Raise({12, true, {}});
         },
         "level-complete 12"},
        {[] { Events<GameEvent::LevelFailed>::Raise({7}); }, "level-failed 7"},
    };
    // Checked before anything is attached: a listener left over from another test would make the
    // later checks on HasListeners meaningless.
    ASSERT_FALSE(Events<GameEvent::LevelLoaded>::HasListeners());
    ASSERT_FALSE(Events<BoardEvent::ScrewMoved>::HasListeners());

    std::vector<std::string> lines, second;
    auto first = GameTranscript::Listen([&](const std::string& l) { lines.push_back(l); });
    auto other = GameTranscript::Listen([&](const std::string& l) { second.push_back(l); });
    for (const Case& c : cases) {
        // Emptied for each case so that exactly one line per event can be demanded. The second
        // list is never emptied and so must hold all seven lines after the loop.
        lines.clear();
        c.raise();
        ASSERT_EQ(lines.size(), 1u) << c.line;
        EXPECT_EQ(lines[0], c.line);
    }
    EXPECT_EQ(second.size(), std::size(cases)) << "every listener hears every line";

    GameTranscript::Stop(first);
    // Stop sets the caller's handle to 0, so a stopped handle no longer names a listener.
    EXPECT_EQ(first, 0u);
    // The event hooks are shared by all transcript listeners. They must stay until the last one
    // stops; dropping them with the first would silence the other.
    EXPECT_TRUE(Events<GameEvent::LevelLoaded>::HasListeners()) << "one listener is left";
    GameTranscript::Stop(other);
    EXPECT_FALSE(Events<GameEvent::LevelLoaded>::HasListeners());
    EXPECT_FALSE(Events<BoardEvent::ScrewSelected>::HasListeners());
    lines.clear();
    // With nobody listening, raising the event must not reach the old callback, which still points
    // at this list.
    cases[0].raise();
    EXPECT_TRUE(lines.empty());

    // Listening again attaches again, once.
    auto again = GameTranscript::Listen([&](const std::string& l) { lines.push_back(l); });
    cases[0].raise();
    // Comparing the whole list catches a double attachment, which would give the same line twice.
    EXPECT_EQ(lines, std::vector<std::string>{"level-loaded 12"});
    GameTranscript::Stop(again);
}
