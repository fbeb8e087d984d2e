/*
 * Keeps the registry of tutorials and the queue that lets one show at a time, together with the
 * save-record part of the tutorial base class. A tutorial registers when enabled and leaves when
 * disabled; StartWhenFree starts it at once or queues it, and TutorialEnded passes the slot to the
 * next in line. The state sits in one function-local static, so it outlives the controller
 * component until Reset clears it. It holds plain pointers and owns nothing, so a tutorial has to
 * be removed before it is destroyed.
 */
#include "tutorials/TutorialController.h"

#include <algorithm>
#include <deque>

#include <fmt/format.h>

#include "framework/save/SaveController.h"
#include "platform/util/Log.h"
#include "tutorials/BaseTutorial.h"
#include "tutorials/TutorialCanvasController.h"

namespace Tallowick {

namespace {
struct State {
    TutorialController* instance = nullptr;
    std::vector<ITutorial*> registered;
    ITutorial* showing = nullptr;
    std::deque<ITutorial*> waiting;
};
State& S() {
    static State s;
    return s;
}
}  // namespace

const char* TutorialName(TutorialID id) {
    switch (id) {
        case TutorialID::None: return "None";
        case TutorialID::FirstLevel: return "FirstLevel";
        case TutorialID::PURemovePlank: return "PURemovePlank";
        case TutorialID::PUExtraHole: return "PUExtraHole";
        case TutorialID::PURemoveScrew: return "PURemoveScrew";
        case TutorialID::PUTimer: return "PUTimer";
    }
    return "None";
}

std::string TutorialBaseSave::RecordName(TutorialID id) {
    return fmt::format(fmt::runtime("TUTORIAL:{0}"), TutorialName(id));
}

TutorialBaseSave* TutorialBaseSave::Get(TutorialID id) {
    // Without a loaded save there is no record to hand out, so callers must accept null.
    if (!SaveController::IsSaveLoaded()) return nullptr;
    return SaveController::GetSaveObject<TutorialBaseSave>(RecordName(id));
}

void BaseTutorial::OnEnable() {
    TutorialController::RegisterTutorial(*this);
    // Registration comes first, so Init can already find this tutorial in the registry. With
    // autoInitialise on, anything Init depends on must be set before the object is enabled.
    if (autoInitialise && !isInitialised) Init();
}

void BaseTutorial::OnDisable() {
    TutorialController::RemoveTutorial(*this);
}

bool BaseTutorial::InitBase() {
    // Set before the save lookup, so a failed lookup still counts as initialised and enabling the
    // object again does not repeat Init.
    isInitialised = true;
    saveData = TutorialBaseSave::Get(tutorialId);
    if (!saveData)
        Platform::Log::Error("[Tutorial]: the save system is not up; {} is not kept.",
                             TutorialBaseSave::RecordName(tutorialId));
    return saveData != nullptr;
}

void BaseTutorial::FinishTutorial() {
    // A second finish does not request another save, and without a record the finish is not kept.
    if (!saveData || saveData->isFinished) return;
    saveData->isFinished = true;
    SaveController::MarkAsSaveIsRequired();
}

void TutorialController::Init() {
    S().instance = this;
    if (tutorialCanvasController) tutorialCanvasController->Init();
}

TutorialController* TutorialController::Instance() {
    return S().instance;
}

void TutorialController::OnDestroy() {
    // Compares first, so destroying an older controller does not clear a newer one's entry.
    if (S().instance == this) S().instance = nullptr;
}

void TutorialController::RegisterTutorial(ITutorial& tutorial) {
    auto& list = S().registered;
    if (std::find(list.begin(), list.end(), &tutorial) == list.end()) list.push_back(&tutorial);
}

void TutorialController::RemoveTutorial(ITutorial& tutorial) {
    State& s = S();
    std::erase(s.registered, &tutorial);
    std::erase(s.waiting, &tutorial);
    // Frees the slot without starting a waiting tutorial; the queue advances in TutorialEnded.
    if (s.showing == &tutorial) s.showing = nullptr;
}

ITutorial* TutorialController::GetTutorial(TutorialID id) {
    for (ITutorial* t : S().registered) {
        if (t->GetTutorialID() != id) continue;
        if (!t->IsInitialised()) t->Init();
        return t;
    }
    return nullptr;
}

void TutorialController::ActivateTutorial(ITutorial& tutorial) {
    if (!tutorial.IsInitialised()) tutorial.Init();
}

const std::vector<ITutorial*>& TutorialController::RegisteredTutorials() {
    return S().registered;
}

void TutorialController::StartWhenFree(ITutorial& tutorial) {
    State& s = S();
    if (s.showing == &tutorial) return;
    if (s.showing) {
        if (std::find(s.waiting.begin(), s.waiting.end(), &tutorial) == s.waiting.end())
            s.waiting.push_back(&tutorial);
        return;
    }
    // The slot is taken before StartTutorial runs, so a start requested from inside it is queued,
    // and an immediate end is recognised as coming from the showing tutorial.
    s.showing = &tutorial;
    tutorial.StartTutorial();
}

void TutorialController::TutorialEnded(ITutorial& tutorial) {
    State& s = S();
    // An end reported by a tutorial that is not showing merely cancels its queued start.
    if (s.showing != &tutorial) {
        std::erase(s.waiting, &tutorial);
        return;
    }
    s.showing = nullptr;
    while (!s.waiting.empty()) {
        ITutorial* next = s.waiting.front();
        s.waiting.pop_front();
        // A tutorial may have been finished while it waited. With B (finished) and C queued, the
        // end of A drops B and starts C.
        if (next->IsFinished()) continue;
        s.showing = next;
        next->StartTutorial();
        return;
    }
}

ITutorial* TutorialController::Showing() {
    return S().showing;
}

void TutorialController::Reset() {
    State& s = S();
    s.registered.clear();
    s.waiting.clear();
    s.showing = nullptr;
    s.instance = nullptr;
}

}  // namespace Tallowick
