/*
 * Reads the screen module's settings from its content node, checks them, and later applies the
 * sleep timeout and target frame rate to the current App.
 */
#include "startup/ScreenSettings.h"

#include <fmt/format.h>

#include "platform/device/Screen.h"
#include "platform/loop/App.h"

namespace Tallowick {

void ScreenSettings::CreateComponent() {
    Platform::App* app = Platform::App::Current();
    app->SetSleepTimeout(sleepTimeout);
    int rate = static_cast<int>(defaultFrameRate);
    if (setFrameRateAutomatically) {
        // The refresh rate is a fraction and the cast drops what is left over, so 60000/1001 gives
        // 59. A zero in either part would spoil the division, so defaultFrameRate then stays in
        // force.
        Platform::RefreshRate r = Platform::Screen::currentRefreshRate();
        if (r.numerator != 0 && r.denominator != 0) rate = static_cast<int>(r.numerator / r.denominator);
    }
    app->SetTargetFrameRate(rate);
}

static ScreenSettings::AllowedFrameRates ReadRate(const JsonNode& settings, const char* key,
                                                  ScreenSettings::AllowedFrameRates fallback) {
    auto node = settings.Find(key);
    if (!node) return fallback;
    int v = node->AsInt();
    // These numbers are the values of the enumerators, so a number that passes here casts to a
    // named rate below.
    if (v != 30 && v != 60 && v != 90 && v != 120)
        node->Fail(fmt::format("should be 30, 60, 90 or 120, found {}", v));
    return static_cast<ScreenSettings::AllowedFrameRates>(v);
}

std::unique_ptr<InitModule> ScreenSettings::FromContent(const JsonNode& settings) {
    auto m = std::make_unique<ScreenSettings>();
    m->setFrameRateAutomatically = settings.Get("setFrameRateAutomatically", false);
    m->defaultFrameRate = ReadRate(settings, "defaultFrameRate", m->defaultFrameRate);
    m->batterySaveFrameRate = ReadRate(settings, "batterySaveFrameRate", m->batterySaveFrameRate);
    m->sleepTimeout = settings.Get("sleepTimeout", -1, -2, 86400);
    return m;
}

}  // namespace Tallowick
