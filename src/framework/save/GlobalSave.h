// The root object of the save file: every record's container, the game time and the last exit time.
#pragma once

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "framework/save/SaveImage.h"
#include "framework/save/SavedDataContainer.h"

namespace Tallowick {

class GlobalSave {
public:
    using ContainerPtr = std::shared_ptr<SavedDataContainer>;

    std::optional<std::string> buildId;                    // never set by the game
    int32_t levelId = 0;                                   // never set by the game
    std::optional<std::vector<ContainerPtr>> saveObjects;  // as of the last flush; the collection read back
    std::vector<ContainerPtr> saveObjectsList;             // the live list
    float gameTime = 0;
    uint64_t lastExitTime = 0;  // local ticks with the local-kind bit
    float lastFlushTime = 0;
    float Time = 0;

    int32_t LevelId() const { return levelId; }
    float GameTime() const { return gameTime + (Time - lastFlushTime); }
    // Ticks of lastExitTime without the kind bits.
    int64_t LastExitTicks() const;

    // The live list becomes the stored containers, none of them restored yet.
    void Init(float time);
    // Copies the live list to saveObjects and refreshes the text of every live record.
    void Flush(bool updateLastExitTime);
    // Only the texts of the live records, nothing else (a save point that may not write).
    void RefreshTexts();

    SavedDataContainer* Find(int32_t hash) const;
    SavedDataContainer& Add(int32_t hash, std::unique_ptr<ISaveObject> record);

    // An immutable copy of what the file should hold, for the write thread.
    SaveImage Snapshot() const;
    // The stored containers and fields of a read file; the written list is not read back.
    static std::unique_ptr<GlobalSave> FromImage(const SaveImage& image);

private:
    // The live list's backing capacity and modification count, kept as the game's list type keeps them.
    int32_t listCapacity_ = 0;
    int32_t listVersion_ = 0;
};

}  // namespace Tallowick
