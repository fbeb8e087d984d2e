/*
 * Keeps one selected skin per provider in memory, mirrors the choice as id hashes in a save
 * record, and fires the unlock and selection events. Init comes first: it gives the skins their
 * hash, provider and save record, restores or defaults each selection, then writes the list back.
 * After that SelectSkin and UnlockSkin change the state, mark the save as required and tell the
 * listeners. Lookups by id compare hashes, so they depend on the skins having been initialised.
 */
#include "skins/SkinsController.h"

#include <algorithm>

#include "framework/save/SaveController.h"
#include "framework/utils/NameHash.h"
#include "platform/util/Log.h"
#include "skins/SkinSaves.h"

namespace Tallowick {

namespace {

// The callbacks sit beside the instance, not in it, so subscriptions survive Shutdown and a second
// Init.
struct State {
    std::unique_ptr<SkinsController> instance;
    SkinCallback unlocked;
    SkinCallback selected;
};
State& S() {
    // Built on first use, so a listener can subscribe before Init has run.
    static State s;
    return s;
}

SkinControllerSave* Save() {
    return SaveController::GetSaveObject<SkinControllerSave>(SkinControllerSave::SAVE_NAME);
}

}  // namespace

bool AbstractSkinData::IsUnlocked() const {
    return save_ && save_->IsUnlocked;
}

void AbstractSkinData::Initialise(AbstractSkinsProvider& provider) {
    // Without a record the skin still gets its hash and provider, so it can be found and selected,
    // but IsUnlocked stays false and Unlock does nothing.
    save_ = SaveController::GetSaveObject<SkinSave>(id_);
    if (!save_) Platform::Log::Error("[Skin Controller] The save record '{}' is not a skin's; it stays locked", id_);
    hash_ = NameHash(id_);
    provider_ = &provider;
}

void AbstractSkinData::Unlock() {
    if (save_) save_->IsUnlocked = true;
}

ISkinData* AbstractSkinsProvider::GetSkinData(std::string_view id) const {
    const int32_t hash = NameHash(id);
    for (int i = 0; i < SkinsCount(); ++i)
        if (ISkinData* skin = GetSkinData(i); skin && skin->Hash() == hash) return skin;
    return nullptr;
}

void AbstractSkinsProvider::Init() {
    for (int i = 0; i < SkinsCount(); ++i)
        if (ISkinData* skin = GetSkinData(i)) skin->Initialise(*this);
}

void SkinsController::Init(std::vector<AbstractSkinsProvider*> providers) {
    S().instance = std::make_unique<SkinsController>();
    SkinsController& c = *S().instance;
    // Null and repeated providers are dropped; the order of the rest decides which one Find
    // searches first.
    for (AbstractSkinsProvider* p : providers)
        if (p && std::find(c.providers_.begin(), c.providers_.end(), p) == c.providers_.end())
            c.providers_.push_back(p);
    for (AbstractSkinsProvider* p : c.providers_)
        c.InitProvider(*p);
    // Written only after the last provider is matched, because InitProvider reads the old list:
    // writing after the first one would lose the saved hashes of the others.
    c.WriteSelection();
}

void SkinsController::Shutdown() {
    S().instance.reset();
}

SkinsController* SkinsController::Instance() {
    return S().instance.get();
}

SkinCallback& SkinsController::SkinUnlocked() {
    return S().unlocked;
}
SkinCallback& SkinsController::SkinSelected() {
    return S().selected;
}

void SkinsController::InitProvider(AbstractSkinsProvider& provider) {
    provider.Init();
    const SkinControllerSave* save = Save();
    if (save) {
        // Tries each skin against the whole saved list. With saved hashes {11, 42} and skins
        // hashing to 42 and 7, skin 0 matches the second entry and is selected. If several skins
        // match, the lowest index wins.
        for (int i = 0; i < provider.SkinsCount(); ++i) {
            ISkinData* skin = provider.GetSkinData(i);
            if (!skin) continue;
            for (int32_t hash : save->selectedSkins) {
                if (hash == skin->Hash()) {
                    SetSelection(&provider, skin);
                    return;
                }
            }
        }
        // An empty list means there was no earlier choice to lose, so the default is taken without
        // a warning.
        if (!save->selectedSkins.empty() && provider.SkinsCount() > 0)
            Platform::Log::Warning("[Skin Controller] The saved skin is no longer there; '{}' is selected instead",
                                   provider.GetSkinData(0)->ID());
    }
    UnlockAndSelectDefaultSkin(provider);
}

// Fires neither event and leaves writing the selection list to the caller, as Init does once for
// all providers.
ISkinData* SkinsController::UnlockAndSelectDefaultSkin(AbstractSkinsProvider& provider) {
    if (provider.SkinsCount() == 0) return nullptr;
    ISkinData* first = provider.GetSkinData(0);
    if (!first) return nullptr;
    first->Unlock();
    SetSelection(&provider, first);
    return first;
}

// Replaces the skin in place, so a provider keeps its position in the saved list however often its
// selection changes.
void SkinsController::SetSelection(AbstractSkinsProvider* provider, ISkinData* skin) {
    for (auto& entry : selectedSkins_) {
        if (entry.first == provider) {
            entry.second = skin;
            return;
        }
    }
    selectedSkins_.emplace_back(provider, skin);
}

void SkinsController::WriteSelection() {
    std::vector<int32_t> hashes;
    // No entry holds a null skin: each caller of SetSelection tests the pointer first.
    for (const auto& entry : selectedSkins_)
        hashes.push_back(entry.second->Hash());
    if (SkinControllerSave* save = Save()) save->Replace(std::move(hashes));
}

ISkinData* SkinsController::GetSelectedSkin(const AbstractSkinsProvider* provider) const {
    if (!provider) return nullptr;
    for (const auto& entry : selectedSkins_)
        if (entry.first == provider) return entry.second;
    return nullptr;
}

// Silent on an unknown id, unlike GetSkinData, so IsSkinUnlocked can answer false without logging
// an error.
ISkinData* SkinsController::Find(std::string_view skinId) const {
    const int32_t hash = NameHash(skinId);
    for (AbstractSkinsProvider* p : providers_)
        for (int i = 0; i < p->SkinsCount(); ++i)
            if (ISkinData* skin = p->GetSkinData(i); skin && skin->Hash() == hash) return skin;
    return nullptr;
}

ISkinData* SkinsController::GetSkinData(std::string_view skinId) {
    ISkinData* skin = Find(skinId);
    if (!skin)
        Platform::Log::Error("[Skin Controller] There are no skin with id:'{}' in any connected skin databases",
                             skinId);
    return skin;
}

bool SkinsController::IsSkinUnlocked(std::string_view skinId) const {
    const ISkinData* skin = Find(skinId);
    return skin && skin->IsUnlocked();
}

bool SkinsController::IsSkinSelected(const ISkinData* skinData) const {
    if (!skinData) return false;
    for (const auto& entry : selectedSkins_)
        if (entry.second == skinData) return true;
    return false;
}

bool SkinsController::IsSkinSelected(std::string_view skinId) {
    return IsSkinSelected(GetSkinData(skinId));
}

void SkinsController::SelectSkin(ISkinData* data) {
    // A skin has no provider until Initialise has run, and then there is no entry to file the
    // choice under.
    if (!data || !data->SkinsProvider()) return;
    SetSelection(data->SkinsProvider(), data);
    WriteSelection();
    // The choice is worth keeping at once: a crash before the next change would lose a purchase's effect.
    SaveController::MarkAsSaveIsRequired();
    // Invoked last, so a listener that asks for the selected skin already gets the new one.
    // Choosing the current skin again fires it too.
    S().selected.Invoke(data);
}

void SkinsController::SelectSkin(std::string_view skinId) {
    SelectSkin(GetSkinData(skinId));
}

void SkinsController::UnlockSkin(ISkinData* skinData, bool select) {
    if (!skinData) return;
    skinData->Unlock();
    SaveController::MarkAsSaveIsRequired();
    // Listeners hear of the unlock before the selection, and hear of it even if the skin was
    // unlocked already.
    S().unlocked.Invoke(skinData);
    if (select) SelectSkin(skinData);
}

void SkinsController::UnlockSkin(std::string_view skinId, bool select) {
    UnlockSkin(GetSkinData(skinId), select);
}

}  // namespace Tallowick
