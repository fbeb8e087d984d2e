// The hint button in the running game, with a search that answers what each test asks of it.
#include <gtest/gtest.h>

#include <fstream>
#include <sstream>

#include "../GameFixture.h"
#include "board/BaseHoleBehavior.h"
#include "board/ScrewBehavior.h"
#include "board/StageLoader.h"
#include "economy/CurrenciesController.h"
#include "hint/HintController.h"
#include "hint/HintSettings.h"
#include "platform/ui/Text.h"
#include "platform/util/Log.h"
#include "powerups/PUUIController.h"
#include "powerups/PUUIPopups.h"
#include "tutorials/TutorialCanvasController.h"

using namespace Tallowick;
using Tallowick::Testing::GameFixture;

namespace {

// Answers `answer` on the `frames`-th poll after a start; never, with frames 0.
struct ScriptedSearch final : IHintSearch {
    // Read when the poll answers, not at the start, so a test may set it at any moment before
    // that.
    Hint answer;
    int frames = 3;
    int started = 0, cancelled = 0;
    bool startResult = true;
    bool searching = false;
    int wait = 0;

    bool Start(const StageLoader&, const StageData&, double) override {
        ++started;
        // A refused start still counts in `started` but leaves nothing to poll.
        searching = startResult;
        wait = frames;
        return startResult;
    }
    std::optional<Hint> Poll() override {
        // The test for 0 frames has to come before the countdown: wait would go from 0 to -1 and
        // the first poll would answer. With 3 frames wait goes 2, 1, 0, and the third poll
        // answers.
        if (!searching || frames == 0 || --wait > 0) return std::nullopt;
        // One answer per start; later polls return nothing until the next one.
        searching = false;
        return answer;
    }
    void Cancel() override {
        // Adds 1 only when a search was running, so idle cancels do not count. The flag must be
        // read here before the next line clears it.
        cancelled += searching;
        searching = false;
    }
    bool Searching() const override { return searching; }
};

// The holes are indexes into BaseHoles(), in the order of the level's holePositions.
Hint MoveOf(int from, int to) {
    Hint h;
    h.kind = Hint::Kind::Move;
    h.fromHole = from;
    h.toHole = to;
    return h;
}
Hint Answer(Hint::Kind kind) {
    Hint h;
    h.kind = kind;
    return h;
}

// A file that cannot be opened gives an empty string, which the JSON parser then rejects with an
// exception.
std::string ReadFile(const std::filesystem::path& p) {
    std::ifstream in(p);
    std::stringstream s;
    s << in.rdbuf();
    return s.str();
}

// Two planks share the screw at (1, 0); holes: 0 (-1, 2) and 1 (1, 2) free, 2 (-1, 0), 3 (1, 0), 4 (1, -2)
// screwed. Level 1 is below the hint's level.
constexpr const char* LEVELS = R"({"levels": [
  {"stages": [{"holePositions": [{"position": [0, 1.5]}, {"position": [0, -0.5], "hasScrew": true}],
    "planksData": [{"plankType": "Normal_size_2", "position": [0, -1.5], "rotation": [0, 0, 90],
                    "screwsPositions": [[1, 0], [-1, 0]]}]}]},
  {"stages": [{"holePositions": [{"position": [-1, 2]}, {"position": [1, 2]},
      {"position": [-1, 0], "hasScrew": true}, {"position": [1, 0], "hasScrew": true},
      {"position": [1, -2], "hasScrew": true}],
    "planksData": [{"plankType": "Normal_size_2", "plankLayer": 0, "position": [0, 0],
                    "screwsPositions": [[-1, 0], [1, 0]]},
                   {"plankType": "Normal_size_2", "plankLayer": 1, "position": [1, -1], "rotation": [0, 0, 90],
                    "screwsPositions": [[1, 0], [-1, 0]]}]}]}]})";

// Runs the real hint controller and board with only the search replaced. A test calls StartWith,
// sets the answer on search_, presses the button through its UI id and then reads events, coins
// and the controller's state.
class HintTest : public GameFixture {
protected:
    std::string Name() const override { return "tw_hint_"; }

    // Level `levelIndex` with the hint priced at 40 coins of the player's 100.
    void StartWith(int levelIndex, int freePerLevel = 1, const std::string& extra = "") {
        // The existing game.json is kept whole apart from the tutorial switch, so the other game
        // settings are the ones found there.
        nlohmann::json game = nlohmann::json::parse(ReadFile(std::filesystem::path(oldRoot_) / "game.json"));
        game["showTutorial"] = false;
        // `extra` is pasted in just before the closing brace, so it has to begin with a comma, as
        // in `, "showSeconds": 1`.
        UseContent({{"levels.json", LEVELS},
                    {"game.json", game.dump()},
                    {"hint.json", R"({"requiredLevel": 2, "price": 40, "searchSeconds": 1, "freePerLevel": )" +
                                      std::to_string(freePerLevel) + extra + "}"}});
        Start(levelIndex);
        hint_ = HintController::Instance();
        ASSERT_TRUE(hint_);
        auto search = std::make_unique<ScriptedSearch>();
        // Taken before the move, which empties the unique_ptr. The controller owns the search from
        // then on, so this pointer must not be used after the controller lets it go.
        search_ = search.get();
        hint_->Init(HintSettings::Current(), std::move(search));
        StepFrames(1);
    }
    const std::vector<BaseHoleBehavior*>& Holes() { return LevelController::GetStageLoader()->BaseHoles(); }
    // Taps the screw's hole, then the target. It does not wait for the planks to come to rest, so
    // a test that needs a still board has to step time itself.
    void MoveScrew(int from, int to) {
        TapAt(Holes()[from]->Position());
        TapAt(Holes()[to]->Position());
    }
    int Coins() { return CurrenciesController::Get(CurrencyType::Coins); }

    HintController* hint_ = nullptr;
    ScriptedSearch* search_ = nullptr;
};

// Coins go 100, 100, 60: the free hint leaves them alone, the second takes 40, and repeats of
// either on an unchanged board take nothing.
TEST_F(HintTest, TheFirstHintOfALevelIsFreeAndALaterOneIsChargedOnceWhenItShows) {
    StartWith(1);
    search_->answer = MoveOf(2, 0);
    ASSERT_EQ(Press("game/hint", 1), "");
    // The scripted answer needs three polls, so the search is still waiting here.
    EXPECT_EQ(PressReason("game/hint"), "not interactable") << "pressable while the search runs";
    StepFrames(20);
    // The event's text carries the world positions of both holes with two decimals: hole 2 at (-1,
    // 0) to hole 0 at (-1, 2).
    EXPECT_EQ(events["hint-shown -1.00 0.00 -1.00 2.00"], 1);
    EXPECT_TRUE(hint_->IsShowing());
    EXPECT_TRUE(hint_->pointer->gameObject().activeInHierarchy());
    // Hole 2 is the first one listed with a screw, and its screw is the first in Screws().
    EXPECT_TRUE(LevelController::GetStageLoader()->Screws()[0]->IsHighlighted());
    EXPECT_EQ(Coins(), 100);
    EXPECT_EQ(hint_->NextPrice(), 40);

    // Asked again on the same board, the same move shows again without a search or a charge.
    ASSERT_EQ(Press("game/hint"), "");
    EXPECT_EQ(search_->started, 1);
    EXPECT_EQ(events["hint-shown -1.00 0.00 -1.00 2.00"], 2);
    EXPECT_EQ(Coins(), 100);

    // Following it ends the show; the next hint costs its price, once however long it stays.
    MoveScrew(2, 0);
    EXPECT_FALSE(hint_->IsShowing());
    EXPECT_FALSE(hint_->pointer->gameObject().activeInHierarchy());
    search_->answer = MoveOf(3, 1);
    // The freed plank's first swing may go either way, and the search waits for it to rest.
    ASSERT_EQ(Press("game/hint"), "");
    // Bounded, so a hint that never shows fails the next expectation instead of hanging the test.
    for (int i = 0; i < 240 && !hint_->IsShowing(); ++i)
        StepFrames(1);
    EXPECT_EQ(events["hint-shown 1.00 0.00 1.00 2.00"], 1);
    StepSeconds(1);
    ASSERT_EQ(Press("game/hint"), "");
    EXPECT_EQ(Coins(), 60);
    EXPECT_EQ(events["coins 60"], 1);
    // One search for each of the two boards; the repeated presses added none.
    EXPECT_EQ(search_->started, 2);
}

// The last three rows are moves the board cannot play: hole 3 holds a screw, hole 0 has none to
// take, and the holes end at 4. The controller has to check an answer against the board before it
// charges.
TEST_F(HintTest, NothingIsChargedWhenNoMoveShows) {
    struct Case {
        const char* name;
        Hint answer;
    } cases[] = {{"out of time", Answer(Hint::Kind::OutOfTime)},
                 {"failed", Answer(Hint::Kind::Failed)},
                 {"a move into a screwed hole", MoveOf(2, 3)},
                 {"a move from a free hole", MoveOf(0, 1)},
                 {"a hole past the board", MoveOf(2, 99)}};
    // With no free hints, a wrong charge would show in the coins.
    StartWith(1, 0);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // The rows share one running game, so counts left from the row before would break the
        // expected 1.
        events.clear();
        search_->answer = c.answer;
        ASSERT_EQ(Press("game/hint", 20), "");
        EXPECT_EQ(events["hint-not-found"], 1);
        EXPECT_FALSE(hint_->IsShowing());
        EXPECT_EQ(Coins(), 100);
        EXPECT_EQ(PressReason("game/hint"), "") << "the button stays off after the answer";
    }
}

TEST_F(HintTest, ABoardWithNoWayOutOffersTheStageRestart) {
    StartWith(1);
    search_->answer = Answer(Hint::Kind::NoWayOut);
    ASSERT_EQ(Press("game/hint", 20), "");
    StepSeconds(0.5f);
    EXPECT_EQ(events["hint-no-way-out"], 1);
    EXPECT_EQ(events["popup-shown replay"], 1);
    EXPECT_EQ(Coins(), 100);
    EXPECT_EQ(hint_->FreeLeft(), 1) << "the free hint was spent on no move";
    // The popup's title is reached by way of its coins object: up to the parent, then down to the
    // child named Title.
    const auto* title = UIId::Find("popup/replay/coins")->gameObject().transform().parent()->gameObject().FindChild(
        "Title");
    ASSERT_TRUE(title);
    EXPECT_EQ(title->FindChild("Text")->GetComponent<Platform::Text>()->text(), HintController::NO_WAY_OUT_TITLE);
    EXPECT_NE(PressReason("game/hint"), "") << "the hint takes presses under the popup";

    // The replay button's own popup keeps its own title.
    ASSERT_EQ(Press("popup/replay/close"), "");
    StepSeconds(0.5f);
    ASSERT_EQ(Press("game/replay"), "");
    // The same text object is read as before, so the earlier title has to be put back when the
    // popup opens from the replay button.
    EXPECT_EQ(title->FindChild("Text")->GetComponent<Platform::Text>()->text(), "Restart stage");
}

// The price is 40. With 10 coins the buy is refused and the popup stays open, which lets the same
// button be pressed again once there are 50; that leaves 10.
TEST_F(HintTest, TooFewCoinsOpenThePurchasePopupAndTheSearchWaitsForThem) {
    StartWith(1, 0);
    CurrenciesController::Set(CurrencyType::Coins, 10);
    search_->answer = MoveOf(2, 0);
    ASSERT_EQ(Press("game/hint"), "");
    EXPECT_EQ(events["popup-shown purchase"], 1);
    EXPECT_EQ(search_->started, 0);
    ASSERT_EQ(Press("popup/purchase/buy"), "");
    EXPECT_EQ(hint_->page->PowerUpsUIController()->powerUpPurchasePanel->messageText->text(), "Not enough coins");
    EXPECT_EQ(search_->started, 0);

    CurrenciesController::Set(CurrencyType::Coins, 50);
    ASSERT_EQ(Press("popup/purchase/buy", 20), "");
    EXPECT_FALSE(hint_->page->PowerUpsUIController()->powerUpPurchasePanel->IsOpened());
    EXPECT_EQ(search_->started, 1);
    EXPECT_EQ(events["hint-shown -1.00 0.00 -1.00 2.00"], 1);
    EXPECT_EQ(Coins(), 10);
}

TEST_F(HintTest, AMoveDuringTheSearchDropsIt) {
    StartWith(1, 0);
    // The search never answers by itself, so only the move can end it.
    search_->frames = 0;
    ASSERT_EQ(Press("game/hint"), "");
    MoveScrew(2, 0);
    EXPECT_EQ(search_->cancelled, 1);
    EXPECT_FALSE(hint_->IsSearching());
    EXPECT_EQ(PressReason("game/hint"), "");
    EXPECT_EQ(Coins(), 100);
}

// requiredLevel is 2 and StartWith takes an index from 0, so index 0 is the locked level and index
// 1 the first open one.
TEST_F(HintTest, TheButtonIsLockedBelowItsLevelAndOffWhilePopupsShow) {
    StartWith(0);
    EXPECT_TRUE(hint_->lockObject->activeSelf());
    EXPECT_EQ(PressReason("game/hint"), "not interactable");
    // Ends the first game before the second StartWith, which also replaces hint_ and search_.
    Stop();

    StartWith(1);
    EXPECT_FALSE(hint_->lockObject->activeSelf());
    ASSERT_EQ(Press("game/pause"), "");
    StepSeconds(0.5f);
    EXPECT_NE(PressReason("game/hint"), "");
    EXPECT_FALSE(hint_->CanPress());
}

TEST_F(HintTest, APressOnAMovingBoardSearchesOnceItIsStill) {
    StartWith(1);
    // Aims at hole 1 because the move below fills hole 0; an answer of 2 to 0 would be turned
    // down.
    search_->answer = MoveOf(2, 1);
    // The lower screw of the upright plank goes: the screw flies and the plank swings on the other.
    MoveScrew(4, 0);
    ASSERT_EQ(Press("game/hint"), "");
    EXPECT_EQ(search_->started, 0) << "searched on a board still moving";
    // Waiting for the board to rest already counts as searching, which is why the button is off
    // while the search itself has not begun.
    EXPECT_TRUE(hint_->IsSearching());
    EXPECT_EQ(PressReason("game/hint"), "not interactable");
    StepSeconds(5);
    EXPECT_EQ(search_->started, 1);
    EXPECT_TRUE(hint_->IsShowing());
}

TEST_F(HintTest, AShownMoveGoesAfterItsTime) {
    StartWith(1, 1, R"(, "showSeconds": 1)");
    search_->answer = MoveOf(2, 0);
    ASSERT_EQ(Press("game/hint", 20), "");
    ASSERT_TRUE(hint_->IsShowing());
    // Longer than the 1 second given in showSeconds, so the pointer's time has run out.
    StepSeconds(1.2f);
    EXPECT_FALSE(hint_->IsShowing());
    EXPECT_FALSE(LevelController::GetStageLoader()->Screws()[0]->IsHighlighted());
}

// The message is matched as a part of the error's text, so a row may give just the field's name.
// The texts are all valid JSON: it is Read, not Parse, that is expected to throw.
TEST(HintSettingsTest, ABrokenFileNamesTheField) {
    struct Case {
        const char* text;
        const char* message;
    } cases[] = {
        {R"({"price": -1})", "hint.json: price should be within 0 and 1000000, found -1"},
        {R"({"searchSeconds": 0})", "hint.json: searchSeconds should be more than 0"},
        {R"({"showSeconds": "long"})", "hint.json: showSeconds should be a number"},
        {R"({"freePerLevel": 1.5})", "hint.json: freePerLevel"},
        {R"({"prize": 10})", "prize"},
        {R"([1])", "hint.json: should be an object"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        const ContentFile file = ContentFile::Parse(c.text, "hint.json");
        try {
            HintSettings::Read(file.Root());
            // Reached only when Read accepts the broken text.
            ADD_FAILURE() << "read";
        } catch (const ContentError& e) {
            EXPECT_NE(std::string(e.what()).find(c.message), std::string::npos) << e.what();
        }
    }
    const ContentFile file = ContentFile::Parse(R"({"price": 5, "freePerLevel": 0, "searchSeconds": 0.5})", "hint.json");
    const HintSettings s = HintSettings::Read(file.Root());
    EXPECT_EQ(s.price, 5);
    EXPECT_EQ(s.freePerLevel, 0);
    EXPECT_DOUBLE_EQ(s.searchSeconds, 0.5);
    // Left out of the JSON, so it keeps the default of a fresh HintSettings.
    EXPECT_EQ(s.requiredLevel, HintSettings{}.requiredLevel);
}

}  // namespace
