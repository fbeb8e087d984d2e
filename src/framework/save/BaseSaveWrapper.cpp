/*
 * Holds the one active storage back end behind a mutex and implements the default back end by
 * forwarding to Serializer.
 */
#include "framework/save/BaseSaveWrapper.h"

#include <mutex>

#include "framework/save/DefaultSaveWrapper.h"
#include "framework/save/Serializer.h"

namespace Tallowick {

namespace {
std::mutex g_mutex;
std::shared_ptr<BaseSaveWrapper> g_active;
}  // namespace

std::shared_ptr<BaseSaveWrapper> BaseSaveWrapper::ActiveWrapper() {
    std::lock_guard lock(g_mutex);
    if (!g_active) g_active = std::make_shared<DefaultSaveWrapper>();
    // Returns a shared owner, so a back end replaced while someone is using it lives until that
    // use ends.
    return g_active;
}

void BaseSaveWrapper::SetActiveWrapper(std::shared_ptr<BaseSaveWrapper> wrapper) {
    std::lock_guard lock(g_mutex);
    // Setting null brings the default back, since the next ActiveWrapper call creates one.
    g_active = std::move(wrapper);
}

std::unique_ptr<GlobalSave> DefaultSaveWrapper::Load(const std::string& fileName, LoadReport& report) {
    Serializer::ReadOutcome outcome{};
    auto save = Serializer::Deserialize(fileName, false, &outcome);
    report.unreadable = outcome == Serializer::ReadOutcome::Unreadable;
    return save;
}

bool DefaultSaveWrapper::Save(const SaveImage& image, const std::string& fileName) {
    return Serializer::Serialize(image, fileName);
}

void DefaultSaveWrapper::Delete(const std::string& fileName) {
    Serializer::DeleteFileAtPDP(fileName);
}

}  // namespace Tallowick
