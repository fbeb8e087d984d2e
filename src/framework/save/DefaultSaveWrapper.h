// The file back end: the save lives in the persistent data directory and is written off the main thread.
#pragma once

#include "framework/save/BaseSaveWrapper.h"

namespace Tallowick {

class DefaultSaveWrapper final : public BaseSaveWrapper {
public:
    std::unique_ptr<GlobalSave> Load(const std::string& fileName, LoadReport& report) override;
    bool Save(const SaveImage& image, const std::string& fileName) override;
    void Delete(const std::string& fileName) override;
    bool UseThreads() const override { return true; }
};

}  // namespace Tallowick
