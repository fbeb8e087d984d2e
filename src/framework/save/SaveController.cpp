#include "framework/save/SaveController.h"

#include <fmt/format.h>
#include <atomic>
#include <mutex>
#include <optional>
#include <utility>
#include <vector>

#include "framework/save/BaseSaveWrapper.h"
#include "framework/save/SaveWriter.h"
#include "framework/save/Serializer.h"
#include "platform/core/GameObject.h"
#include "platform/device/Clock.h"
#include "platform/loop/App.h"
#include "platform/loop/Routine.h"
#include "platform/loop/Time.h"
#include "platform/storage/Storage.h"
#include "platform/util/Log.h"

namespace Tallowick {

namespace {

using Texts = std::vector<std::pair<int32_t, std::optional<std::string>>>;

struct State {
    std::unique_ptr<GlobalSave> globalSave;
    bool isSaveLoaded = false;
    bool isSaveRequired = false;
    SimpleCallback onSaveLoaded;
    Platform::Handle<Platform::GameObject> receiver;
    int generation = 0;  // a receiver left over from before a Shutdown ignores what it hears
    bool autoSaveStarted = false;

    // The record texts the file holds, as of the last write handed to the write thread.
    Texts fileTexts;
    bool fileTextsKnown = false;
    std::atomic<bool> writeFailed{false};

    // An unreadable file waiting to be moved aside before the first write replaces it.
    std::mutex backupMutex;
    std::string backupFrom;
    std::string backupTo;

    SaveWriter writer;  // last member: its thread is joined before the rest goes
};

State& S() {
    static State state;
    return state;
}

class SaveCallbackReceiver final : public Platform::Component {
public:
    explicit SaveCallbackReceiver(int generation) : generation_(generation) {}

    // The loop lives on this object, so it survives scene changes with it.
    void StartAutoSave(float delay) { StartRoutine(AutoSaveLoop(delay, generation_)); }

protected:
    void OnApplicationFocus(bool focused) override {
        if (!focused && generation_ == S().generation) SaveController::Save(false, true);
    }
    void OnApplicationQuit() override {
        if (generation_ == S().generation) SaveController::SaveOnQuit();
    }

private:
    static Platform::Routine AutoSaveLoop(float delay, int generation) {
        for (;;) {
            co_await Platform::Wait::Seconds(delay);
            if (generation != S().generation) co_return;
            SaveController::Save(false, true);
        }
    }
    int generation_;
};

Texts TextsOf(const SaveImage& image) {
    Texts texts;
    if (!image.saveObjects) return texts;
    texts.reserve(image.saveObjects->size());
    for (int32_t i : *image.saveObjects) {
        if (i < 0) continue;
        const ContainerImage& c = image.containers[static_cast<std::size_t>(i)];
        texts.emplace_back(c.hash, c.json);
    }
    return texts;
}

Texts TextsOf(const GlobalSave& save) {
    Texts texts;
    if (!save.saveObjects) return texts;
    for (auto& c : *save.saveObjects)
        if (c) texts.emplace_back(c->hash, c->json);
    return texts;
}

std::string BackupName(const std::string& path) {
    const Platform::CivilTime t = Platform::Clock::FromTicks(Platform::Clock::Current().LocalTicks());
    return fmt::format("{}.corrupt-{:04}{:02}{:02}-{:02}{:02}{:02}", path, t.year, t.month, t.day, t.hour,
                       t.minute, t.second);
}

// Write thread. False keeps the old file: it could not be moved aside and must not be overwritten.
bool MoveUnreadableFileAside() {
    auto& s = S();
    std::lock_guard lock(s.backupMutex);
    if (s.backupFrom.empty()) return true;
    if (!Platform::Storage::IsRegularFile(s.backupFrom)) {
        s.backupFrom.clear();
        return true;
    }
    std::string to = s.backupTo;
    for (int n = 2; Platform::Storage::IsRegularFile(to); ++n)
        to = s.backupTo + "-" + std::to_string(n);
    std::string error;
    if (!Platform::Storage::RenameFile(s.backupFrom, to, &error)) {
        Platform::Log::Error("[Save Controller]: The unreadable save file is kept and not overwritten: {}",
                             error);
        return false;
    }
    Platform::Log::Warning("[Save Controller]: The unreadable save file was moved to \"{}\".", to);
    s.backupFrom.clear();
    return true;
}

// `report`: the write is a save point's, whose outcome is logged once it is known.
void SubmitWrite(SaveImage image, const std::string& fileName, bool wait, bool report) {
    auto& s = S();
    auto wrapper = BaseSaveWrapper::ActiveWrapper();
    auto shared = std::make_shared<const SaveImage>(std::move(image));
    s.writer.Submit(fileName, [wrapper, shared, fileName, report] {
        const bool mainFile = fileName == SaveController::SAVE_FILE_NAME;
        const bool written = (!mainFile || MoveUnreadableFileAside()) && wrapper->Save(*shared, fileName);
        if (!written) S().writeFailed.store(true);
        if (!report) return;
        if (written)
            Platform::Log::Info("[Save Controller]: Game is saved!");
        else
            Platform::Log::Error("[Save Controller]: Game is not saved: writing \"{}\" failed; the next save "
                                 "point tries again.",
                                 fileName);
    });
    if (wait) s.writer.Wait();
}

// Hands the save in use (already flushed) to the write thread.
void WriteCurrent(bool useThreads) {
    auto& s = S();
    SaveImage image = s.globalSave->Snapshot();
    s.fileTexts = TextsOf(image);
    s.fileTextsKnown = true;
    s.writeFailed.store(false);
    const bool background = useThreads && BaseSaveWrapper::ActiveWrapper()->UseThreads();
    SubmitWrite(std::move(image), SaveController::SAVE_FILE_NAME, !background, true);
}

// Whether the file lags behind the save in use: marked, a failed write, a file never looked at, or a
// live record whose text is not the one the file holds. Refreshes the live texts, nothing else; in the
// usual case of nothing changed it costs one small text per record and no allocation.
bool FileIsBehind() {
    auto& s = S();
    if (s.isSaveRequired || s.writeFailed.load() || !s.fileTextsKnown) return true;
    s.globalSave->RefreshTexts();
    const auto& live = s.globalSave->saveObjectsList;
    if (live.size() != s.fileTexts.size()) return true;
    for (std::size_t i = 0; i < live.size(); ++i)
        if (live[i]->hash != s.fileTexts[i].first || live[i]->json != s.fileTexts[i].second) return true;
    return false;
}

float StartTime(float overrideTime) {
    return overrideTime == -1 ? Platform::Time::time() : overrideTime;
}

void Load(float time) {
    auto& s = S();
    if (s.isSaveLoaded) return;
    BaseSaveWrapper::LoadReport report;
    s.globalSave = BaseSaveWrapper::ActiveWrapper()->Load(SaveController::SAVE_FILE_NAME, report);
    if (!s.globalSave) s.globalSave = std::make_unique<GlobalSave>();
    s.globalSave->Init(time);
    s.fileTexts = TextsOf(*s.globalSave);
    s.fileTextsKnown = !report.unreadable;
    if (report.unreadable) {
        std::lock_guard lock(s.backupMutex);
        s.backupFrom = Serializer::PathAtPDP(SaveController::SAVE_FILE_NAME);
        s.backupTo = BackupName(s.backupFrom);
    }
    Platform::Log::Info("[Save Controller]: Save is loaded!");
    s.isSaveLoaded = true;
    if (s.onSaveLoaded) s.onSaveLoaded.Invoke();
}

}  // namespace

void SaveController::Init(float autoSaveDelay, bool clearSave, float overrideTime) {
    auto& s = S();
    // Owners hold pointers into the save in use, so a second start must not replace it.
    if (s.isSaveLoaded) return;
    Serializer::Init();

    SaveCallbackReceiver* receiver = nullptr;
    if (!Platform::App::Current()) {
        Platform::Log::Warning(
            "[Save Controller]: No frame loop is running; the file is written only on request.");
    } else if (!s.receiver) {
        auto* object = Platform::GameObject::Create("[SAVE CALLBACK RECIEVER]");
        Platform::GameObject::DontDestroyOnLoad(object);
        receiver = object->AddComponent<SaveCallbackReceiver>(s.generation);
        s.receiver = object;
        s.autoSaveStarted = false;
    }

    const float time = StartTime(overrideTime);
    if (clearSave) {
        s.globalSave = std::make_unique<GlobalSave>();
        s.globalSave->Init(time);
        s.fileTexts.clear();
        s.fileTextsKnown = false;  // the file was not looked at
        Platform::Log::Info("[Save Controller]: Created clear save!");
        s.isSaveLoaded = true;
    } else {
        Load(time);
    }

    if (autoSaveDelay > 0 && receiver && !s.autoSaveStarted) {
        receiver->StartAutoSave(autoSaveDelay);
        s.autoSaveStarted = true;
    }
}

ISaveObject* SaveController::Obtain(int32_t hash, std::unique_ptr<ISaveObject> (*make)()) {
    auto& s = S();
    if (!s.isSaveLoaded || !s.globalSave) {
        Platform::Log::Error("Save controller has not been initialized");
        return nullptr;
    }
    if (SavedDataContainer* c = s.globalSave->Find(hash)) {
        if (!c->Restored) {
            auto record = make();
            std::string problem;
            if (c->json && !record->ReadJson(*c->json, problem))
                Platform::Log::Warning(
                    "[Save Controller]: Record {} could not be read in full ({}); the rest keeps its "
                    "defaults. Stored text: {}",
                    hash, problem, *c->json);
            c->saveObject = std::move(record);
            c->Restored = true;
        }
        return c->saveObject.get();
    }
    return s.globalSave->Add(hash, make()).saveObject.get();
}

void SaveController::ReportTypeMismatch(int32_t hash) {
    Platform::Log::Error("[Save Controller]: Record {} is already held as another record type.", hash);
}

void SaveController::MarkAsSaveIsRequired() {
    S().isSaveRequired = true;
}

void SaveController::Save(bool forceSave, bool useThreads) {
    auto& s = S();
    if (!s.globalSave) return;
    if (!forceSave && !FileIsBehind()) return;
    s.globalSave->Flush(true);
    WriteCurrent(useThreads);
    s.isSaveRequired = false;
}

void SaveController::SaveOnQuit() {
    Save(false, false);
    // A write still under way finishes before the process ends.
    S().writer.Wait();
}

void SaveController::SaveCustom(GlobalSave* globalSave) {
    if (!globalSave) return;
    auto& s = S();
    globalSave->Flush(false);
    SaveImage image = globalSave->Snapshot();
    s.fileTexts = TextsOf(image);
    s.fileTextsKnown = true;
    SubmitWrite(std::move(image), SAVE_FILE_NAME, true, false);
}

void SaveController::PresetsSave(const std::string& fullFileName) {
    auto& s = S();
    if (!s.globalSave) return;
    s.globalSave->Flush(false);
    SubmitWrite(s.globalSave->Snapshot(), fullFileName, true, false);
}

void SaveController::DeleteSaveFile() {
    auto& s = S();
    s.writer.Wait();
    BaseSaveWrapper::ActiveWrapper()->Delete(SAVE_FILE_NAME);
    {
        std::lock_guard lock(s.backupMutex);
        s.backupFrom.clear();
    }
    s.fileTexts.clear();
    s.fileTextsKnown = true;
}

std::unique_ptr<GlobalSave> SaveController::GetGlobalSave() {
    BaseSaveWrapper::LoadReport report;
    auto save = BaseSaveWrapper::ActiveWrapper()->Load(SAVE_FILE_NAME, report);
    if (!save) save = std::make_unique<GlobalSave>();
    save->Init(Platform::Time::time());
    return save;
}

bool SaveController::IsSaveLoaded() {
    return S().isSaveLoaded;
}
float SaveController::GameTime() {
    return S().globalSave ? S().globalSave->GameTime() : 0.0f;
}
int64_t SaveController::LastExitTime() {
    return S().globalSave ? S().globalSave->LastExitTicks() : 0;
}
SimpleCallback& SaveController::OnSaveLoaded() {
    return S().onSaveLoaded;
}

void SaveController::UpdateTime(float time) {
    if (S().globalSave) S().globalSave->Time = time;
}

void SaveController::Info() {
    auto& s = S();
    if (!s.globalSave) return;
    std::string text;
    for (auto& c : s.globalSave->saveObjectsList) {
        Platform::Log::Info("Hash: {}", c->hash);
        text.clear();
        if (c->saveObject) c->saveObject->WriteJson(text);
        Platform::Log::Info("Save Object: {}", text);
    }
}

void SaveController::WaitForWrites() {
    S().writer.Wait();
}

void SaveController::Shutdown() {
    auto& s = S();
    s.writer.Stop();
    ++s.generation;
    if (Platform::GameObject* object = s.receiver.Get(); object && Platform::App::Current())
        Platform::GameObject::Destroy(object);
    s.receiver.Reset();
    s.autoSaveStarted = false;
    s.globalSave.reset();
    s.isSaveLoaded = false;
    s.isSaveRequired = false;
    s.onSaveLoaded.Clear();
    s.fileTexts.clear();
    s.fileTextsKnown = false;
    s.writeFailed.store(false);
    std::lock_guard lock(s.backupMutex);
    s.backupFrom.clear();
    s.backupTo.clear();
}

const GlobalSave* SaveController::CurrentSave() {
    return S().globalSave.get();
}

}  // namespace Tallowick
