/*
 * Reads the settings of three service modules and later starts the services with them. FromContent
 * does the loading, so the clip set and the currency database are in memory before CreateComponent
 * runs. CreateComponent then hands that data to the static controllers and sets created.
 */
#include "startup/ServiceModules.h"

#include "framework/audio/AudioController.h"
#include "framework/content/Content.h"
#include "framework/haptic/Haptic.h"

namespace Tallowick {

std::unique_ptr<InitModule> AudioInitModule::FromContent(const JsonNode& settings) {
    auto m = std::make_unique<AudioInitModule>();
    m->audioSettings = settings.Get("audioSettings", "");
    // An empty name leaves clips unset, and CreateComponent then passes a null pointer instead of
    // a clip set.
    if (!m->audioSettings.empty()) {
        const ContentFile file = ContentFile::Load(m->audioSettings);
        m->clips = AudioClips::FromContent(file.Root());
    }
    m->audioSourcesPoolSize = settings.Get("audioSourcesPoolSize", m->audioSourcesPoolSize, 1, 256);
    m->maxDistance = settings.Get("maxDistance", m->maxDistance, 0.0f, 100000.0f);
    m->spread = settings.Get("spread", m->spread, 0.0f, 360.0f);
    if (auto curve = settings.Find("rolloffCurve")) m->rolloffCurve = ReadAnimationCurve(*curve);
    return m;
}

void AudioInitModule::CreateComponent() {
    created = true;
    AudioController::OverrideDefaultSettings(maxDistance, spread, rolloffCurve);
    // The pointer leads into this module's own optional, so it holds good only while the module
    // lives and clips is not assigned again.
    AudioController::Init(clips ? &*clips : nullptr, audioSourcesPoolSize);
}

void HapticInitModule::CreateComponent() {
    created = true;
    if (verboseLogging) Haptic::EnableVerboseLogging();
    Haptic::Init();
}

std::unique_ptr<InitModule> CurrencyInitModule::FromContent(const JsonNode& settings) {
    auto m = std::make_unique<CurrencyInitModule>();
    m->currenciesDatabase = settings.Get("currenciesDatabase", CurrenciesDatabase::FILE_NAME);
    m->database = CurrenciesDatabase::Load(m->currenciesDatabase);
    return m;
}

void CurrencyInitModule::CreateComponent() {
    CurrenciesController::Init(database);
    created = true;
}

std::unique_ptr<InitModule> HapticInitModule::FromContent(const JsonNode& settings) {
    auto m = std::make_unique<HapticInitModule>();
    m->verboseLogging = settings.Get("verboseLogging", false);
    return m;
}

}  // namespace Tallowick
