/*
 * Holds one process-wide skin database and runs SkinsController over a raw pointer to it, so both
 * Init and Shutdown stop the controller before the database is replaced or freed.
 */
#include "skins/BoardSkins.h"

#include "skins/PlanksSkinsDatabase.h"
#include "skins/SkinsController.h"
#include "skins/store/SkinStoreController.h"

namespace Tallowick {

namespace {
std::unique_ptr<PlanksSkinsDatabase>& Db() {
    static std::unique_ptr<PlanksSkinsDatabase> db;
    return db;
}
}  // namespace

void BoardSkins::Init() {
    SkinsController::Shutdown();
    Db() = PlanksSkinsDatabase::Load();
    SkinsController::Init({Db().get()});
}

void BoardSkins::Shutdown() {
    SkinStoreController::Shutdown();
    SkinsController::Shutdown();
    Db().reset();
}

PlanksSkinsDatabase* BoardSkins::Database() {
    return Db().get();
}

std::shared_ptr<const PlanksSkinData> BoardSkins::DataOf(ISkinData* skin) {
    // Comparing providers is what makes the downcast below valid: a skin that belongs to another
    // provider gives null instead of being cast.
    if (!skin || !Db() || skin->SkinsProvider() != Db().get()) return nullptr;
    return static_cast<PlanksSkin*>(skin)->Data();
}

std::shared_ptr<const PlanksSkinData> BoardSkins::SelectedData() {
    SkinsController* c = SkinsController::Instance();
    return c && Db() ? DataOf(c->GetSelectedSkin(Db().get())) : nullptr;
}

}  // namespace Tallowick
