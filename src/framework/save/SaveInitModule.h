// The start-up module that loads the save before any other service asks for a record.
#pragma once

#include "framework/init/InitModule.h"

namespace Tallowick {

class SaveInitModule final : public InitModule {
public:
    explicit SaveInitModule(float autoSaveDelay = 30.0f) : autoSaveDelay(autoSaveDelay) {}
    std::string ModuleName() const override { return "Save Controller"; }
    void CreateComponent() override;

    float autoSaveDelay;  // seconds of game time between save points; 0 or less: no auto-save
};

}  // namespace Tallowick
