// The save system: owns every save record, hands them out by name and writes them all to one file at
// save points (auto-save, focus loss, quit), on the write thread. A save point writes whenever the file
// is behind: something was marked, the last write failed, or a live record's text is not the file's.
#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <type_traits>

#include "framework/save/GlobalSave.h"
#include "framework/save/ISaveObject.h"
#include "framework/utils/Callbacks.h"
#include "framework/utils/NameHash.h"

namespace Tallowick {

class SaveController {
public:
    static constexpr const char* SAVE_FILE_NAME = "save";

    // overrideTime -1 takes the frame loop's scaled time. Needs a running Platform::App for its save points.
    static void Init(float autoSaveDelay, bool clearSave, float overrideTime);

    // The record stored under the name, made on first request. Null before Init, or when the name's
    // entry already holds a record of another type. The pointer stays valid until Shutdown.
    template <class T>
    static T* GetSaveObject(std::string_view uniqueName) {
        return GetSaveObject<T>(NameHash(uniqueName));
    }
    template <class T>
    static T* GetSaveObject(int32_t hash) {
        static_assert(std::is_base_of_v<ISaveObject, T> && std::is_default_constructible_v<T>,
                      "a save record derives from ISaveObject and has a parameterless constructor");
        ISaveObject* record = Obtain(hash, [] { return std::unique_ptr<ISaveObject>(new T()); });
        if (!record) return nullptr;
        if (T* typed = dynamic_cast<T*>(record)) return typed;
        ReportTypeMismatch(hash);
        return nullptr;
    }

    // Makes the next save point write even when no record's text changed.
    static void MarkAsSaveIsRequired();
    // Writes when forced or when the file is behind. The main thread only compares, flushes and takes a
    // snapshot; "Game is saved!" is logged once the write thread has written the file.
    static void Save(bool forceSave, bool useThreads);
    // The quit save point: as Save, and waits until the file is written.
    static void SaveOnQuit();
    static void SaveCustom(GlobalSave* globalSave);
    static void PresetsSave(const std::string& fullFileName);
    static void DeleteSaveFile();
    // A separate copy read from the file; the save in use is not affected.
    static std::unique_ptr<GlobalSave> GetGlobalSave();

    static bool IsSaveLoaded();
    static float GameTime();
    static int64_t LastExitTime();  // local ticks
    static SimpleCallback& OnSaveLoaded();
    static void UpdateTime(float time);
    static void Info();

    // Blocks until every started write has finished.
    static void WaitForWrites();
    // Ends the write thread after its writes and forgets the save in use (end of process, tests).
    static void Shutdown();
    static const GlobalSave* CurrentSave();

private:
    static ISaveObject* Obtain(int32_t hash, std::unique_ptr<ISaveObject> (*make)());
    static void ReportTypeMismatch(int32_t hash);
};

}  // namespace Tallowick
