// The storage back end of the save system, replaceable for platforms without files.
#pragma once

#include <memory>
#include <string>

#include "framework/save/GlobalSave.h"
#include "framework/save/SaveImage.h"

namespace Tallowick {

class BaseSaveWrapper {
public:
    // Whether Load met a file it could not use (as opposed to no file at all).
    struct LoadReport {
        bool unreadable = false;
    };

    virtual ~BaseSaveWrapper() = default;
    virtual std::unique_ptr<GlobalSave> Load(const std::string& fileName, LoadReport& report) = 0;
    // Runs on the write thread: it gets an immutable snapshot, never the live save. False on failure.
    virtual bool Save(const SaveImage& image, const std::string& fileName) = 0;
    virtual void Delete(const std::string& fileName) = 0;
    virtual bool UseThreads() const { return false; }

    // A DefaultSaveWrapper unless something replaced it (tests do).
    static std::shared_ptr<BaseSaveWrapper> ActiveWrapper();
    static void SetActiveWrapper(std::shared_ptr<BaseSaveWrapper> wrapper);
};

}  // namespace Tallowick
