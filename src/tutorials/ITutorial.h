// What every tutorial offers the registry and the game flow; its progress lives in its saved record.
#pragma once

#include <cstdint>
#include <string>
#include <tuple>

#include "framework/save/ISaveObject.h"

namespace Tallowick {

enum class TutorialID : int32_t {
    None = 0,
    FirstLevel = 1,
    PURemovePlank = 2,
    PUExtraHole = 3,
    PURemoveScrew = 4,
    PUTimer = 5,
};

// The enumerator's name, as the record names carry it.
const char* TutorialName(TutorialID id);

class ITutorial {
public:
    static constexpr const char* SAVE_IDENTIFIER = "TUTORIAL:{0}";

    virtual ~ITutorial() = default;
    virtual TutorialID GetTutorialID() const = 0;
    virtual bool IsActive() const = 0;
    virtual bool IsFinished() const = 0;
    virtual bool IsInitialised() const = 0;
    virtual int Progress() const = 0;
    virtual void Init() = 0;
    virtual void StartTutorial() = 0;
    virtual void FinishTutorial() = 0;
    virtual void Unload() = 0;
};

// One tutorial's saved progress: record "TUTORIAL:" + the enumerator name of its id.
class TutorialBaseSave final : public SaveRecord<TutorialBaseSave> {
public:
    bool isActive = false;
    bool isFinished = false;
    int32_t progress = 0;

    static std::string RecordName(TutorialID id);
    // The process's record of that tutorial; null before the save system is up.
    static TutorialBaseSave* Get(TutorialID id);

    static constexpr auto Fields() {
        return std::tuple{SaveField("isActive", &TutorialBaseSave::isActive),
                          SaveField("isFinished", &TutorialBaseSave::isFinished),
                          SaveField("progress", &TutorialBaseSave::progress)};
    }
};

}  // namespace Tallowick
