// Spawns pooled, animated world-space texts by the name of their registered case.
#pragma once

#include <cstdint>
#include <map>
#include <string>
#include <vector>

#include "platform/core/Component.h"
#include "platform/core/Math.h"
#include "ui/FloatingTextCase.h"

namespace Tallowick {

class FloatingTextBaseBehavior;

class FloatingTextController : public Platform::Component {
public:
    std::vector<FloatingTextCase> floatingTextCases;

    void Init();
    static FloatingTextBaseBehavior* SpawnFloatingText(const std::string& floatingTextName,
                                                       const std::string& text, Platform::Vector3 position,
                                                       Platform::Quaternion rotation, Platform::Color color);
    // Takes the key type of floatingTextLink_ directly, so a caller that keeps the hash of a name
    // can pass it in place of the string.
    static FloatingTextBaseBehavior* SpawnFloatingText(int32_t floatingTextNameHash, const std::string& text,
                                                       Platform::Vector3 position,
                                                       Platform::Quaternion rotation, Platform::Color color);
    static void Unload();
    static FloatingTextController* Instance();

protected:
    void OnDestroy() override;

private:
    // Cases by name hash. The pointers do not own, so each case must outlive its entry. A map
    // holds one value per key, so two names with the same 32-bit hash cannot both have a case
    // here.
    std::map<int32_t, FloatingTextCase*> floatingTextLink_;
};

}  // namespace Tallowick
