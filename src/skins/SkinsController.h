// Which skin each skin provider has selected, which skins are unlocked, both kept in save records, and the
// events that tell the board and the store about unlocks and selections.
#pragma once

#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "framework/utils/Callbacks.h"

namespace Tallowick {

class AbstractSkinsProvider;
class SkinSave;

class ISkinData {
public:
    virtual ~ISkinData() = default;
    virtual const std::string& ID() const = 0;
    virtual int32_t Hash() const = 0;
    virtual bool IsUnlocked() const = 0;
    virtual AbstractSkinsProvider* SkinsProvider() const = 0;
    virtual void Initialise(AbstractSkinsProvider& provider) = 0;
    virtual void Unlock() = 0;
};

class AbstractSkinData : public ISkinData {
public:
    explicit AbstractSkinData(std::string id) : id_(std::move(id)) {}
    const std::string& ID() const override { return id_; }
    int32_t Hash() const override { return hash_; }
    bool IsUnlocked() const override;
    AbstractSkinsProvider* SkinsProvider() const override { return provider_; }
    void Initialise(AbstractSkinsProvider& provider) override;
    void Unlock() override;

private:
    std::string id_;
    int32_t hash_ = 0;
    AbstractSkinsProvider* provider_ = nullptr;
    SkinSave* save_ = nullptr;
};

// A group of skins of one kind; its first skin is the default.
class AbstractSkinsProvider {
public:
    virtual ~AbstractSkinsProvider() = default;
    virtual int SkinsCount() const = 0;
    virtual ISkinData* GetSkinData(int index) const = 0;
    virtual ISkinData* GetSkinData(std::string_view id) const;
    void Init();
};

class ISkinsProvider {
public:
    virtual ~ISkinsProvider() = default;
    virtual ISkinData* GetSkinData(std::string_view skinId) = 0;
    virtual void UnlockSkin(ISkinData* skinData, bool select) = 0;
    virtual void UnlockSkin(std::string_view skinId, bool select) = 0;
    virtual bool IsSkinSelected(const ISkinData* skinData) const = 0;
    virtual bool IsSkinSelected(std::string_view skinId) = 0;
    virtual void SelectSkin(ISkinData* data) = 0;
    virtual void SelectSkin(std::string_view skinId) = 0;
};

using SkinCallback = MulticastCallback<ISkinData*>;

class SkinsController final : public ISkinsProvider {
public:
    // Providers in priority order; the controller does not own them, they must outlive Shutdown.
    static void Init(std::vector<AbstractSkinsProvider*> providers);
    static void Shutdown();
    static SkinsController* Instance();

    static SkinCallback& SkinUnlocked();
    static SkinCallback& SkinSelected();

    ISkinData* GetSelectedSkin(const AbstractSkinsProvider* provider) const;
    template <class T>
    ISkinData* GetSelectedSkin() const {
        return GetSelectedSkin(GetProvider<T>());
    }
    template <class T>
    T* GetProvider() const {
        for (AbstractSkinsProvider* p : providers_)
            if (auto* t = dynamic_cast<T*>(p)) return t;
        return nullptr;
    }
    ISkinData* UnlockAndSelectDefaultSkin(AbstractSkinsProvider& provider);

    bool IsSkinUnlocked(std::string_view skinId) const;

    ISkinData* GetSkinData(std::string_view skinId) override;
    void UnlockSkin(ISkinData* skinData, bool select) override;
    void UnlockSkin(std::string_view skinId, bool select) override;
    bool IsSkinSelected(const ISkinData* skinData) const override;
    bool IsSkinSelected(std::string_view skinId) override;
    void SelectSkin(ISkinData* data) override;
    void SelectSkin(std::string_view skinId) override;

private:
    ISkinData* Find(std::string_view skinId) const;
    void InitProvider(AbstractSkinsProvider& provider);
    void SetSelection(AbstractSkinsProvider* provider, ISkinData* skin);
    void WriteSelection();

    std::vector<AbstractSkinsProvider*> providers_;
    // Insertion-ordered: the saved array follows the order providers got their first selection.
    std::vector<std::pair<AbstractSkinsProvider*, ISkinData*>> selectedSkins_;
};

}  // namespace Tallowick
