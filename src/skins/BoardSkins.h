// The game scene's skin selection: owns the board skins' provider and starts the skins controller over it.
#pragma once

#include <memory>

#include "skins/PlanksSkinData.h"

namespace Tallowick {

class PlanksSkinsDatabase;
class ISkinData;

class BoardSkins {
public:
    // Loads the board skins and starts SkinsController on them (the save system should be up).
    static void Init();
    static void Shutdown();
    static PlanksSkinsDatabase* Database();
    // The pieces of the selected board skin; null before Init.
    static std::shared_ptr<const PlanksSkinData> SelectedData();
    // The pieces of `skin` when it is a board skin, else null.
    static std::shared_ptr<const PlanksSkinData> DataOf(ISkinData* skin);
};

}  // namespace Tallowick
