// One record inside the save: its key, its stored text and, once requested, the live record.
#pragma once

#include <cstdint>
#include <memory>
#include <optional>
#include <string>

#include "framework/save/ISaveObject.h"

namespace Tallowick {

class SavedDataContainer {
public:
    SavedDataContainer(int32_t hash, std::optional<std::string> json) : hash(hash), json(std::move(json)) {}
    SavedDataContainer(int32_t hash, std::unique_ptr<ISaveObject> record)
        : hash(hash), Restored(true), saveObject(std::move(record)) {}

    int32_t hash;
    std::optional<std::string> json;  // as of the last flush; none for a record made and not yet flushed
    bool Restored = false;            // saveObject holds the live record
    std::unique_ptr<ISaveObject> saveObject;
};

}  // namespace Tallowick
