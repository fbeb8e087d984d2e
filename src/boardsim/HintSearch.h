// What the game page asks of the hint: a move from the live board that keeps the stage winnable, searched
// beside the game so that no frame waits for it.
#pragma once

#include <optional>

namespace Tallowick {

class StageLoader;
struct StageData;

struct Hint {
    enum class Kind {
        Move,       // moving the screw in `fromHole` to `toHole` keeps a winning line
        NoWayOut,   // every line from this board was tried: the stage cannot be won from here
        OutOfTime,  // the budget ran out before either was known
        Failed,     // the board could not be read
    };
    Kind kind = Kind::Failed;
    int fromHole = -1;  // indices into the live board's `StageLoader::BaseHoles()`
    int toHole = -1;
    double seconds = 0;  // spent searching
    int statesExplored = 0;
};

class IHintSearch {
public:
    virtual ~IHintSearch() = default;
    // Main thread: reads the live board as it is now and starts searching; a search still running is
    // dropped. False when there is no board to read.
    virtual bool Start(const StageLoader& board, const StageData& stage, double budgetSeconds) = 0;
    // Main thread, once a frame, never blocking: the answer, once, when it is ready.
    virtual std::optional<Hint> Poll() = 0;
    // Drops a running search (a stage change, the page closing); a later Poll gives nothing for it.
    virtual void Cancel() = 0;
    virtual bool Searching() const = 0;
};

}  // namespace Tallowick
