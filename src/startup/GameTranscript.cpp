/*
 * Turns game events into short lines of text and passes each line to every listener. The events
 * are subscribed to only while someone listens: the first Listen attaches the whole set and the
 * Stop that removes the last listener detaches it. Each subscription leaves behind a function that
 * undoes it, and that list also tells whether the set is attached.
 */
#include "startup/GameTranscript.h"

#include <fmt/format.h>

#include <vector>

#include "board/BoardEvents.h"
#include "economy/EconomyEvents.h"
#include "economy/LivesEvents.h"
#include "framework/utils/Callbacks.h"
#include "framework/utils/Events.h"
#include "game/GameEvents.h"
#include "hint/HintEvents.h"
#include "powerups/PUEvents.h"
#include "tutorials/TutorialEvents.h"
#include "ui/UIEvents.h"

namespace Tallowick {

namespace {

struct State {
    MulticastCallback<const std::string&> lines;
    std::vector<std::function<void()>> detach;  // one per event subscribed
};
// Created on first use, so it does not depend on the order in which other statics are set up.
State& S() {
    static State s;
    return s;
}

// Subscribes to one event type and stores the matching undo. The formatter is copied into the
// handler, so it lives as long as the subscription; the undo is mutable because it hands its own
// copy of the token to Unsubscribe.
template <class E, class Format>
void On(Format format) {
    auto token = Events<E>::Subscribe([format](const E& e) { S().lines.Invoke(format(e)); });
    S().detach.push_back([token]() mutable { Events<E>::Unsubscribe(token); });
}

// A new event line is one more entry here.
void Attach() {
    // Two decimals keep the lines short and even: a position of 1.234, -0.5 gives "screw-selected
    // 1.23 -0.50".
    On<BoardEvent::ScrewSelected>([](const auto& e) {
        return fmt::format("screw-selected {:.2f} {:.2f}", e.position.x, e.position.y);
    });
    On<BoardEvent::ScrewMoved>(
        [](const auto& e) { return fmt::format("screw-moved {:.2f} {:.2f}", e.position.x, e.position.y); });
    On<GameEvent::LevelLoaded>([](const auto& e) { return fmt::format("level-loaded {}", e.level); });
    On<GameEvent::PlankRemoved>([](const auto&) { return std::string("plank-removed"); });
    On<GameEvent::StageCompleted>([](const auto& e) { return fmt::format("stage-complete {}", e.stage); });
    On<GameEvent::LevelCompleted>([](const auto& e) { return fmt::format("level-complete {}", e.level); });
    On<GameEvent::LevelFailed>([](const auto& e) { return fmt::format("level-failed {}", e.level); });
    On<EconomyEvent::CoinsChanged>([](const auto& e) { return fmt::format("coins {}", e.amount); });
    On<PowerUpEvent::Used>([](const auto& e) { return fmt::format("powerup-used {}", ToString(e.type)); });
    On<PowerUpEvent::StockChanged>(
        [](const auto& e) { return fmt::format("powerup-stock {} {}", ToString(e.type), e.amount); });
    On<UIEvent::PageShown>([](const auto& e) { return fmt::format("page-shown {}", e.name); });
    On<UIEvent::PageHidden>([](const auto& e) { return fmt::format("page-hidden {}", e.name); });
    On<UIEvent::PopupShown>([](const auto& e) { return fmt::format("popup-shown {}", e.name); });
    On<UIEvent::MapRest>([](const auto& e) { return fmt::format("map-rest {} {}", e.lowest, e.highest); });
    On<LivesEvent::Changed>([](const auto& e) { return fmt::format("lives {}", e.lives); });
    On<TutorialEvent::Started>(
        [](const auto& e) { return fmt::format("tutorial-started {}", TutorialName(e.id)); });
    // One event gives two kinds of line: "tutorial-completed" when it was played to its end,
    // "tutorial-ended" otherwise.
    On<TutorialEvent::Ended>([](const auto& e) {
        return fmt::format("tutorial-{} {}", e.completed ? "completed" : "ended", TutorialName(e.id));
    });
    // Four numbers in a fixed order: x and y of the start, then x and y of the target.
    On<HintEvent::Shown>([](const auto& e) {
        return fmt::format("hint-shown {:.2f} {:.2f} {:.2f} {:.2f}", e.from.x, e.from.y, e.to.x, e.to.y);
    });
    On<HintEvent::NoWayOut>([](const auto&) { return std::string("hint-no-way-out"); });
    On<HintEvent::NotFound>([](const auto&) { return std::string("hint-not-found"); });
}

void Detach() {
    for (auto& detach : S().detach)
        detach();
    // Must be emptied, since Listen attaches again only when this list is empty.
    S().detach.clear();
}

}  // namespace

// An empty listener gets token 0, which Stop takes as nothing to remove.
GameTranscript::Token GameTranscript::Listen(Listener listener) {
    if (!listener) return 0;
    // Later listeners share the subscriptions of the first; attaching again would send each line
    // twice.
    if (S().detach.empty()) Attach();
    return S().lines.Add(std::move(listener));
}

void GameTranscript::Stop(Token& token) {
    if (!token) return;
    S().lines.Remove(token);
    // Clearing the caller's token makes a second Stop with it do nothing.
    token = 0;
    if (S().lines.empty()) Detach();
}

}  // namespace Tallowick
