/*
 * Holds the save as a live list of containers and turns it into a plain image for writing, and
 * back. After a read, FromImage fills saveObjects and Init makes the live list from it; Find and
 * Add then work on the live list alone. Flush copies that list back to saveObjects and brings
 * texts and times up to date, so it belongs before Snapshot. Both lists share the containers
 * themselves.
 */
#include "framework/save/GlobalSave.h"

#include <algorithm>
#include <unordered_map>

#include "framework/save/NrbfFormat.h"
#include "platform/device/Clock.h"

namespace Tallowick {

int64_t GlobalSave::LastExitTicks() const {
    return static_cast<int64_t>(lastExitTime & Nrbf::DATETIME_TICKS_MASK);
}

void GlobalSave::Init(float time) {
    // Null slots are dropped here, which lets Find and RefreshTexts use each entry without a
    // check.
    saveObjectsList.clear();
    if (saveObjects)
        for (auto& c : *saveObjects)
            if (c) saveObjectsList.push_back(c);
    for (auto& c : saveObjectsList)
        c->Restored = false;
    listCapacity_ = static_cast<int32_t>(saveObjectsList.size());
    listVersion_ = 0;
    lastFlushTime = time;
    Time = time;
}

void GlobalSave::RefreshTexts() {
    for (auto& c : saveObjectsList) {
        if (c->saveObject) c->saveObject->Flush();
        // A container whose record was not restored keeps the text it was read with, so data
        // nobody used in this session survives the next write.
        if (c->Restored && c->saveObject) {
            if (!c->json) c->json.emplace();
            c->saveObject->WriteJson(*c->json);
        }
    }
}

void GlobalSave::Flush(bool updateLastExitTime) {
    saveObjects = saveObjectsList;
    RefreshTexts();
    // Adds only the time since the last flush. With gameTime 100, lastFlushTime 20 and Time 50 it
    // becomes 130, and a second flush at the same Time adds 0.
    gameTime += Time - lastFlushTime;
    lastFlushTime = Time;
    if (updateLastExitTime)
        lastExitTime =
            static_cast<uint64_t>(Platform::Clock::Current().LocalTicks()) | Nrbf::DATETIME_KIND_LOCAL;
}

SavedDataContainer* GlobalSave::Find(int32_t hash) const {
    for (auto& c : saveObjectsList)
        if (c->hash == hash) return c.get();
    return nullptr;
}

SavedDataContainer& GlobalSave::Add(int32_t hash, std::unique_ptr<ISaveObject> record) {
    // Capacity grows 0, 4, 8, 16; a list loaded with 3 entries goes from 3 to 6.
    if (static_cast<int32_t>(saveObjectsList.size()) == listCapacity_)
        listCapacity_ = listCapacity_ == 0 ? 4 : listCapacity_ * 2;
    ++listVersion_;
    saveObjectsList.push_back(std::make_shared<SavedDataContainer>(hash, std::move(record)));
    return *saveObjectsList.back();
}

SaveImage GlobalSave::Snapshot() const {
    SaveImage image;
    image.buildId = buildId;
    image.levelId = levelId;
    image.gameTime = gameTime;
    image.lastExitTime = lastExitTime;
    image.lastFlushTime = lastFlushTime;
    image.time = Time;

    // Keyed by address, so a container found in both lists is stored once. If saveObjects holds A
    // and B and the live list A, B and C, the indices are 0, 1 and 0, 1, 2.
    std::unordered_map<const SavedDataContainer*, int32_t> index;
    auto indexOf = [&](const ContainerPtr& c) -> int32_t {
        if (!c) return -1;
        // The offered index is the position the container would get; emplace ignores it when the
        // container is already known.
        auto [it, added] = index.emplace(c.get(), static_cast<int32_t>(image.containers.size()));
        if (added) image.containers.push_back({c->hash, c->json, c->Restored});
        return it->second;
    };
    if (saveObjects) {
        image.saveObjects.emplace();
        image.saveObjects->reserve(saveObjects->size());
        image.containers.reserve(saveObjects->size());
        for (auto& c : *saveObjects)
            image.saveObjects->push_back(indexOf(c));
    }
    SaveImage::List list;
    list.items.reserve(saveObjectsList.size());
    for (auto& c : saveObjectsList)
        list.items.push_back(indexOf(c));
    list.capacity = std::max(listCapacity_, static_cast<int32_t>(saveObjectsList.size()));
    list.version = listVersion_;
    image.saveObjectsList = std::move(list);
    return image;
}

std::unique_ptr<GlobalSave> GlobalSave::FromImage(const SaveImage& image) {
    auto save = std::make_unique<GlobalSave>();
    save->buildId = image.buildId;
    save->levelId = image.levelId;
    save->gameTime = image.gameTime;
    save->lastExitTime = image.lastExitTime;
    save->lastFlushTime = image.lastFlushTime;
    save->Time = image.time;
    if (image.saveObjects) {
        // One slot per image container, so an index that occurs twice yields the same shared
        // object. Containers named only by the written live list are never built.
        std::vector<ContainerPtr> shared(image.containers.size());
        save->saveObjects.emplace();
        for (int32_t i : *image.saveObjects) {
            if (i < 0 || static_cast<std::size_t>(i) >= image.containers.size()) continue;  // null slot
            auto& c = shared[static_cast<std::size_t>(i)];
            if (!c) {
                const ContainerImage& ci = image.containers[static_cast<std::size_t>(i)];
                c = std::make_shared<SavedDataContainer>(ci.hash, ci.json);
                c->Restored = ci.restored;
            }
            save->saveObjects->push_back(c);
        }
    }
    return save;
}

}  // namespace Tallowick
