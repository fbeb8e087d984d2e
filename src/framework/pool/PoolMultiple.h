// A pool over several weighted templates: each take picks a template by weight unless told which.
#pragma once

#include <cstdint>
#include <span>
#include <string>
#include <vector>

#include "framework/pool/PoolBase.h"

namespace Tallowick {

struct MultiPoolTemplate {
    Platform::Template objectTemplate;
    int32_t weight = 0;
    bool isWeightLocked = false;  // for editing tools that rebalance the other weights
};

struct PoolMultipleSettings {
    std::vector<MultiPoolTemplate> templates;
    std::string name;
    Platform::Transform* objectsContainer = nullptr;
    bool capSize = false;
    int maxSize = 10;  // per template
};

class PoolMultiple : public PoolBase {
public:
    static constexpr int RANDOM_TEMPLATE = -1;

    // Registers at once.
    PoolMultiple(std::vector<MultiPoolTemplate> templates, std::string name,
                 Platform::Transform* container = nullptr);
    // A configured pool; it registers on Init() or its first use.
    explicit PoolMultiple(PoolMultipleSettings settings);

    const std::vector<MultiPoolTemplate>& Templates() const { return templates_; }
    // One list per template, each in creation order.
    const std::vector<std::vector<Platform::Handle<Platform::GameObject>>>& MultiPooledObjects() const {
        return multiPooledObjects_;
    }

    void Init() override;
    Platform::GameObject* GetPooledObject() override { return GetPooledObject(RANDOM_TEMPLATE); }
    // A free object of that template, or of a template chosen by weight for RANDOM_TEMPLATE.
    Platform::GameObject* GetPooledObject(int poolIndex);
    Platform::GameObject* AddObjectToPool(int poolIndex, bool state);
    // Every template's list holds at least count live objects afterwards.
    void CreatePoolObjects(int count) override;
    void ReturnToPoolEverything(bool resetParent = false) override;
    void Clear() override;

    // The template a roll r in 1..total lands on; template 0 when no weight reaches it.
    static int TemplateIndexFor(std::span<const MultiPoolTemplate> templates, int r);
    int32_t TotalWeight() const;

private:
    bool CheckIndex(int poolIndex) const;

    std::vector<MultiPoolTemplate> templates_;
    std::vector<std::vector<Platform::Handle<Platform::GameObject>>> multiPooledObjects_;
    std::size_t madeCount_ = 0;  // across every template, so that names stay unique
};

}  // namespace Tallowick
