// Scene component that owns the pools configured for a scene: registered when it wakes, destroyed with it.
#pragma once

#include <memory>
#include <optional>
#include <vector>

#include "framework/pool/Pool.h"
#include "framework/pool/PoolMultiple.h"
#include "platform/core/Component.h"

namespace Tallowick {

class PoolSceneHolder : public Platform::Component {
public:
    explicit PoolSceneHolder(std::vector<PoolSettings> pools,
                             std::optional<PoolMultipleSettings> poolMultiple = std::nullopt);

    const std::vector<std::unique_ptr<Pool>>& pools() const { return pools_; }
    // Kept as configured; the holder does not register it.
    PoolMultiple* poolMultiple() const { return poolMultiple_.get(); }

protected:
    void Awake() override;
    void OnDestroy() override;

private:
    std::vector<std::unique_ptr<Pool>> pools_;
    std::unique_ptr<PoolMultiple> poolMultiple_;
};

}  // namespace Tallowick
