/*
 * Serves objects from several templates, with one list of handles per template at the same index
 * as the template. Taking, adding, filling and returning all call Init first, so a pool built from
 * settings registers on first use and each of them gives up if that fails. A take picks a
 * template, reuses a free object from its list, and otherwise builds a new one unless the cap is
 * reached.
 */
#include "framework/pool/PoolMultiple.h"

#include "framework/utils/WeightedList.h"
#include "platform/util/Log.h"

namespace Tallowick {

using Platform::GameObject;

namespace {
int32_t WeightOf(const MultiPoolTemplate& t) {
    return t.weight;
}
}  // namespace

PoolMultiple::PoolMultiple(std::vector<MultiPoolTemplate> templates, std::string name,
                           Platform::Transform* container)
    : PoolBase(std::move(name), container, false, 10), templates_(std::move(templates)) {
    // In a constructor this virtual call runs the version of this class, even for a derived
    // object.
    Init();
}

PoolMultiple::PoolMultiple(PoolMultipleSettings settings)
    : PoolBase(std::move(settings.name), settings.objectsContainer, settings.capSize, settings.maxSize),
      templates_(std::move(settings.templates)) {}

void PoolMultiple::Init() {
    // A failed attempt leaves the pool uninitialised, so the next use tries again.
    if (IsInited() || !CheckName()) return;
    // An empty list has no template to fall back on either.
    bool complete = !templates_.empty();
    for (const auto& t : templates_)
        complete = complete && t.objectTemplate.IsValid();
    if (!complete) {
        LogNoTemplate();
        return;
    }
    // Sized like templates_, so an index that passes CheckIndex is valid in both vectors.
    multiPooledObjects_.resize(templates_.size());
    CompleteRegistration();
}

int PoolMultiple::TemplateIndexFor(std::span<const MultiPoolTemplate> templates, int r) {
    const int index = WeightedIndexFor(templates, WeightOf, r);
    return index < 0 ? 0 : index;
}

int32_t PoolMultiple::TotalWeight() const {
    return WeightedTotal(templates_, WeightOf);
}

bool PoolMultiple::CheckIndex(int poolIndex) const {
    if (poolIndex >= 0 && static_cast<std::size_t>(poolIndex) < templates_.size()) return true;
    Platform::Log::Error("[Pool]: Pool '{}' has no template with index {}.", Name(), poolIndex);
    return false;
}

GameObject* PoolMultiple::GetPooledObject(int poolIndex) {
    Init();
    if (!IsInited()) return nullptr;
    // Must come before CheckIndex, which would reject the -1 of RANDOM_TEMPLATE.
    if (poolIndex == RANDOM_TEMPLATE) poolIndex = TemplateIndexFor(templates_, WeightedRoll(TotalWeight()));
    if (!CheckIndex(poolIndex)) return nullptr;
    auto& list = multiPooledObjects_[static_cast<std::size_t>(poolIndex)];
    const ScanResult scan = FindFree(list);
    if (scan.freeIndex >= 0) {
        GameObject* o = list[static_cast<std::size_t>(scan.freeIndex)].Get();
        o->SetActive(true);
        return o;
    }
    // The live count is that of this one list, so the cap applies to each template separately.
    if (AtCap(scan.liveCount)) return nullptr;
    return AddObjectToPool(poolIndex, true);
}

GameObject* PoolMultiple::AddObjectToPool(int poolIndex, bool state) {
    Init();
    if (!IsInited() || !CheckIndex(poolIndex)) return nullptr;
    const auto slot = static_cast<std::size_t>(poolIndex);
    auto object = Build(templates_[slot].objectTemplate, madeCount_, state);
    if (!object) return nullptr;
    // Raised only after a successful build, so a failed one uses up no number.
    ++madeCount_;
    // The handle is taken before the move below, after which object would be null.
    multiPooledObjects_[slot].emplace_back(object.get());
    return Place(std::move(object));
}

void PoolMultiple::CreatePoolObjects(int count) {
    Init();
    if (!IsInited()) return;
    // A negative count becomes 0; cast directly, it would turn into a huge unsigned number.
    const auto wanted = static_cast<std::size_t>(count < 0 ? 0 : count);
    for (std::size_t slot = 0; slot < templates_.size(); ++slot)
        for (auto live = LiveCount(multiPooledObjects_[slot]); live < wanted; ++live)
            if (!AddObjectToPool(static_cast<int>(slot), false)) break;
}

void PoolMultiple::ReturnToPoolEverything(bool resetParent) {
    Init();
    if (!IsInited()) return;
    for (auto& list : multiPooledObjects_)
        ReturnAll(list, resetParent);
}

void PoolMultiple::Clear() {
    // Does not call Init: an uninitialised pool has no lists, so nothing happens. madeCount_ keeps
    // its value, so later objects get fresh numbers.
    for (auto& list : multiPooledObjects_)
        DestroyAll(list);
}

}  // namespace Tallowick
